// Writing a card's files (see output.h).
#include "pacecard/output.h"

#include <filesystem>
#include <system_error>

#include "pacecard/card_json.h"
#include "pacecard/tables.h"
#include "platform/files.h"
#include "platform/run_failure.h"

namespace pacecard {
namespace {

void WriteFile(const std::filesystem::path& path, const std::string& bytes,
               std::vector<std::string>& failures) {
  try {
    platform::RawFileWriter file(path.string());
    file.Write(bytes);
    file.Close();
  } catch (const platform::RunFailure&) {
    failures.push_back("cannot write " + path.string());
  }
}

}  // namespace

std::string ReportFileBytes(const std::vector<std::string>& report) {
  std::string bytes;
  for (const std::string& line : report) {
    bytes += line;
    bytes += "\r\n";
  }
  return bytes;
}

std::vector<std::string> WriteCardFiles(const CardOutput& output, const CardResult& card) {
  std::vector<std::string> failures;
  const std::filesystem::path folder(output.folder);
  std::error_code error;
  if (std::filesystem::exists(folder) && !std::filesystem::is_directory(folder)) {
    failures.push_back("cannot make the folder " + folder.string() +
                       ": a file of that name is there");
    return failures;
  }
  std::filesystem::create_directories(folder, error);
  if (error || !std::filesystem::is_directory(folder)) {
    failures.push_back("cannot make the folder " + folder.string() + ": " + error.message());
    return failures;
  }
  if (output.formats.count("prn")) {
    for (const RaceResult& race : card.races) {
      WriteFile(folder / race.report_file_name, ReportFileBytes(race.report), failures);
    }
  }
  if (output.formats.count("csv")) {
    WriteFile(folder / "lines.csv", LinesCsv(output.name, card), failures);
    WriteFile(folder / "horses.csv", HorsesCsv(output.name, card), failures);
  }
  if (output.formats.count("json")) {
    WriteFile(folder / "card.json",
              CardJson(output.name, output.file_name, output.data_file_name, card), failures);
  }
  return failures;
}

}  // namespace pacecard
