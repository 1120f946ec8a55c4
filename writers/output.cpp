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
               const std::vector<std::string>& pieces, std::vector<std::string>& failures) {
  try {
    platform::RawFileWriter file(In(folder, name));
    for (const std::string& piece : pieces) file.Write(piece);
    file.Close();
  } catch (const platform::RunFailure&) {
    const int error = errno;
    failures.push_back(In(shown, name) + ": cannot be written" +
                       (error != 0 ? ": " + std::generic_category().message(error) : ""));
  }
}

void WriteFile(const std::string& folder, const std::string& shown, const std::string& name,
               std::string bytes, std::vector<std::string>& failures) {
  std::vector<std::string> pieces;
  pieces.push_back(std::move(bytes));
  WriteFile(folder, shown, name, pieces, failures);
}

// A folder's failure as pacecard says it: "FOLDER: what went wrong".
std::string MessageOf(const platform::Failure& failure) {
  return failure.file + ": " + failure.what;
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

std::vector<std::string> WriteCardsPage(const std::string& dir, bool pages_written) {
  std::error_code there;
  if (!pages_written &&
      !fs::exists(fs::symlink_status(platform::PathOf(In(dir, kCardPageName)), there))) {
    return {};
  }
  const platform::Status written =
      platform::ReplaceFileWhole(platform::SystemFileSystem(), dir, kCardPageName, [&dir] {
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
  if (!written.ok()) return {MessageOf(written.failure())};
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

bool CardFiles::FolderMade() {
  std::call_once(folder_made_, [this] {
    platform::Result<platform::StagedFolder> staged = platform::StagedFolder::Stage(
        platform::SystemFileSystem(), output_.dir, output_.name, "the card's folder");
    if (staged.ok()) {
      staged_ = std::make_unique<platform::StagedFolder>(std::move(*staged));
    } else {
      folder_failure_ = MessageOf(staged.failure());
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
        part.json = RaceJson(output_.name, output_.data_file_name, card, race);
        break;
      case Piece::kPage:
        WriteFile(folder, final_, RacePageName(race),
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
    std::vector<std::string> races;
    for (auto& [place, part] : parts_) races.push_back(std::move(part.json));
    WriteFile(folder, final_, "card.json",
              CardJson(output_.name, output_.file_name, card, std::move(races)), failures);
  }
  if (html_) {
    for (const auto& [place, part] : parts_) {
      failures.insert(failures.end(), part.page_failures.begin(), part.page_failures.end());
    }
    WriteFile(folder, final_, kCardPageName,
              CardPage({output_.name, output_.data_file_name, &card}), failures);
  }
  if (failures.empty()) {
    // The summary names every file of the folder, which is what the staging folder holds now.
    const CardFacts facts = CardFactsOf(card);
    CardSummary summary{.card = output_.name,
                        .drf_file = output_.file_name,
                        .track = facts.track,
                        .date = facts.date,
                        .races = static_cast<int>(card.races.size()),
                        .horses = 0,
                        .files = {}};
    for (const cardrun::RaceResult& race : card.races) {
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
    failures.push_back(final_ + (fs::exists(fs::symlink_status(platform::PathOf(final_), error))
                                     ? ": the card's folder is left as it was"
                                     : ": the card's folder is not made"));
    return failures;
  }
  if (const platform::Status published = staged_->Publish(); !published.ok()) {
    failures.push_back(MessageOf(published.failure()));
  }
  return failures;
}

}  // namespace writers
