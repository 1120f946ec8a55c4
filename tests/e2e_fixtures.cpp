// The shared fixtures of the end-to-end tests (see e2e_fixtures.h).
#include "tests/e2e_fixtures.h"

namespace tests {

std::string Blanks(size_t count) { return std::string(count, ' '); }

std::string Right(size_t width, const std::string& text) {
  return text.size() >= width ? text : Blanks(width - text.size()) + text;
}

std::string Right(size_t width, int value) { return Right(width, std::to_string(value)); }

std::string Left(size_t width, const std::string& text) {
  return text.size() >= width ? text : text + Blanks(width - text.size());
}

std::string Col20(const std::string& text) { return Blanks(18) + text; }

std::string At20(const std::string& text) { return "\r\n" + Col20(text); }

std::string ShellMenu() {
  return At20(" Choose 'R' To Begin With READCDF With") +
         At20(" New DRF File Followed by TRANS and PACE") + "\r\n" +
         At20(" Choose 'T' To Skip READCDF and Do Only") + At20(" TRANS and PACE") + "\r\n" +
         At20(" Choose 'P' To Skip READCDF and TRANS, Do Only PACE") + "\r\n" +
         At20(" You May Abort QELT Shell at any Time With Ctrl-Break") + "\r\n" + "\r\n" +
         At20(" Enter Your Choice (R,T or P)?");
}

std::string Announcement(const std::string& number_and_length, const std::string& conditions,
                         const std::string& file_name) {
  return At20(" Race Number " + number_and_length + " Furlongs") +
         At20(" Race Conditions - " + conditions) + "\r\n" + "\r\n" +
         At20(" Is File Name " + file_name + "OK for Output? (Y/N) Y");
}

std::vector<std::string> CrLfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  if (start < bytes.size()) lines.push_back(bytes.substr(start) + "<no CR LF>");
  return lines;
}

std::vector<std::string> LinesOf(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t end; (end = bytes.find('\n', from)) != std::string::npos; from = end + 1) {
    lines.push_back(bytes.substr(from, end - from));
  }
  if (from < bytes.size()) lines.push_back(bytes.substr(from));
  return lines;
}

std::string AsDosFile(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

std::string RaceFile(const std::string& length, const std::string& race_class,
                     const std::vector<std::string>& lines) {
  std::vector<std::string> records{length, race_class};
  records.insert(records.end(), lines.begin(), lines.end());
  return AsDosFile(records);
}

std::string TitleLine(const std::string& drf_file_name) {
  return Left(103, "    Pace Figures and Rankings for DRF File " + Left(12, drf_file_name));
}

std::string Copied(const std::string& record) { return " " + Left(139, record); }

// From the column tables of the report's headings.
const std::string kDetailHeading =
    " Post Horse       T1     T2     T3    L1    L2    L3   Trk  S  Cd RLgth     Comment       "
    "         EP     SP    % Early BRIS";
const std::string kSegmentHeading =
    " Post   Horse     S1    S2    S3  R1  R2  R3  Trk S Cd  Lgth.        Comment           Time"
    "    BL   Early  Sus't'd  % Early BRIS";
const std::string kAveragesGroupHeading = Blanks(61) + "Early" + Blanks(7) + "Sustained";
const std::string kAveragesHeading =
    " Post Races   Horse       S1      S2      S3   R1  R2  R3    Speed  Rank  Speed   Rank  "
    "BRIS    % Early";

std::string RaceLengthLine(const std::string& length) {
  return " Today's Race Length = " + Right(4, length) + " Furlongs";
}

std::string CountLine(int horses) {
  return " " + Right(2, horses) + " Horses;  ****** AVERAGES FOLLOW ******";
}

}  // namespace tests
