// Writing a card's files (see output.h).
#include "writers/output.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>
#include <utility>

#include "platform/files.h"
#include "platform/run_failure.h"
#include "platform/staged_folder.h"
#include "platform/system_files.h"
#include "writers/card_json.h"
#include "writers/card_summary.h"
#include "writers/csv.h"
#include "writers/pages.h"
#include "writers/race_facts.h"

namespace writers {
namespace {

namespace fs = std::filesystem;

// `name` in the folder `folder`, both UTF-8 text.
std::string In(const std::string& folder, const std::string& name) {
  return platform::TextOf(platform::PathOf(folder) / platform::PathOf(name));
}

// A file of the pieces, one after the other, written into `folder` as `name`; a failure names
// it as it would stand in `shown` (the card's folder) and says why, as the system says it.
void WriteFile(const std::string& folder, const std::string& shown, const std::string& name,
               const std::vector<std::string>& pieces, std::vector<platform::Failure>& failures) {
  try {
    platform::RawFileWriter file(In(folder, name));
    for (const std::string& piece : pieces) file.Write(piece);
    file.Close();
  } catch (const platform::RunFailure&) {
    const int error = errno;
    failures.push_back(platform::Failure::CannotWrite(
        In(shown, name), error != 0 ? std::generic_category().message(error) : ""));
  }
}

void WriteFile(const std::string& folder, const std::string& shown, const std::string& name,
               std::string bytes, std::vector<platform::Failure>& failures) {
  std::vector<std::string> pieces;
  pieces.push_back(std::move(bytes));
  WriteFile(folder, shown, name, pieces, failures);
}

// A folder's failure as a failure of the folder it names first.
platform::Failure FolderFailureOf(const platform::FolderFailure& failure) {
  const std::string message = failure.what();
  const size_t colon = message.find(": ");
  if (colon == std::string::npos) return platform::Failure::Folder("", message);
  return platform::Failure::Folder(message.substr(0, colon), message.substr(colon + 2));
}

// The summary of the card folder `folder` of DIR, when pacecard wrote it.
std::optional<CardSummary> SummaryOf(const fs::path& folder) {
  std::error_code error;
  const fs::path path = folder / kSummaryFileName;
  if (!fs::is_regular_file(fs::symlink_status(path, error))) return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return ReadSummary(bytes.str());
}

}  // namespace

platform::Status WriteCardsPage(const std::string& dir, bool pages_written) {
  std::error_code there;
  if (!pages_written &&
      !fs::exists(fs::symlink_status(platform::PathOf(In(dir, kCardPageName)), there))) {
    return {};
  }
  try {
    platform::ReplaceFileWhole(dir, kCardPageName, [&dir] {
      std::vector<ListedCard> cards;
      std::error_code error;
      for (const fs::directory_entry& entry :
           fs::directory_iterator(platform::PathOf(dir), error)) {
        const std::string name = platform::TextOf(entry.path().filename());
        // A link to a folder elsewhere is not a folder pacecard wrote here.
        if (name.starts_with(".") || !entry.is_directory(error) || entry.is_symlink(error)) {
          continue;
        }
        if (std::optional<CardSummary> summary = SummaryOf(entry.path())) {
          cards.push_back({name, std::move(*summary)});
        }
      }
      std::sort(cards.begin(), cards.end(),
                [](const ListedCard& a, const ListedCard& b) { return a.name < b.name; });
      return CardsPage(cards);
    });
  } catch (const platform::FolderFailure& failure) {
    return FolderFailureOf(failure);
  }
  return {};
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
      final_(In(output_.dir, output_.name)),
      workers_(workers),
      prn_(output_.formats.count("prn") > 0),
      csv_(output_.formats.count("csv") > 0),
      json_(output_.formats.count("json") > 0),
      html_(output_.formats.count("html") > 0) {}

CardFiles::~CardFiles() = default;

platform::Result<std::unique_ptr<CardFiles>> CardFiles::Begin(CardOutput output,
                                                              cardrun::Workers& workers) {
  std::unique_ptr<CardFiles> files(new CardFiles(std::move(output), workers));
  try {
    files->staged_ = std::make_unique<platform::StagedFolder>(
        files->output_.dir, files->output_.name, "the card's folder");
  } catch (const platform::FolderFailure& failure) {
    return FolderFailureOf(failure);
  }
  return files;
}

CardFiles::RaceParts& CardFiles::PartsOf(size_t place) {
  std::lock_guard<std::mutex> lock(mutex_);
  return parts_[place];
}

void CardFiles::WriteRace(const cardrun::Card& card, const cardrun::RaceResult& race,
                          size_t place) {
  RaceParts& part = PartsOf(place);
  const std::string& folder = staged_->path();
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
          WriteFile(folder, final_, race.report_file_name, ReportFileBytes(race.report),
                    part.report_failures);
        }
        if (csv_) {
          part.lines_csv = LinesCsvRows(output_.name, card, race);
          part.horses_csv = HorsesCsvRows(output_.name, card, race);
        }
        break;
      case Piece::kJson:
        part.json = RaceJsonOf(output_.name, output_.data_file_name, card, race);
        break;
      case Piece::kPage:
        WriteFile(folder, final_, RacePageName(race),
                  RacePage({output_.name, output_.data_file_name, &card}, race),
                  part.page_failures);
        break;
    }
  });
}

