// The race file as TRANS writes it (see race_file.h).
#include "trans/race_file.h"

#include "console/fields.h"
#include "platform/dos_name.h"

namespace trans {
namespace {

constexpr int kColumn = 20;
constexpr double kShortestRace = 4.5;  // furlongs

}  // namespace

bool Qualifies(const PastLine& line) {
  return line.t1 != 0 && line.t2 != 0 && static_cast<double>(line.rlgth) - kShortestRace >= 0;
}

RaceLine RaceLineOf(const HorseRecord& horse, const PastLine& line) {
  RaceLine out;
  out.post = horse.post_position;
  out.horse = horse.horse_name;
  out.rlgth = line.rlgth;
  out.t1 = line.t1;
  out.t2 = line.t2;
  out.t3 = line.t3;
  out.l1 = line.l1;
  out.l2 = line.l2;
  out.l3 = line.l3;
  out.comment = line.comment;
  out.trk = line.track_code;
  out.s = line.surface;
  out.cd = line.track_condition;
  out.bris = line.bris;
  return out;
}

void RaceFile::Open(console::Console& console, std::string_view base_name, int race_number,
                    float race_length, std::string_view conditions) {
  Close();
  std::string name = ProposedRaceFileName(base_name, race_number);
  console.EmptyLine();
  console.Prompt(kColumn, " Is File Name " + name + "OK for Output? (Y/N) Y");
  std::string answer = console.Read(1);
  console.EmptyLine();
  if (answer == "N" || answer == "n") {
    console.At(kColumn, " Enter A New Output File Name");
    console.At(kColumn, " For Race Number" + console::FormatInt(race_number, 2) + "; It Must be a");
    console.Prompt(kColumn, " New File Name (Suggest .TMP Extension) = ");
    name = console.Read(kRaceFileNameWidth);
    console.EmptyLine();
  }
  file_ = std::make_unique<platform::TextFileWriter>(platform::TrimTrailingBlanks(name));
  file_->WriteLine(FormatRaceLengthRecord(race_length));
  file_->WriteLine(console::FormatText(conditions, kConditionsWidth));
}

void RaceFile::Write(const HorseRecord& horse, const PastLine& line) {
  if (file_) file_->WriteLine(FormatRaceLine(RaceLineOf(horse, line)));
}

void RaceFile::WriteQualifyingLines(int npp, const HorseRecord& horse) {
  for (int i = 1; i <= npp && i <= kMaxLines; ++i) {
    if (Qualifies(horse.lines[i - 1])) Write(horse, horse.lines[i - 1]);
  }
}

void RaceFile::Close() {
  if (!file_) return;
  file_->Close();
  file_.reset();
}

}  // namespace trans
