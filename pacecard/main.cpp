// `pacecard`: the pace handicapping chain on any number of DRF files without a question. Each card
// goes through the same engine as the dialogue, in memory, and its reports, spreadsheets, JSON and
// pages are written into DIR/NAME/. See pacecard --help.
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "cardrun/dialogue_names.h"
#include "cardrun/run_card.h"
#include "cardrun/workers.h"
#include "console/fields.h"
#include "console/line_device.h"
#include "pace/pace_data.h"
#include "pacecard/messages.h"
#include "pacecard/options.h"
#include "pacecard/progress.h"
#include "platform/dos_name.h"
#include "platform/file_names.h"
#include "platform/printer.h"
#include "platform/run_failure.h"
#include "writers/output.h"

namespace fs = std::filesystem;

namespace {

// The standard data file: the current directory's, else the sample installed beside the program
// or under the install prefix, else the source tree's for a build that is not installed.
std::string StandardDataFile() {
  const std::string here = platform::ResolveExisting(platform::kStandardDataFile);
  if (fs::is_regular_file(here)) return here;
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  std::vector<fs::path> places;
  if (!error)
    places.push_back(program.parent_path().parent_path() / "share/handicap" /
                     platform::kStandardDataFile);
  places.push_back(fs::path(HANDICAP_DATA_DIR) / platform::kStandardDataFile);
  places.push_back(fs::path(HANDICAP_SOURCE_DIR) / "pace" / platform::kStandardDataFile);
  for (const fs::path& place : places) {
    if (fs::is_regular_file(place)) return place.string();
  }
  return platform::kStandardDataFile;
}

struct CardJob {
  std::string path;
  std::string name;
  std::string file_name;
  cardrun::CardResult result;
  bool worked = false;
  std::vector<std::string> messages;
  bool failed = false;
};

// The races and posts named by the options that the card does not have.
std::string NotOnTheCard(const pacecard::Options& options, const cardrun::CardResult& card) {
  std::set<int16_t> races;
  std::set<std::pair<int16_t, int16_t>> horses(card.horses.begin(), card.horses.end());
  for (const auto& [race, post] : card.horses) races.insert(race);
  for (int16_t race : options.races) {
    if (!races.count(race)) return "--race " + std::to_string(race) + ": no such race on the card";
  }
  for (const auto& [horse, edit] : options.edits) {
    if (!races.count(horse.first)) {
      return "race " + std::to_string(horse.first) + " is not on the card";
    }
    if (!horses.count(horse)) {
      return "race " + std::to_string(horse.first) + " has no horse with post " +
             std::to_string(horse.second);
    }
  }
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  pacecard::ParsedOptions parsed = pacecard::ParseOptions(argc, argv, HANDICAP_VERSION);
  if (!parsed.options) return parsed.exit_status;
  const pacecard::Options& options = *parsed.options;
  // Cards, and the races of each, shared out among the threads: one per card up to --jobs, and
  // a few for a single card, whose races are too little work to wake many. The threads are
  // started first, as they take a while to come up.
  constexpr size_t kThreadsForOneCard = 6;
  cardrun::Workers workers(static_cast<int>(std::min(
      static_cast<size_t>(options.jobs), std::max(options.cards.size(), kThreadsForOneCard))));
  std::signal(SIGPIPE, SIG_IGN);  // a printer command that exits early is a printer failure
  // The data file, read once: every race of every card uses its values.
  const std::string data_path = options.pace_dat ? *options.pace_dat : StandardDataFile();
  const std::string data_file_name = cardrun::DataFileNameField(
      options.pace_dat ? *options.pace_dat : platform::kStandardDataFile);
  pace::PaceData data;
  try {
    data = pace::ReadPaceData(data_path);
  } catch (const platform::RunFailure& failure) {
    return pacecard::UsageError(pacecard::FailureMessage(failure, data_path, "the data file"));
  }

  std::vector<CardJob> jobs;
  std::map<std::string, std::string> names;
  for (const std::string& path : options.cards) {
    CardJob job;
    job.path = path;
    job.file_name = fs::path(path).filename().string();
    job.name = fs::path(path).stem().string();
    if (job.name.empty()) return pacecard::UsageError(path + ": not a card's file name");
    if (names.count(job.name)) {
      return pacecard::UsageError(path + " and " + names[job.name] + " both write into " +
                                  job.name + "/");
    }
    names[job.name] = path;
    jobs.push_back(std::move(job));
  }

  auto request_of = [&](const CardJob& job) {
    cardrun::CardRequest request;
    request.path = job.path;
    request.drf_file_name = cardrun::DrfFileNameField(job.file_name);
    request.npp = options.npp;
    request.races = options.races;
    request.edits = options.edits;
    request.data = data;
    request.data_file_name = data_file_name;
    request.list_horses = !options.races.empty() || !options.edits.empty();
    return request;
  };
  std::vector<std::string> card_names;
  for (const CardJob& job : jobs) card_names.push_back(job.name);
  pacecard::Progress progress(card_names, options.quiet);

  // Works a card: its engine run (unless done already), then its files.
  auto work = [&](size_t index) {
    CardJob& job = jobs[index];
    try {
      // Each race's files are written as soon as it is done.
      writers::CardFiles files({(fs::path(options.output) / job.name).string(), job.name,
                                job.file_name, data_file_name, options.formats},
                               workers);
      if (!job.worked) {
        job.result = cardrun::RunCard(
            request_of(job), [&](int done, int races) { progress.RaceDone(index, done, races); },
            workers,
            [&files](const cardrun::CardResult& card, const cardrun::RaceResult& race,
                     size_t place) { files.WriteRace(card, race, place); });
        job.worked = true;
      } else {
        workers.ForEach(job.result.races.size(), [&](size_t place) {
          files.WriteRace(job.result, job.result.races[place], place);
        });
      }
      job.messages = pacecard::RecordMessages(job.path, job.result.notes);
      for (const std::string& failure : files.Finish(job.result)) job.messages.push_back(failure);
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
  };

  // The races and posts named must be on the card before anything is written.
  if (!options.races.empty() || !options.edits.empty()) {
    CardJob& job = jobs.front();
    try {
      job.result = cardrun::RunCard(request_of(job), nullptr, workers);
      job.worked = true;
    } catch (const platform::RunFailure& failure) {
      std::fprintf(stderr, "pacecard: %s\n", pacecard::FailureMessage(failure, job.path).c_str());
      return 1;
    }
    const std::string error = NotOnTheCard(options, job.result);
    if (!error.empty()) return pacecard::UsageError(job.path + ": " + error);
  }

  workers.ForEach(jobs.size(), work);

  // A run of several cards: one page that opens the day.
  if (jobs.size() > 1 && options.formats.count("html")) {
    std::vector<writers::CardOutput> outputs;
    std::vector<const cardrun::CardResult*> results;
    for (const CardJob& job : jobs) {
      if (!job.worked) continue;
      outputs.push_back({"", job.name, job.file_name, data_file_name, options.formats});
      results.push_back(&job.result);
    }
    for (const std::string& failure : writers::WriteCardsPage(options.output, outputs, results)) {
      jobs.back().messages.push_back(failure);
      jobs.back().failed = true;
    }
  }

  int status = 0;
  for (const CardJob& job : jobs) {
    for (const std::string& message : job.messages) {
      std::fprintf(stderr, "pacecard: %s\n", message.c_str());
    }
    if (job.failed) status = 1;
  }

  // The printer: each race's report as the dialogue's printer route sends it, card after card.
  if (options.print) {
    for (const CardJob& job : jobs) {
      if (!job.worked) continue;
      for (const cardrun::RaceResult& race : job.result.races) {
        try {
          platform::Printer printer;
          console::LineDevice device(printer);
          for (const std::string& line : race.report) device.WriteLine(line);
          device.WriteLine("1");
          device.Close();
          printer.Close();
        } catch (const platform::RunFailure& failure) {
          std::fprintf(stderr, "pacecard: %s\n",
                       pacecard::FailureMessage(failure, job.path).c_str());
          return 1;
        }
      }
    }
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
