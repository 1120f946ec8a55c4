// Writing a card's files (see output.h).
#include "writers/output.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/file_system.h"
#include "platform/staged_folder.h"
#include "platform/system_files.h"
#include "writers/card_json.h"
#include "writers/card_summary.h"
#include "writers/csv.h"
#include "writers/pages.h"
#include "writers/race_facts.h"

namespace writers {
namespace {

// `name` in the folder `folder`, both UTF-8 text.
std::string In(const std::string& folder, const std::string& name) {
  return platform::TextOf(platform::PathOf(folder) / platform::PathOf(name));
}

// A file of the pieces, one after the other, written into `folder` as `name`; a failure names
// it as it would stand in `shown` (the card's folder) and says why, as the system says it.
void WriteFile(platform::FileSystem& files, const std::string& folder, const std::string& shown,
               const std::string& name, const std::vector<std::string>& pieces,
               std::vector<platform::Failure>& failures) {
  const platform::Status written = [&]() -> platform::Status {
    platform::Result<std::unique_ptr<platform::WritableFile>> file =
        files.NewFile(In(folder, name));
    if (!file.ok()) return std::move(file).failure();
    for (const std::string& piece : pieces) {
      if (platform::Status appended = (*file)->Append(piece); !appended.ok()) break;
    }
    return (*file)->Close();
  }();
  if (!written.ok()) {
    failures.push_back(platform::Failure::CannotWrite(In(shown, name), written.failure().what));
  }
}

void WriteFile(platform::FileSystem& files, const std::string& folder, const std::string& shown,
               const std::string& name, std::string bytes,
               std::vector<platform::Failure>& failures) {
  std::vector<std::string> pieces;
  pieces.push_back(std::move(bytes));
  WriteFile(files, folder, shown, name, pieces, failures);
}

// The summary of the card folder `folder`, when pacecard wrote it.
std::optional<CardSummary> SummaryOf(platform::FileSystem& files, const std::string& folder) {
  if (files.KindOf(In(folder, kSummaryFileName)) != platform::EntryKind::kOther) {
    return std::nullopt;
  }
  platform::Result<std::string> bytes = files.ReadFile(In(folder, kSummaryFileName));
  if (!bytes.ok()) return std::nullopt;
  return ReadSummary(*bytes);
}

}  // namespace

platform::Status WriteCardsPage(platform::FileSystem& files, const std::string& dir,
                                bool pages_written, platform::StagingRun* run) {
  if (!pages_written && files.KindOf(In(dir, kCardPageName)) == platform::EntryKind::kAbsent) {
    return {};
  }
  return platform::ReplaceFileWhole(
      files, dir, kCardPageName,
      [&files, &dir] {
        std::vector<ListedCard> cards;
        platform::Result<std::vector<std::string>> names = files.NamesIn(dir);
        if (names.ok()) {
          for (const std::string& name : *names) {
            // A link to a folder elsewhere is not a folder pacecard wrote here.
            if (name.starts_with(".") ||
                files.KindOf(In(dir, name)) != platform::EntryKind::kFolder) {
              continue;
            }
            if (std::optional<CardSummary> summary = SummaryOf(files, In(dir, name))) {
              cards.push_back({name, std::move(*summary)});
            }
          }
        }
        std::sort(cards.begin(), cards.end(),
                  [](const ListedCard& a, const ListedCard& b) { return a.name < b.name; });
        return CardsPage(cards);
      },
      run);
}

std::string ReportFileBytes(const std::vector<std::string>& report) {
  std::string bytes;
  for (const std::string& line : report) {
    bytes += line;
    bytes += "\r\n";
  }
  return bytes;
}

CardFiles::CardFiles(platform::FileSystem& files, CardOutput output, cardrun::Workers& workers)
    : files_(files),
      output_(std::move(output)),
      final_(In(output_.dir, output_.name)),
      workers_(workers),
      prn_(output_.formats.count("prn") > 0),
      csv_(output_.formats.count("csv") > 0),
      json_(output_.formats.count("json") > 0),
      html_(output_.formats.count("html") > 0) {}

CardFiles::~CardFiles() = default;

platform::Result<std::unique_ptr<CardFiles>> CardFiles::Begin(platform::FileSystem& files,
                                                              CardOutput output,
                                                              cardrun::Workers& workers) {
  platform::Result<platform::StagedFolder> staged = platform::StagedFolder::Stage(
      files, output.dir, output.name, "the card's folder", output.run);
  if (!staged.ok()) return std::move(staged).failure();
  std::unique_ptr<CardFiles> card(new CardFiles(files, std::move(output), workers));
  card->staged_ = std::make_unique<platform::StagedFolder>(std::move(*staged));
  return card;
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
          WriteFile(files_, folder, final_, race.report_file_name, ReportFileBytes(race.report),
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
        WriteFile(files_, folder, final_, RacePageName(race),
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
    WriteFile(files_, folder, final_, "lines.csv", joined(LinesCsvHeader(), &RaceParts::lines_csv),
              failures);
    WriteFile(files_, folder, final_, "horses.csv",
              joined(HorsesCsvHeader(), &RaceParts::horses_csv), failures);
  }
  if (json_) {
    // A race's JSON that could not be made fails the card as a whole, naming its DRF file.
    const auto whole = [this](platform::Failure failure) {
      failure.file = output_.path;
      return failure;
    };
    std::vector<std::string> made;
    for (auto& [place, part] : parts_) {
      if (!part.json.ok()) return whole(std::move(part.json).failure());
      made.push_back(std::move(*part.json));
    }
    platform::Result<std::vector<std::string>> json =
        CardJson(output_.name, output_.file_name, card, std::move(made));
    if (!json.ok()) return whole(std::move(json).failure());
    WriteFile(files_, folder, final_, "card.json", *json, failures);
  }
  if (html_) {
    for (const auto& [place, part] : parts_) {
      failures.insert(failures.end(), part.page_failures.begin(), part.page_failures.end());
    }
    WriteFile(files_, folder, final_, kCardPageName,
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
    if (platform::Result<std::vector<std::string>> names = files_.NamesIn(folder); names.ok()) {
      summary.files = std::move(*names);
    }
    std::sort(summary.files.begin(), summary.files.end());
    WriteFile(files_, folder, final_, kSummaryFileName, SummaryJson(summary), failures);
  }
  if (!failures.empty()) {
    failures.push_back(
        platform::Failure::Folder(final_, files_.KindOf(final_) != platform::EntryKind::kAbsent
                                              ? "the card's folder is left as it was"
                                              : "the card's folder is not made"));
    return failures;
  }
  if (platform::Status published = staged_->Publish(); !published.ok()) {
    failures.push_back(std::move(published).failure());
  }
  return failures;
}

WrittenCard WriteCard(platform::FileSystem& files, const CardOutput& output, cardrun::Card& card,
                      const cardrun::CardEdits& edits, const cardrun::CardSettings& settings,
                      cardrun::Workers& workers,
                      const std::function<void(int done, int races)>& race_done) {
  cardrun::CardRaces races = cardrun::TranslateCard(card, edits, settings);
  // The card's output is begun only once its file is known to be a card: a file that is not
  // leaves no folder, and the folder of an earlier run stays as it was.
  platform::Result<std::unique_ptr<CardFiles>> written = CardFiles::Begin(files, output, workers);
  WrittenCard result;
  result.races.resize(races.size());
  std::mutex done_mutex;
  int done = 0;
  workers.ForEach(races.size(), [&](size_t place) {
    result.races[place] = cardrun::WorkRace(card, races, place, settings);
    if (written.ok()) (*written)->WriteRace(card, result.races[place], place);
    std::lock_guard<std::mutex> lock(done_mutex);
    race_done(++done, static_cast<int>(races.size()));
  });
  if (!written.ok()) {
    result.failures.push_back(std::move(written).failure());
    return result;
  }
  platform::Result<std::vector<platform::Failure>> finished =
      (*written)->Finish(card, result.races);
  if (!finished.ok()) {
    result.failed = std::move(finished).failure();
  } else {
    result.failures = std::move(*finished);
  }
  return result;
}

}  // namespace writers
