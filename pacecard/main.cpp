// `pacecard`: the pace handicapping chain on any number of DRF files without a question. Each card
// goes through the same engine as the dialogue, in memory, and its reports, spreadsheets, JSON and
// pages are put in place whole as DIR/NAME/. See pacecard --help.
//
// main hands off to named steps, each of which calls down into the card run (cardrun/), the
// writers (writers/) and the backtest (backtest/) and words their failures once
// (cardrun/messages.h): the data file read, a job made per card, the card whose races and horses
// the options name read first, then every card worked (read, translated, each race worked and
// written as it is done, the card's own files, the printer), the backtest, the page of the
// cards, and the messages with the exit status.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "backtest/backtest.h"
#include "backtest/backtest_files.h"
#include "cardrun/card_folders.h"
#include "cardrun/dialogue_names.h"
#include "cardrun/horse_names.h"
#include "cardrun/messages.h"
#include "cardrun/run_card.h"
#include "cardrun/workers.h"
#include "pace/pace_data.h"
#include "pacecard/desktop_texts.h"
#include "pacecard/options.h"
#include "pacecard/progress.h"
#include "platform/desktop.h"
#include "platform/dos_name.h"
#include "platform/file_names.h"
#include "platform/file_system.h"
#include "platform/printer.h"
#include "platform/program.h"
#include "platform/result.h"
#include "platform/staged_folder.h"
#include "platform/system_files.h"
#include "readcdf/card_problems.h"
#include "writers/card_summary.h"
#include "writers/output.h"

namespace fs = std::filesystem;

namespace {

// The standard data file: the current directory's, else the one installed with the programs
// (platform/program.h), as the dialogue finds it, else the source tree's for a build that is not
// installed.
std::string StandardDataFile() {
  const std::string here = platform::ResolveExisting(platform::kStandardDataFile);
  if (fs::is_regular_file(platform::PathOf(here))) return here;
  if (std::string installed = platform::InstalledDataFile(); !installed.empty()) return installed;
  const fs::path source = fs::path(HANDICAP_SOURCE_DIR) / "pace" / platform::kStandardDataFile;
  if (fs::is_regular_file(source)) return platform::TextOf(source);
  return platform::kStandardDataFile;
}

// A card of the run. Its results are let go once its files are written; only the reports wait,
// when they are to be printed, for the cards before them to be printed.
struct CardJob {
  std::string path;
  std::string name;       // of its folder
  std::string file_name;  // of the DRF file, without its folder
  // The card read before the others are worked, when the options name its races or horses.
  std::optional<platform::Result<cardrun::Card>> read_first;
  std::vector<std::string> messages;
  bool failed = false;
  // To print: each race's report, and the title of its printer job.
  std::vector<std::pair<std::string, std::vector<std::string>>> reports;
  bool done = false;
};

// What a run shares among its cards: the options, how each card is run, the edits, the threads,
// the progress shown, a job per card, the backtest, and where the printing stands.
struct Run {
  Run(const pacecard::Options& run_options, cardrun::Workers& run_workers)
      : options(run_options), workers(run_workers) {}

