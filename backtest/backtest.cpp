// The backtest of a run (see backtest.h).
#include "backtest/backtest.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string_view>

#include "backtest/backtest_files.h"
#include "backtest/backtest_page.h"
#include "backtest/name_key.h"
#include "backtest/results_index.h"
#include "backtest/scoring.h"
#include "platform/file_system.h"
#include "platform/staged_folder.h"
#include "platform/system_files.h"
#include "readcdf/card_format.h"

namespace backtest {
namespace {

namespace fs = std::filesystem;

std::string RaceName(const RaceOutcome& outcome) {
  return outcome.card->name + " race " + std::to_string(outcome.race->race);
}

// Writes the file `name` into `folder`, its bytes given piece by piece to the sink.
platform::Status WriteFile(platform::FileSystem& files, const std::string& folder,
                           const std::string& name, const std::function<void(const Sink&)>& write) {
  platform::Result<std::unique_ptr<platform::WritableFile>> file =
      files.NewFile(platform::TextOf(platform::PathOf(folder) / name));
  if (!file.ok()) return std::move(file).failure();
  write([&file](std::string_view bytes) { (void)(*file)->Append(bytes); });  // a failure sticks
  return (*file)->Close();
}

}  // namespace

std::string CardIdentity(const CardEntry& card) {
  std::vector<std::string> horses;
  for (const RaceEntry& race : card.races) {
    const std::string head = std::to_string(race.date) + '\t' + std::string(card.Text(race.track)) +
                             '\t' + std::to_string(race.race) + '\t';
    for (const EntryHorse* horse = card.begin(race); horse != card.end(race); ++horse) {
      horses.push_back(head + std::to_string(horse->post) + '\t' + NameKey(card.Name(*horse)));
    }
  }
  std::sort(horses.begin(), horses.end());
  std::string identity;
  for (const std::string& horse : horses) identity += horse + '\n';
  return identity;
}

Backtest::Backtest(size_t cards, int npp)
    : npp_(readcdf::LayoutNpp(npp)), entries_(cards), paths_(cards), bytes_(cards) {}

std::vector<int> Backtest::OrdersWanted() const { return backtest::OrdersWanted(npp_); }

void Backtest::AddCard(size_t card, const std::string& name, const std::string& path,
                       const cardrun::Card& read, const std::vector<cardrun::RaceResult>& races,
                       std::optional<std::string_view> bytes) {
  entries_[card] = EntryOf(name, read, races, npp_, texts_);
  paths_[card] = path;
  bytes_[card] = bytes;
}

void Backtest::CountCardsOnce(Outcome& outcome) {
  std::map<std::string, size_t> first;  // by identity
  for (size_t card = 0; card < entries_.size(); ++card) {
    if (paths_[card].empty()) continue;
    std::string identity = CardIdentity(entries_[card]);
    if (identity.empty()) continue;
    const auto [at, added] = first.emplace(std::move(identity), card);
    if (added) continue;
    // Neither looked up nor read again: its races and lines are those of the first.
    outcome.notes.push_back(paths_[card] + ": the same card as " + paths_[at->second] +
                            "; counted once");
    entries_[card] = CardEntry();
    paths_[card].clear();
  }
}

void Backtest::ReadResults(ResultsIndex& index, Outcome& outcome, cardrun::Workers& workers) {
  WantWhatCardsNeed(entries_, index);
  std::mutex failures_mutex;
  workers.ForEach(paths_.size(), [&](size_t card) {
    const std::string& path = paths_[card];
    if (path.empty()) return;
    std::error_code error;
    const char* failed = nullptr;
    if (bytes_[card]) {
      index.ReadCardBytes(card, *bytes_[card]);
    } else if (!std::filesystem::is_regular_file(platform::PathOf(path), error)) {
      failed = "not a file that can be read again; its past lines are left out of the backtest";
    } else if (!index.ReadCard(card, path).ok()) {
      failed = "cannot be read again; its past lines are left out of the backtest";
    }
    if (failed != nullptr) {
      std::lock_guard<std::mutex> lock(failures_mutex);
      outcome.failures.push_back({platform::Failure::Kind::kCannotRead, path, 0, failed});
    }
  });
}

Backtest::Outcome Backtest::Finish(platform::FileSystem& files, const std::string& dir,
                                   cardrun::Workers& workers, platform::StagingRun* run) {
  Outcome outcome;
  // The index is let go once the races are scored: the files are written from the scores.
  Scored scored;
  {
    CountCardsOnce(outcome);
    ResultsIndex index;
    ReadResults(index, outcome, workers);
    scored = Score(entries_, index);
  }
  const std::vector<SummaryRow> rows = Summarize(scored, npp_);
  for (const RaceOutcome& tie : scored.ties) {
    outcome.notes.push_back(RaceName(tie) + ": the past lines disagree on its result, " +
                            std::to_string(tie.result.votes) + " lines each; left out");
  }
  for (const RaceOutcome& apart : scored.set_apart) {
    outcome.notes.push_back(RaceName(apart) + ": its winner " + apart.result.names[0] +
                            " is not among the race's horses; counted apart");
  }
  outcome.races = scored.races.size();
  for (const std::string& path : paths_) outcome.cards += path.empty() ? 0 : 1;
  const auto has_page = [&files, &dir](const CardEntry& card, const RaceEntry& race) {
    return files.KindOf(platform::TextOf(platform::PathOf(dir) / platform::PathOf(card.name) /
                                         platform::PathOf(std::string(card.Text(race.page))))) ==
           platform::EntryKind::kOther;
  };
  const fs::path final_folder = platform::PathOf(dir) / kBacktestFolder;
  platform::Result<platform::StagedFolder> folder =
      platform::StagedFolder::Stage(files, dir, kBacktestFolder, "the backtest's folder", run);
  if (!folder.ok()) {
    outcome.failures.push_back(std::move(folder).failure());
    return outcome;
  }
  const std::pair<const char*, std::function<void(const Sink&)>> written[] = {
      {kRacesFile, [&](const Sink& sink) { RacesCsv(scored, npp_, sink); }},
      {kSummaryFile, [&](const Sink& sink) { sink(SummaryCsv(rows)); }},
      {kBacktestPage, [&](const Sink& sink) { BacktestPage(scored, rows, npp_, has_page, sink); }},
  };
  for (const auto& [name, write] : written) {
    if (platform::Status file = WriteFile(files, folder->path(), name, write); !file.ok()) {
      // Named as a card's files are: the file as it would stand, the system's words, the folder.
      platform::Failure failure = platform::Failure::CannotWrite(
          platform::TextOf(final_folder / name), file.failure().what);
      failure.what += "; " + platform::TextOf(final_folder) +
                      (files.KindOf(platform::TextOf(final_folder)) != platform::EntryKind::kAbsent
                           ? " is left as it was"
                           : " is not made");
      outcome.failures.push_back(std::move(failure));
      return outcome;
    }
  }
  if (platform::Status published = folder->Publish(); !published.ok()) {
    outcome.failures.push_back(std::move(published).failure());
    return outcome;
  }
  outcome.written = true;
  return outcome;
}

}  // namespace backtest
