// `pacecard`: the pace handicapping chain on any number of DRF files without a question. Each card
// goes through the same engine as the dialogue, in memory, and its reports, spreadsheets, JSON and
// pages are put in place whole as DIR/NAME/. See pacecard --help.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "backtest/backtest.h"
#include "backtest/backtest_files.h"
#include "cardrun/dialogue_names.h"
#include "cardrun/run_card.h"
#include "cardrun/workers.h"
#include "console/fields.h"
#include "console/line_device.h"
#include "pace/pace_data.h"
#include "pacecard/horse_names.h"
#include "pacecard/messages.h"
#include "pacecard/options.h"
#include "pacecard/progress.h"
#include "platform/dos_name.h"
#include "platform/file_names.h"
#include "platform/printer.h"
#include "platform/program.h"
#include "platform/run_failure.h"
#include "platform/system_files.h"
#include "readcdf/card_problems.h"
#include "writers/output.h"

namespace fs = std::filesystem;

namespace {

// The standard data file: the current directory's, else the one beside the program (a folder
// unpacked from the Windows zip) or the sample installed under the program's prefix or the
// install prefix, else the source tree's for a build that is not installed.
std::string StandardDataFile() {
  const std::string here = platform::ResolveExisting(platform::kStandardDataFile);
  if (fs::is_regular_file(platform::PathOf(here))) return here;
  const fs::path program = platform::ProgramFolder();
  std::vector<fs::path> places;
  if (!program.empty()) {
    places.push_back(program / platform::kStandardDataFile);
    places.push_back(program.parent_path() / "share/handicap" / platform::kStandardDataFile);
  }
  places.push_back(fs::path(HANDICAP_DATA_DIR) / platform::kStandardDataFile);
  places.push_back(fs::path(HANDICAP_SOURCE_DIR) / "pace" / platform::kStandardDataFile);
  for (const fs::path& place : places) {
    if (fs::is_regular_file(place)) return platform::TextOf(place);
  }
  return platform::kStandardDataFile;
}

// A card of the run. Its results are let go once its files are written; only the reports wait,
// when they are to be printed, for the cards before them to be printed.
struct CardJob {
  std::string path;
  std::string name;
  std::string file_name;
  cardrun::CardResult result;
  bool worked = false;
  std::vector<std::string> messages;
  bool failed = false;
  std::vector<std::vector<std::string>> reports;  // to print
  bool done = false;
};

// The races named by the options that the card does not have.
std::string NotOnTheCard(const pacecard::Options& options, const cardrun::CardResult& card) {
  std::set<int16_t> races;
  for (const cardrun::ListedHorse& horse : card.horses) races.insert(horse.race);
  for (int16_t race : options.races) {
    if (!races.count(race)) return "--race " + std::to_string(race) + ": no such race on the card";
  }
  for (const auto& [horse, edit] : options.edits) {
    if (!races.count(horse.first)) {
      return "race " + std::to_string(horse.first) + " is not on the card";
    }
  }
  return "";
}

// What a run shares among its cards: the options, the data file's values and name, the threads,
// the progress shown, and a job per card.
struct Run {
  const pacecard::Options& options;
  cardrun::Workers& workers;
  pace::PaceData data;
  std::string data_file_name;  // as the report names it
  std::vector<CardJob> jobs;
  std::unique_ptr<pacecard::Progress> progress;
  std::map<std::pair<int16_t, int16_t>, cardrun::HorseEdit> edits;  // the options', by post
  std::unique_ptr<backtest::Backtest> backtest;                     // with --backtest
  std::mutex print_mutex;  // guards the jobs' `done` and `reports`, and what follows
  size_t next_to_print = 0;
  std::string print_failure;  // the printer's message, once it failed
};

// The data file, read once: every race of every card uses its values. A usage error (its exit
// status) when it cannot be read.
std::optional<int> ReadDataFile(Run& run) {
  const pacecard::Options& options = run.options;
  const std::string data_path = options.pace_dat ? *options.pace_dat : StandardDataFile();
  run.data_file_name = cardrun::DataFileNameField(options.pace_dat ? *options.pace_dat
                                                                   : platform::kStandardDataFile);
  try {
    run.data = pace::ReadPaceData(data_path);
  } catch (const platform::RunFailure& failure) {
    return pacecard::UsageError(pacecard::FailureMessage(failure, data_path, "the data file"));
  }
  return std::nullopt;
}

// Whether a card's folder would be the backtest's, in any case (as on a system that ignores it).
bool IsBacktestFolder(const std::string& name) {
  const std::string folder = backtest::kBacktestFolder;
  return name.size() == folder.size() &&
         std::equal(name.begin(), name.end(), folder.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

// A job per card, each with the folder name it writes into; a usage error (its exit status) for
// a file name that names no folder, or two cards that would write into one.
std::optional<int> MakeJobs(Run& run) {
  std::map<std::string, std::string> names;
  for (const std::string& path : run.options.cards) {
    CardJob job;
    job.path = path;
    job.file_name = platform::TextOf(platform::PathOf(path).filename());
    job.name = platform::TextOf(platform::PathOf(path).stem());
    if (job.name.empty()) return pacecard::UsageError(path + ": not a card's file name");
    if (run.options.backtest && IsBacktestFolder(job.name)) {
      return pacecard::UsageError(path + ": a card named " + job.name +
                                  " would write into the backtest's folder");
    }
    const std::string key = platform::FileNameKey(job.name);  // on Windows case is ignored
    if (names.count(key)) {
      return pacecard::UsageError(path + " and " + names[key] + " both write into " + job.name +
                                  "/");
    }
    names[key] = path;
    run.jobs.push_back(std::move(job));
  }
  std::vector<std::string> card_names;
  for (const CardJob& job : run.jobs) card_names.push_back(job.name);
  run.progress = pacecard::Progress::OnStandardError(card_names, run.options.quiet);
  return std::nullopt;
}

bool NamesRacesOrPosts(const pacecard::Options& options) {
  return !options.races.empty() || !options.edits.empty();
}

// In place of the dialogue's answers: the card, the lines per horse, the races, the edits.
cardrun::CardRequest RequestOf(const Run& run, const CardJob& job) {
  cardrun::CardRequest request;
  request.path = job.path;
  request.drf_file_name = cardrun::DrfFileNameField(job.file_name);
  request.npp = run.options.npp;
  request.races = run.options.races;
  request.edits = run.edits;
  request.data = run.data;
  request.data_file_name = run.data_file_name;
  request.list_horses = NamesRacesOrPosts(run.options);
  if (run.backtest) request.orders_at = run.backtest->OrdersWanted();
  return request;
}

// The races and horses named must be on the card before anything is written: the card is run
// first, and again with the edits of the horses found (horse_names.h). The exit status when they
// are not, or the card cannot be read.
std::optional<int> CheckNamedRacesAndPosts(Run& run) {
  if (!NamesRacesOrPosts(run.options)) return std::nullopt;
  CardJob& job = run.jobs.front();
  try {
    job.result = cardrun::RunCard(RequestOf(run, job), nullptr, run.workers);
    job.worked = true;
  } catch (const platform::RunFailure& failure) {
    std::fprintf(stderr, "pacecard: %s\n", pacecard::FailureMessage(failure, job.path).c_str());
    return 1;
  }
  if (readcdf::IsNotACard(job.result.problems)) return std::nullopt;  // its message comes later
  const std::string error = NotOnTheCard(run.options, job.result);
  if (!error.empty()) return pacecard::UsageError(job.path + ": " + error);
  if (!run.options.edits.empty()) {
    pacecard::HorseEdits edits = pacecard::EditsByPost(run.options.edits, job.result);
    if (!edits.error.empty()) return pacecard::UsageError(job.path + ": " + edits.error);
    run.edits = std::move(edits.by_post);
    job.worked = false;  // run again, with the edits
  }
  return std::nullopt;
}

// Works a card: its run (unless done already), each race's files written as soon as it is done,
// then the card's own files; what went wrong is kept among the job's messages.
void RunAndWriteCard(Run& run, size_t index) {
  CardJob& job = run.jobs[index];
  pacecard::Progress& progress = *run.progress;
  try {
    // The card's output is begun only once its file is known to be a card: a file that is not
    // leaves no folder, and the folder of an earlier run stays as it was.
    std::optional<writers::CardFiles> files;
    const auto begin_output = [&] {
      files.emplace(writers::CardOutput{run.options.output, job.name, job.file_name,
                                        run.data_file_name, run.options.formats},
                    run.workers);
    };
    if (!job.worked) {
      cardrun::CardRequest request = RequestOf(run, job);
      request.card_read = [&](const cardrun::CardResult&) { begin_output(); };
      job.result = cardrun::RunCard(
          request, [&](int done, int races) { progress.RaceDone(index, done, races); }, run.workers,
          [&files](const cardrun::CardResult& card, const cardrun::RaceResult& race, size_t place) {
            files->WriteRace(card, race, place);
          });
      job.worked = true;
    } else if (!readcdf::IsNotACard(job.result.problems)) {
      begin_output();
      run.workers.ForEach(job.result.races.size(), [&](size_t place) {
        files->WriteRace(job.result, job.result.races[place], place);
      });
    }
    job.messages = readcdf::ProblemLines(job.path, job.result.problems);
    job.failed = !job.messages.empty();
    if (!files) {
      progress.CardDone(index, "not a card");
      return;
    }
    for (const std::string& failure : files->Finish(job.result)) job.messages.push_back(failure);
    if (run.backtest) run.backtest->AddCard(index, job.name, job.path, job.result);
    job.failed = !job.messages.empty();
    size_t horses = 0;
    for (const cardrun::RaceResult& race : job.result.races) horses += race.horses.size();
    progress.CardDone(index, std::to_string(job.result.races.size()) + " races, " +
                                 std::to_string(horses) + " horses");
  } catch (const platform::RunFailure& failure) {
    job.messages.push_back(pacecard::FailureMessage(failure, job.path));
    job.failed = true;
    progress.CardDone(index, "failed");
  } catch (const std::exception& failure) {
    job.messages.push_back(job.path + ": " + failure.what());
    job.failed = true;
    progress.CardDone(index, "failed");
  }
}

// The page of the cards of the output folder, this run's and those of earlier runs.
void WriteCardsPage(Run& run) {
  for (const std::string& failure :
       writers::WriteCardsPage(run.options.output, run.options.formats.count("html") > 0)) {
    run.jobs.back().messages.push_back(failure);
    run.jobs.back().failed = true;
  }
}

// The backtest's notes and failures; true when it failed.
bool ShowBacktest(const backtest::Backtest::Outcome& outcome, const pacecard::Options& options) {
  for (const std::string& note : outcome.notes) {
    std::fprintf(stderr, "pacecard: backtest: %s\n", note.c_str());
  }
  for (const std::string& failure : outcome.failures) {
    std::fprintf(stderr, "pacecard: backtest: %s\n", failure.c_str());
  }
  if (!options.quiet) {
    std::fprintf(stderr,
                 "pacecard: backtest: %zu races of %zu cards found a result; written in %s\n",
                 outcome.races, outcome.cards,
                 platform::TextOf(platform::PathOf(options.output) / backtest::kBacktestFolder / "")
                     .c_str());
  }
  return !outcome.failures.empty();
}

// Every card's messages, card after card; the exit status: 1 when a card failed.
int ShowMessages(const std::vector<CardJob>& jobs) {
  int status = 0;
  for (const CardJob& job : jobs) {
    for (const std::string& message : job.messages) {
      std::fprintf(stderr, "pacecard: %s\n", message.c_str());
    }
    if (job.failed) status = 1;
  }
  return status;
}

// The printer: each race's report as the dialogue's printer route sends it. The message when the
// printer fails.
std::string PrintReports(const CardJob& job) {
  for (const std::vector<std::string>& report : job.reports) {
    try {
      platform::Printer printer;
      console::LineDevice device(printer);
      for (const std::string& line : report) device.WriteLine(line);
      device.WriteLine("1");
      device.Close();
      printer.Close();
    } catch (const platform::RunFailure& failure) {
      return pacecard::FailureMessage(failure, job.path);
    }
  }
  return "";
}

// A card is done: with -p its reports are printed card after card, each card once those before
// it are; nothing more is printed once the printer failed.
void CardDone(Run& run, CardJob& job) {
  if (run.options.print && job.worked) {
    for (cardrun::RaceResult& race : job.result.races)
      job.reports.push_back(std::move(race.report));
  }
  job.result = cardrun::CardResult();
  std::lock_guard<std::mutex> lock(run.print_mutex);
  job.done = true;
  for (; run.next_to_print < run.jobs.size() && run.jobs[run.next_to_print].done;
       ++run.next_to_print) {
    CardJob& next = run.jobs[run.next_to_print];
    if (run.print_failure.empty()) run.print_failure = PrintReports(next);
    std::vector<std::vector<std::string>>().swap(next.reports);
  }
}

}  // namespace

int main(int argc, char** argv) {
  platform::StartProgram();
  platform::ProgramArguments arguments(argc, argv,
                                       platform::ProgramArguments::Wildcards::kExpanded);
  pacecard::ParsedOptions parsed =
      pacecard::ParseOptions(arguments.argc(), arguments.argv(), HANDICAP_VERSION);
  if (!parsed.options) return parsed.exit_status;
  const pacecard::Options& options = *parsed.options;
  // Cards, and the races of each, shared out among the threads: one per card up to --jobs, and
  // a few for a single card, whose races are too little work to wake many. The threads are
  // started first, as they take a while to come up.
  constexpr size_t kThreadsForOneCard = 6;
  cardrun::Workers workers(static_cast<int>(std::min(
      static_cast<size_t>(options.jobs), std::max(options.cards.size(), kThreadsForOneCard))));
  Run run{options, workers, {}, {}, {}, nullptr, {}, nullptr, {}, 0, {}};
  if (options.backtest)
    run.backtest = std::make_unique<backtest::Backtest>(options.cards.size(), options.npp);
  for (auto step : {ReadDataFile, MakeJobs, CheckNamedRacesAndPosts}) {
    if (const std::optional<int> status = step(run)) return *status;
  }
  workers.ForEach(run.jobs.size(), [&run](size_t index) {
    RunAndWriteCard(run, index);
    CardDone(run, run.jobs[index]);
  });
  std::optional<backtest::Backtest::Outcome> backtested;
  if (run.backtest) backtested = run.backtest->Finish(options.output, workers);
  WriteCardsPage(run);
  int status = ShowMessages(run.jobs);
  if (backtested && ShowBacktest(*backtested, options)) status = 1;
  if (!run.print_failure.empty()) {
    std::fprintf(stderr, "pacecard: %s\n", run.print_failure.c_str());
    status = 1;
  }
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return status;  // the sanitized builds end as usual, so that their leak check sees it all freed
#else
  // Every file is written and closed: the process ends without waking its threads to stop them
  // and freeing its results piece by piece, which took a tenth of a card's run.
  std::fflush(nullptr);
  std::_Exit(status);
#endif
}
