// Writing a card's files (see output.h).
#include "pacecard/output.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "pacecard/card_json.h"
#include "pacecard/tables.h"
#include "platform/files.h"
#include "platform/run_failure.h"

namespace pacecard {
namespace {

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  try {
    platform::RawFileWriter file(path.string());
    file.Write(bytes);
    file.Close();
  } catch (const platform::RunFailure&) {
    throw std::runtime_error("cannot write " + path.string());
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

void WriteCardFiles(const CardOutput& output, const CardResult& card) {
  const std::filesystem::path folder(output.folder);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error || !std::filesystem::is_directory(folder)) {
    throw std::runtime_error("cannot make the folder " + folder.string() +
                             (error ? ": " + error.message() : ""));
  }
  if (output.formats.count("prn")) {
    for (const RaceResult& race : card.races) {
      WriteFile(folder / race.report_file_name, ReportFileBytes(race.report));
    }
  }
  if (output.formats.count("csv")) {
    WriteFile(folder / "lines.csv", LinesCsv(output.name, card));
    WriteFile(folder / "horses.csv", HorsesCsv(output.name, card));
  }
  if (output.formats.count("json")) {
    WriteFile(folder / "card.json",
              CardJson(output.name, output.file_name, output.data_file_name, card));
  }
}

}  // namespace pacecard
