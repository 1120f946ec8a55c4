// Writing a card's files (see output.h).
#include "pacecard/output.h"

#include <filesystem>
#include <system_error>

#include "pacecard/card_json.h"
#include "pacecard/pages.h"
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

std::vector<std::string> WriteCardsPage(const std::string& folder,
                                        const std::vector<CardOutput>& cards,
                                        const std::vector<const CardResult*>& results) {
  std::vector<std::string> failures;
  std::vector<PageCard> pages;
  for (size_t i = 0; i < cards.size(); ++i) {
    pages.push_back({cards[i].name, cards[i].data_file_name, results[i]});
  }
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  WriteFile(std::filesystem::path(folder) / "index.html", CardsPage(pages), failures);
  return failures;
}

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
  if (output.formats.count("html")) {
    const PageCard page{output.name, output.data_file_name, &card};
    for (const RaceResult& race : card.races) {
      WriteFile(folder / RacePageName(race), RacePage(page, race), failures);
    }
    WriteFile(folder / "index.html", CardPage(page), failures);
  }
  return failures;
}

}  // namespace pacecard
