// The backtest of a run (see backtest.h).
#include "backtest/backtest.h"

#include <filesystem>
#include <mutex>
#include <stdexcept>

#include "backtest/backtest_files.h"
#include "backtest/backtest_page.h"
#include "backtest/results_index.h"
#include "backtest/scoring.h"
#include "platform/files.h"
#include "platform/run_failure.h"
#include "platform/staged_folder.h"
#include "platform/system_files.h"
#include "readcdf/card_format.h"

namespace backtest {
namespace {

std::string RaceName(const RaceOutcome& outcome) {
  return outcome.card->name + " race " + std::to_string(outcome.race->race);
}

void WriteFile(const std::string& folder, const std::string& name, const std::string& bytes) {
  platform::RawFileWriter file(platform::TextOf(platform::PathOf(folder) / name));
  file.Write(bytes);
  file.Close();
}

}  // namespace

Backtest::Backtest(size_t cards, int npp)
    : npp_(readcdf::LayoutNpp(npp)), entries_(cards), paths_(cards) {}

std::vector<int> Backtest::OrdersWanted() const { return backtest::OrdersWanted(npp_); }

void Backtest::AddCard(size_t card, const std::string& name, const std::string& path,
                       const cardrun::CardResult& result) {
  entries_[card] = EntryOf(name, result, npp_);
  paths_[card] = path;
}

Backtest::Outcome Backtest::Finish(const std::string& dir, cardrun::Workers& workers) {
  Outcome outcome;
  ResultsIndex index;
  WantWhatCardsNeed(entries_, index);
  std::mutex failures_mutex;
  workers.ForEach(paths_.size(), [&](size_t card) {
    const std::string& path = paths_[card];
    if (path.empty()) return;
    std::error_code error;
    if (!std::filesystem::is_regular_file(platform::PathOf(path), error)) {
      std::lock_guard<std::mutex> lock(failures_mutex);
      outcome.failures.push_back(path +
                                 ": not a file that can be read again; its past lines "
                                 "are left out of the backtest");
      return;
    }
    try {
      index.ReadCard(card, path);
    } catch (const platform::RunFailure& failure) {
      std::lock_guard<std::mutex> lock(failures_mutex);
      outcome.failures.push_back(path +
                                 ": cannot be read again; its past lines are left out "
                                 "of the backtest");
    }
  });
  const Scored scored = Score(entries_, index);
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
  const auto has_page = [&dir](const CardEntry& card, const RaceEntry& race) {
    std::error_code error;
    return std::filesystem::is_regular_file(platform::PathOf(dir) / card.name / race.page, error);
  };
  const std::string final_folder = dir + "/" + kBacktestFolder;
  const char* writing = nullptr;
  try {
    platform::StagedFolder folder(dir, kBacktestFolder, "the backtest's folder");
    writing = kRacesFile;
    WriteFile(folder.path(), writing, RacesCsv(scored, npp_));
    writing = kSummaryFile;
    WriteFile(folder.path(), writing, SummaryCsv(rows));
    writing = kBacktestPage;
    WriteFile(folder.path(), writing, BacktestPage(scored, rows, npp_, has_page));
    folder.Publish();
  } catch (const platform::FolderFailure& failure) {
    outcome.failures.push_back(failure.what());
  } catch (const platform::RunFailure& failure) {
    outcome.failures.push_back(final_folder + "/" + writing + ": cannot be written; " +
                               final_folder + " is left as it was");
  }
  return outcome;
}

}  // namespace backtest