  const pacecard::Options& options;
  cardrun::Workers& workers;
  cardrun::CardSettings settings;  // the lines per horse, the races, the data file
  cardrun::CardEdits edits;        // the options' scratches and deletions, by post
  std::vector<CardJob> jobs;
  std::unique_ptr<pacecard::Progress> progress;
  std::unique_ptr<backtest::Backtest> backtest;   // with --backtest
  std::unique_ptr<platform::StagingRun> staging;  // what the folders put in DIR share
  std::mutex print_mutex;  // guards the jobs' `done` and `reports`, and what follows
  size_t next_to_print = 0;
  platform::Status printed;  // the printer's failure, once it failed
};

// How every card is run, in place of the dialogue's answers; the data file, read once: every
// race of every card uses its values. A usage error (its exit status) when it cannot be read.
std::optional<int> ReadDataFile(Run& run) {
  const pacecard::Options& options = run.options;
  const std::string data_path = options.pace_dat ? *options.pace_dat : StandardDataFile();
  platform::Result<pace::PaceData> data = pace::ReadPaceData(data_path);
  if (!data.ok()) {
    return pacecard::UsageError(cardrun::FailureMessage(data.failure(), "the data file"));
  }
  run.settings.npp = options.npp;
  run.settings.races = options.races;
  run.settings.data = *data;
  run.settings.data_file_name = cardrun::DataFileNameField(
      options.pace_dat ? *options.pace_dat : platform::kStandardDataFile);
  if (run.backtest) run.settings.orders_at = run.backtest->OrdersWanted();
  return std::nullopt;
}

// Whether DIR holds the backtest's folder: a folder under its name that is no card's.
bool BacktestFolderThere(const std::string& dir) {
  platform::FileSystem& files = platform::SystemFileSystem();
  const fs::path folder = platform::PathOf(dir) / backtest::kBacktestFolder;
  return files.KindOf(platform::TextOf(folder)) == platform::EntryKind::kFolder &&
         files.KindOf(platform::TextOf(folder / writers::kSummaryFileName)) ==
             platform::EntryKind::kAbsent;
}

// A job per card, each with the folder name it writes into; a usage error (its exit status) for
// a name refused for a card's folder (cardrun/card_folders.h) or the backtest's.
std::optional<int> MakeJobs(Run& run) {
  cardrun::CardFolders folders;
  for (const std::string& path : run.options.cards) {
    CardJob job;
    job.path = path;
    job.file_name = platform::TextOf(platform::PathOf(path).filename());
    job.name = platform::TextOf(platform::PathOf(path).stem());
    if (std::optional<std::string> refused = cardrun::CardFolderRefusal(path, job.name)) {
      return pacecard::UsageError(*refused);
    }
    if (std::optional<std::string> refused = backtest::CardNamedAsBacktest(path, job.name);
        refused && (run.options.backtest || BacktestFolderThere(run.options.output))) {
      return pacecard::UsageError(*refused);
    }
    if (std::optional<std::string> taken = folders.Add(path, job.name)) {
      return pacecard::UsageError(*taken);
    }
    run.jobs.push_back(std::move(job));
  }
  std::vector<std::string> card_names;
  for (const CardJob& job : run.jobs) card_names.push_back(cardrun::Shown(job.name));
  run.progress = pacecard::Progress::OnStandardError(card_names, run.options.quiet);
  return std::nullopt;
}

platform::Result<cardrun::Card> ReadCard(const Run& run, const CardJob& job) {
  return cardrun::ReadCard(job.path, cardrun::DrfFileNameField(job.file_name), run.settings,
                           run.workers);
}

// The races and horses the options name must be on the card before anything is written: the
// card is read first, its horses found (horse_names.h), and it is worked with what was read.
// The exit status when they are not, or the card cannot be read.
std::optional<int> ReadNamedCard(Run& run) {
  if (run.options.races.empty() && run.options.edits.empty()) return std::nullopt;
  CardJob& job = run.jobs.front();
  platform::Result<cardrun::Card>& card = job.read_first.emplace(ReadCard(run, job));
  if (!card.ok()) {
    if (card.failure().kind == platform::Failure::Kind::kNotACard) {
      return std::nullopt;  // its message comes with the others
    }
    std::fprintf(stderr, "pacecard: %s\n",
                 cardrun::Shown(cardrun::FailureMessage(card.failure())).c_str());
    return 1;
  }
  if (platform::Status named = cardrun::RacesOnTheCard(run.options.races, run.options.edits, *card);
      !named.ok()) {
    return pacecard::UsageError(cardrun::FailureMessage(named.failure()));
  }
  if (!run.options.edits.empty()) {
    platform::Result<cardrun::CardEdits> edits = cardrun::EditsByPost(run.options.edits, *card);
    if (!edits.ok()) return pacecard::UsageError(cardrun::FailureMessage(edits.failure()));
    run.edits = std::move(*edits);
  }
  return std::nullopt;
}

// The races of a card worked and written, each as soon as it is done, the card's own files,
// then the card handed to the backtest; what went wrong is kept among the job's messages.
void WorkCard(Run& run, size_t index) {
  CardJob& job = run.jobs[index];
  pacecard::Progress& progress = *run.progress;
  platform::Result<cardrun::Card> card =
      job.read_first ? std::move(*job.read_first) : ReadCard(run, job);
  job.read_first.reset();
  if (!card.ok()) {
    job.messages.push_back(cardrun::FailureMessage(card.failure()));
    job.failed = true;
    const bool not_a_card = card.failure().kind == platform::Failure::Kind::kNotACard;
    progress.CardDone(index, not_a_card ? "not a card" : "failed");
    return;
  }
  std::vector<std::string> messages =
      readcdf::ProblemLines(job.path, card->problems, card->problems_not_kept);
  writers::WrittenCard written =
      writers::WriteCard(platform::SystemFileSystem(),
                         {.dir = run.options.output,
                          .name = job.name,
                          .path = job.path,
                          .file_name = job.file_name,
                          .data_file_name = run.settings.data_file_name,
                          .formats = run.options.formats,
                          .run = run.staging.get()},
                         *card, run.edits, run.settings, run.workers,
                         [&](int done, int races) { progress.RaceDone(index, done, races); });
  if (written.failed) {
    // Nothing of the card is kept: it failed as a whole.
    job.messages = {cardrun::FailureMessage(*written.failed)};
    job.failed = true;
    progress.CardDone(index, "failed");
    return;
  }
  for (const platform::Failure& failure : written.failures) {
    messages.push_back(cardrun::FailureMessage(failure));
  }
  std::vector<cardrun::RaceResult>& results = written.races;
  if (run.backtest) run.backtest->AddCard(index, job.name, job.path, *card, results);
  job.messages = std::move(messages);
  job.failed = !job.messages.empty();
  size_t horses = 0;
  for (const cardrun::RaceResult& race : results) horses += race.horses.size();
  progress.CardDone(index, std::to_string(results.size()) + " races, " + std::to_string(horses) +
                               " horses" + (written.failures.empty() ? "" : "; not written"));
  if (run.options.print) {
    for (cardrun::RaceResult& race : results) {
      job.reports.emplace_back(
          "pacecard: " + job.name + " race " + std::to_string(race.race_number),
          std::move(race.report));
    }
  }
}

// The printer: each race's report as the dialogue's printer route sends it.
platform::Status PrintReports(const CardJob& job) {
  for (const auto& [title, report] : job.reports) {
    if (platform::Status printed = platform::PrintLines(report, title); !printed.ok()) {
      return printed;
    }
  }
  return {};
}

// A card is done: with -p its reports are printed card after card, each card once those before
// it are; nothing more is printed once the printer failed.
void CardDone(Run& run, CardJob& job) {
  std::lock_guard<std::mutex> lock(run.print_mutex);
  job.done = true;
  for (; run.next_to_print < run.jobs.size() && run.jobs[run.next_to_print].done;
       ++run.next_to_print) {
    CardJob& next = run.jobs[run.next_to_print];
    if (run.printed.ok()) run.printed = PrintReports(next);
    decltype(next.reports)().swap(next.reports);
  }
}

// Every card, the cards shared out among the threads.
void WorkCards(Run& run) {
  run.workers.ForEach(run.jobs.size(), [&run](size_t index) {
    CardJob& job = run.jobs[index];
    try {
      WorkCard(run, index);
    } catch (const std::bad_alloc& failure) {
      // The one failure of the standard library that any step of a card may meet.
      job.messages.push_back(job.path + ": " + failure.what());
      job.failed = true;
      job.reports.clear();
      run.progress->CardDone(index, "failed");
    }
    CardDone(run, job);
  });
}

// The page of the cards of the output folder, this run's and those of earlier runs.
void WriteCardsPage(Run& run) {
  platform::Status written =
      writers::WriteCardsPage(platform::SystemFileSystem(), run.options.output,
                              run.options.formats.count("html") > 0, run.staging.get());
  if (!written.ok()) {
    run.jobs.back().messages.push_back(cardrun::FailureMessage(written.failure()));
    run.jobs.back().failed = true;
  }
}

// The backtest's notes and failures, then, when its folder was written, the count of its races
// and cards; true when it failed.
bool ShowBacktest(const backtest::Backtest::Outcome& outcome, const pacecard::Options& options) {
  for (const std::string& note : outcome.notes) {
    std::fprintf(stderr, "pacecard: backtest: %s\n", cardrun::Shown(note).c_str());
  }
  for (const platform::Failure& failure : outcome.failures) {
    std::fprintf(stderr, "pacecard: backtest: %s\n",
                 cardrun::Shown(cardrun::FailureMessage(failure)).c_str());
  }
  if (!options.quiet && outcome.written) {
    std::fprintf(stderr,
                 "pacecard: backtest: %zu races of %zu cards found a result; written in %s\n",
                 outcome.races, outcome.cards,
                 cardrun::Shown(platform::TextOf(platform::PathOf(options.output) /
                                                 backtest::kBacktestFolder / ""))
                     .c_str());
  }
  return !outcome.failures.empty();
}

// Every card's messages, card after card; the exit status: 1 when a card failed.
int ShowMessages(const std::vector<CardJob>& jobs) {
  int status = 0;
  for (const CardJob& job : jobs) {
    for (const std::string& message : job.messages) {
      std::fprintf(stderr, "pacecard: %s\n", cardrun::Shown(message).c_str());
    }
    if (job.failed) status = 1;
  }
  return status;
}

// The page the browser shows at the end: a single card's own page, else the page of the cards of
// the output folder; nothing when there is none.
std::optional<std::string> PageToOpen(const Run& run) {
  if (!run.options.formats.count("html")) return std::nullopt;
  const fs::path folder = platform::PathOf(run.options.output);
  const fs::path page =
      run.jobs.size() == 1 ? folder / run.jobs.front().name / "index.html" : folder / "index.html";
  std::error_code error;
  if (!fs::is_regular_file(page, error)) return std::nullopt;
  return platform::TextOf(page);
}

// Whether the arguments ask nothing but what the desktop's options ask: a double-click gives none.
bool OnlyDesktopOptions(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument != "--open" && argument != "--no-open" && argument != "--no-wait") return false;
  }
  return true;
}

