// Writing a card's files (see output.h).
#include "writers/output.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/files.h"
#include "platform/run_failure.h"
#include "platform/system_files.h"
#include "writers/card_json.h"
#include "writers/csv.h"
#include "writers/pages.h"

namespace writers {
namespace {

// A file of the pieces, one after the other.
void WriteFile(const std::filesystem::path& path, const std::vector<std::string>& pieces,
               std::vector<std::string>& failures) {
  try {
    platform::RawFileWriter file(platform::TextOf(path));
    for (const std::string& piece : pieces) file.Write(piece);
    file.Close();
  } catch (const platform::RunFailure&) {
    failures.push_back(platform::TextOf(path) + ": cannot be written");
  }
}

void WriteFile(const std::filesystem::path& path, std::string bytes,
               std::vector<std::string>& failures) {
  std::vector<std::string> pieces;
  pieces.push_back(std::move(bytes));
  WriteFile(path, pieces, failures);
}

}  // namespace

std::vector<std::string> WriteCardsPage(const std::string& folder,
                                        const std::vector<CardOutput>& cards,
                                        const std::vector<const cardrun::CardResult*>& results) {
  std::vector<std::string> failures;
  std::vector<PageCard> pages;
  for (size_t i = 0; i < cards.size(); ++i) {
    pages.push_back({cards[i].name, cards[i].data_file_name, results[i]});
  }
  std::error_code error;
  std::filesystem::create_directories(platform::PathOf(folder), error);
  WriteFile(platform::PathOf(folder) / "index.html", CardsPage(pages), failures);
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

CardFiles::CardFiles(CardOutput output, cardrun::Workers& workers)
    : output_(std::move(output)),
      workers_(workers),
      prn_(output_.formats.count("prn") > 0),
      csv_(output_.formats.count("csv") > 0),
      json_(output_.formats.count("json") > 0),
      html_(output_.formats.count("html") > 0) {}

bool CardFiles::FolderMade() {
  std::call_once(folder_made_, [this] {
    const std::filesystem::path folder = platform::PathOf(output_.folder);
    std::error_code error;
    if (std::filesystem::exists(folder) && !std::filesystem::is_directory(folder)) {
      folder_failure_ =
          platform::TextOf(folder) + ": the card's folder cannot be made: a file of that name is there";
      return;
    }
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder)) {
      folder_failure_ =
          platform::TextOf(folder) + ": the card's folder cannot be made: " + error.message();
    }
  });
  return folder_failure_.empty();
}

CardFiles::RaceParts& CardFiles::PartsOf(size_t place) {
  std::lock_guard<std::mutex> lock(mutex_);
  return parts_[place];
}

void CardFiles::WriteRace(const cardrun::CardResult& card, const cardrun::RaceResult& race,
                          size_t place) {
  if (!FolderMade()) return;
  RaceParts& part = PartsOf(place);
  const std::filesystem::path folder = platform::PathOf(output_.folder);
  // The report with the spreadsheet rows, the JSON and the page: pieces of their own, so that
  // threads that are free share the heavier ones.
  enum class Piece { kReportAndRows, kJson, kPage };
  std::vector<Piece> pieces;
  if (prn_ || csv_) pieces.push_back(Piece::kReportAndRows);
  if (json_) pieces.push_back(Piece::kJson);
  if (html_) pieces.push_back(Piece::kPage);
  workers_.ForEach(pieces.size(), [&](size_t p) {
    switch (pieces[p]) {
      case Piece::kReportAndRows:
        if (prn_) {
          WriteFile(folder / race.report_file_name, ReportFileBytes(race.report),
                    part.report_failures);
        }
        if (csv_) {
          part.lines_csv = LinesCsvRows(output_.name, card, race);
          part.horses_csv = HorsesCsvRows(output_.name, card, race);
        }
        break;
      case Piece::kJson:
        part.json = RaceJson(output_.name, output_.data_file_name, card, race);
        break;
      case Piece::kPage:
        WriteFile(folder / RacePageName(race),
                  RacePage({output_.name, output_.data_file_name, &card}, race),
                  part.page_failures);
        break;
    }
  });
}

std::vector<std::string> CardFiles::Finish(const cardrun::CardResult& card) {
  std::vector<std::string> failures;
  if (!FolderMade()) {
    failures.push_back(folder_failure_);
    return failures;
  }
  const std::filesystem::path folder = platform::PathOf(output_.folder);
  auto joined = [this](std::string head, std::string RaceParts::*member) {
    std::vector<std::string> pieces;
    pieces.push_back(std::move(head));
    for (auto& [place, part] : parts_) pieces.push_back(std::move(part.*member));
    return pieces;
  };
  for (const auto& [place, part] : parts_) {
    failures.insert(failures.end(), part.report_failures.begin(), part.report_failures.end());
  }
  if (csv_) {
    WriteFile(folder / "lines.csv", joined(LinesCsvHeader(), &RaceParts::lines_csv), failures);
    WriteFile(folder / "horses.csv", joined(HorsesCsvHeader(), &RaceParts::horses_csv), failures);
  }
  if (json_) {
    std::vector<std::string> races;
    for (auto& [place, part] : parts_) races.push_back(std::move(part.json));
    WriteFile(folder / "card.json",
              CardJson(output_.name, output_.file_name, card, std::move(races)), failures);
  }
  if (html_) {
    for (const auto& [place, part] : parts_) {
      failures.insert(failures.end(), part.page_failures.begin(), part.page_failures.end());
    }
    WriteFile(folder / "index.html", CardPage({output_.name, output_.data_file_name, &card}),
              failures);
  }
  return failures;
}

}  // namespace writers
