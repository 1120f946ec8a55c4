// `pacecard`: the pace handicapping chain on any number of DRF files without a question. Each card
// goes through the same engine as the dialogue, in memory, and its reports, spreadsheets, JSON and
// pages are written into DIR/NAME/. See pacecard --help.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/fields.h"
#include "console/line_device.h"
#include "pace/pace_data.h"
#include "pace/report_format.h"
#include "pacecard/card.h"
#include "pacecard/options.h"
#include "pacecard/output.h"
#include "pacecard/progress.h"
#include "pacecard/workers.h"
#include "platform/dos_name.h"
#include "platform/printer.h"
#include "platform/program.h"
#include "platform/run_failure.h"
#include "platform/run_settings.h"
#include "platform/system_files.h"
#include "readcdf/drf_format.h"

namespace fs = std::filesystem;

namespace {

constexpr char kStandardDataFile[] = "PACE.DAT";

// The standard data file: the current directory's, else the one beside the program (a folder
// unpacked from the Windows zip) or the sample installed under the program's prefix or the
// install prefix, else the source tree's for a build that is not installed.
std::string StandardDataFile() {
  const std::string here = platform::ResolveExisting(kStandardDataFile);
  if (fs::is_regular_file(platform::PathOf(here))) return here;
  const fs::path program = platform::ProgramFolder();
  std::vector<fs::path> places;
  if (!program.empty()) {
    places.push_back(program / kStandardDataFile);
    places.push_back(program.parent_path() / "share/handicap/PACE.DAT");
  }
  places.push_back(fs::path(HANDICAP_DATA_DIR) / "PACE.DAT");
  places.push_back(fs::path(HANDICAP_SOURCE_DIR) / "pace/PACE.DAT");
  for (const fs::path& place : places) {
    if (fs::is_regular_file(place)) return platform::TextOf(place);
  }
  return kStandardDataFile;
}

// At most this many messages on the records of a card, then their count.
constexpr size_t kRecordMessages = 10;

// What the messages of a card say of its records.
std::vector<std::string> RecordMessages(const std::string& file,
                                        const std::vector<pacecard::RecordNote>& notes) {
  std::vector<std::string> messages;
  for (const pacecard::RecordNote& note : notes) {
    if (messages.size() == kRecordMessages) {
      messages.push_back(file + ": " + std::to_string(notes.size() - kRecordMessages) +
                         " more records like these");
      break;
    }
    std::string message = file + " line " + std::to_string(note.line) + ": ";
    if (note.field_count != readcdf::drf::kFieldCount) {
      message += std::to_string(note.field_count) +
                 (note.field_count == 1 ? " field, not " : " fields, not ") +
                 std::to_string(readcdf::drf::kFieldCount) + "; ";
    }
    message += note.skipped ? "the horse was skipped, as handicap skips it"
                            : "the horse was read as handicap reads it, by field positions";
    messages.push_back(message);
  }
  return messages;
}

struct CardJob {
  std::string path;
  std::string name;
  std::string file_name;
  pacecard::CardResult result;
  bool worked = false;
  std::vector<std::string> messages;
  bool failed = false;
};

// The races and posts named by the options that the card does not have.
std::string NotOnTheCard(const pacecard::Options& options, const pacecard::CardResult& card) {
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
  pacecard::Workers workers(static_cast<int>(std::min(
      static_cast<size_t>(options.jobs), std::max(options.cards.size(), kThreadsForOneCard))));
  // The data file, read once: every race of every card uses its values.
  const std::string data_path = options.pace_dat ? *options.pace_dat : StandardDataFile();
  const std::string data_file_name = console::FormatText(
      options.pace_dat ? *options.pace_dat : kStandardDataFile, pace::kDataFileNameWidth);
  pace::PaceData data;
  try {
    data = pace::ReadPaceData(data_path);
  } catch (const platform::RunFailure& failure) {
    return pacecard::UsageError("data file " + data_path + ":" + failure.what());
  }

  std::vector<CardJob> jobs;
  std::map<std::string, std::string> names;
  for (const std::string& path : options.cards) {
    CardJob job;
    job.path = path;
    job.file_name = platform::TextOf(platform::PathOf(path).filename());
    job.name = platform::TextOf(platform::PathOf(path).stem());
    if (job.name.empty()) return pacecard::UsageError(path + ": not a card's file name");
    const std::string key = platform::FileNameKey(job.name);  // on Windows case is ignored
    if (names.count(key)) {
      return pacecard::UsageError(path + " and " + names[key] + " both write into " + job.name +
                                  "/");
    }
    names[key] = path;
    jobs.push_back(std::move(job));
  }

  auto request_of = [&](const CardJob& job) {
    pacecard::CardRequest request;
    request.path = job.path;
    request.drf_file_name = console::FormatText(job.file_name, platform::kDrfFileNameWidth);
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
      pacecard::CardFiles files(
          {platform::TextOf(platform::PathOf(options.output) / platform::PathOf(job.name)),
           job.name, job.file_name, data_file_name, options.formats},
          workers);
      if (!job.worked) {
        job.result = pacecard::WorkCard(
            request_of(job), [&](int done, int races) { progress.RaceDone(index, done, races); },
            workers,
            [&files](const pacecard::CardResult& card, const pacecard::RaceResult& race,
                     size_t place) { files.WriteRace(card, race, place); });
        job.worked = true;
      } else {
        workers.ForEach(job.result.races.size(), [&](size_t place) {
          files.WriteRace(job.result, job.result.races[place], place);
        });
      }
      job.messages = RecordMessages(job.path, job.result.notes);
      for (const std::string& failure : files.Finish(job.result)) {
        job.messages.push_back(job.path + ": " + failure);
      }
      job.failed = !job.messages.empty();
      size_t horses = 0;
      for (const pacecard::RaceResult& race : job.result.races) horses += race.horses.size();
      progress.CardDone(index, std::to_string(job.result.races.size()) + " races, " +
                                   std::to_string(horses) + " horses");
    } catch (const platform::RunFailure& failure) {
      job.messages.push_back(job.path + ":" + failure.what());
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
      job.result = pacecard::WorkCard(request_of(job), nullptr, workers);
      job.worked = true;
    } catch (const platform::RunFailure& failure) {
      std::fprintf(stderr, "pacecard: %s:%s\n", job.path.c_str(), failure.what());
      return 1;
    }
    const std::string error = NotOnTheCard(options, job.result);
    if (!error.empty()) return pacecard::UsageError(job.path + ": " + error);
  }

  workers.ForEach(jobs.size(), work);

  // A run of several cards: one page that opens the day.
  if (jobs.size() > 1 && options.formats.count("html")) {
    std::vector<pacecard::CardOutput> outputs;
    std::vector<const pacecard::CardResult*> results;
    for (const CardJob& job : jobs) {
      if (!job.worked) continue;
      outputs.push_back({"", job.name, job.file_name, data_file_name, options.formats});
      results.push_back(&job.result);
    }
    for (const std::string& failure : pacecard::WriteCardsPage(options.output, outputs, results)) {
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
      for (const pacecard::RaceResult& race : job.result.races) {
        try {
          platform::Printer printer;
          console::LineDevice device(printer);
          for (const std::string& line : race.report) device.WriteLine(line);
          device.WriteLine("1");
          device.Close();
          printer.Close();
        } catch (const platform::RunFailure& failure) {
          std::fprintf(stderr, "pacecard: %s:%s\n", job.path.c_str(), failure.what());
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