// The whole run: the options, the cards, the backtest, the page of the cards, the messages, the
// browser; the exit status. `output` is set to the output folder once it is known.
int RunPacecard(int argc, char** argv, bool desktop, std::string& output) {
  pacecard::ParsedOptions parsed = pacecard::ParseOptions(argc, argv, HANDICAP_VERSION);
  if (!parsed.options) return parsed.exit_status;
  pacecard::Options& options = *parsed.options;
  // Started from the desktop, the current folder is no place of the user's (Explorer's may be
  // C:\Windows\system32): the folders go beside the first card, in a folder of their own.
  if (desktop && !options.output_given) {
    options.output = platform::TextOf(platform::PathOf(options.cards.front()).parent_path() /
                                      pacecard::kDesktopOutputFolder);
  }
  output = options.output;
  // Cards, and the races of each, shared out among the threads: one per card up to --jobs, and
  // a few for a single card, whose races are too little work to wake many. The threads are
  // started first, as they take a while to come up.
  constexpr size_t kThreadsForOneCard = 6;
  cardrun::Workers workers(static_cast<int>(std::min(
      static_cast<size_t>(options.jobs), std::max(options.cards.size(), kThreadsForOneCard))));
  Run run(options, workers);
  if (options.backtest) {
    run.backtest = std::make_unique<backtest::Backtest>(options.cards.size(), options.npp);
  }
  for (auto step : {ReadDataFile, MakeJobs, ReadNamedCard}) {
    if (const std::optional<int> status = step(run)) return *status;
  }
  // A run that waits for another's lock says so, once a second has passed, naming the folder.
  run.staging = std::make_unique<platform::StagingRun>(
      platform::SystemFileSystem(), options.output, [&run](const std::string& place) {
        run.progress->Note("pacecard: " + cardrun::Shown(place) +
                           ": waiting for another run of pacecard that is writing it");
      });
  WorkCards(run);
  std::optional<backtest::Backtest::Outcome> backtested;
  if (run.backtest) {
    backtested = run.backtest->Finish(platform::SystemFileSystem(), options.output, workers,
                                      run.staging.get());
  }
  WriteCardsPage(run);
  run.staging->Finish();  // what killed runs left beside the folders that stand
  int status = ShowMessages(run.jobs);
  if (backtested && ShowBacktest(*backtested, options)) status = 1;
  if (!run.printed.ok()) {
    std::fprintf(stderr, "pacecard: %s\n",
                 cardrun::Shown(cardrun::FailureMessage(run.printed.failure())).c_str());
    status = 1;
  }
  if (options.open.value_or(desktop)) {
    if (const std::optional<std::string> page = PageToOpen(run)) {
      if (platform::Status opened = platform::OpenInBrowser(*page); !opened.ok()) {
        std::fprintf(stderr, "pacecard: %s\n", cardrun::FailureMessage(opened.failure()).c_str());
        status = 1;
      }
    }
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  platform::StartProgram();
  platform::ProgramArguments arguments(argc, argv,
                                       platform::ProgramArguments::Wildcards::kExpanded);
  const bool desktop = platform::StartedFromDesktop();
  bool wait = desktop;
  for (int i = 1; i < arguments.argc(); ++i) {
    if (std::string(arguments.argv()[i]) == "--no-wait") wait = false;
  }
  int status = 0;
  if (desktop && OnlyDesktopOptions(arguments.argc(), arguments.argv())) {
    // Double-clicked: no card to work on.
    std::fputs(pacecard::kDesktopUsage, stderr);
  } else {
    std::string output;
    status = RunPacecard(arguments.argc(), arguments.argv(), desktop, output);
    if (status == 0) wait = false;
    if (wait && !output.empty()) {
      std::fprintf(stderr, "pacecard: the cards' folders are in %s\n",
                   platform::TextOf(fs::absolute(platform::PathOf(output))).c_str());
    }
  }
  if (wait) {
    std::fputs(pacecard::kPressAKey, stderr);
    std::fflush(stderr);
    platform::WaitForKey();
  }
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return status;  // the sanitized builds end as usual, so that their leak check sees it all freed
#else
  // Every file is written and closed: the process ends without waking its threads to stop them
  // and freeing its results piece by piece, which took a tenth of a card's run.
  std::fflush(nullptr);
  platform::EndProgram();
  std::_Exit(status);
#endif
}