platform::Result<std::vector<platform::Failure>> CardFiles::Finish(
    const cardrun::Card& card, const std::vector<cardrun::RaceResult>& races) {
  std::vector<platform::Failure> failures;
  const std::string& folder = staged_->path();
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
    WriteFile(folder, final_, "lines.csv", joined(LinesCsvHeader(), &RaceParts::lines_csv),
              failures);
    WriteFile(folder, final_, "horses.csv", joined(HorsesCsvHeader(), &RaceParts::horses_csv),
              failures);
  }
  if (json_) {
    std::vector<RaceJson> made;
    for (auto& [place, part] : parts_) made.push_back(std::move(part.json));
    platform::Result<std::string> json =
        CardJson(output_.name, output_.file_name, card, std::move(made));
    if (!json.ok()) {
      platform::Failure failure = std::move(json).failure();
      failure.file = output_.path;
      return failure;
    }
    WriteFile(folder, final_, "card.json", std::move(*json), failures);
  }
  if (html_) {
    for (const auto& [place, part] : parts_) {
      failures.insert(failures.end(), part.page_failures.begin(), part.page_failures.end());
    }
    WriteFile(folder, final_, kCardPageName,
              CardPage({output_.name, output_.data_file_name, &card, &races}), failures);
  }
  if (failures.empty()) {
    // The summary names every file of the folder, which is what the staging folder holds now.
    const CardFacts facts = CardFactsOf(card);
    CardSummary summary{.card = output_.name,
                        .drf_file = output_.file_name,
                        .track = facts.track,
                        .date = facts.date,
                        .races = static_cast<int>(races.size()),
                        .horses = 0,
                        .files = {}};
    for (const cardrun::RaceResult& race : races) {
      summary.horses += static_cast<int>(race.horses.size());
    }
    std::error_code error;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(platform::PathOf(folder), error)) {
      summary.files.push_back(platform::TextOf(entry.path().filename()));
    }
    std::sort(summary.files.begin(), summary.files.end());
    WriteFile(folder, final_, kSummaryFileName, SummaryJson(summary), failures);
  }
  if (!failures.empty()) {
    std::error_code error;
    failures.push_back(platform::Failure::Folder(
        final_, fs::exists(fs::symlink_status(platform::PathOf(final_), error))
                    ? "the card's folder is left as it was"
                    : "the card's folder is not made"));
    return failures;
  }
  try {
    staged_->Publish();
  } catch (const platform::FolderFailure& failure) {
    failures.push_back(FolderFailureOf(failure));
  }
  return failures;
}

}  // namespace writers
