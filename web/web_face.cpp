// The web face: pacecard's run of cards inside a page. The page's script (page.js) hands it the
// DRF files a user chose, as their bytes, with the lines per horse and the scratches and
// deletions (in pacecard's --scratch and --delete forms), and takes back every file pacecard
// would write for them into an output folder, and pacecard's messages in its words (as with -q).
// The cards go through the same steps as pacecard's (cardrun/, writers/, and backtest/ for a
// backtest of the cards), their files written into a file system in memory; there are no threads
// (the worker pool runs everything on the caller's).
//
// The functions are C's, for the script:
//   handicap_clear()                             a new run: no cards, no files
//   handicap_add_card(name, bytes, size)         a DRF file of the run, by its file's name
//   handicap_run(npp, scratches, deletions)      the run; pacecard's exit status (0, 1 or 2)
//   handicap_backtest(npp)                       the run of `pacecard -n NPP --backtest`, the same
//   handicap_messages()                          what pacecard would print on standard error
//   handicap_file_count(), handicap_file_name(i), handicap_file_bytes(i), handicap_file_size(i)
//                                                the files of the output folder, by path inside it
//   handicap_most_card_bytes()                   the most bytes of a card
#include <emscripten/emscripten.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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
#include "platform/file_names.h"
#include "platform/memory_file_system.h"
#include "platform/result.h"
#include "platform/system_files.h"
#include "readcdf/card_problems.h"
#include "writers/output.h"

namespace {

// The output folder in memory, as pacecard's -o names it.
constexpr char kOutput[] = "out";

struct DroppedCard {
  std::string file_name;
  std::string bytes;
};

struct WebRun {
  std::vector<DroppedCard> cards;
  std::string messages;
  std::vector<std::pair<std::string, std::string>> files;  // path inside the folder, bytes
};

WebRun& TheRun() {
  static WebRun run;
  return run;
}

// Lines as pacecard prints them on standard error.
void Say(WebRun& run, const std::string& message) {
  run.messages += "pacecard: " + cardrun::Shown(message) + "\n";
}

int UsageError(WebRun& run, const std::string& message) {
  Say(run, message);
  return 2;
}

// The values of --scratch or --delete, one a line.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty()) lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// The name of a card's folder, as pacecard takes it from the file's name.
std::string StemOf(const std::string& file_name) {
  return platform::TextOf(platform::PathOf(file_name).stem());
}

// The run of the cards added, as pacecard's of their files (with --backtest when `backtested`).
int Run(WebRun& run, int npp, std::string_view scratches, std::string_view deletions,
        bool backtested) {
  if (npp < 1 || npp > cardrun::kMostLinesPerHorse) {
    return UsageError(run, "--npp: " + std::to_string(npp) + " not in [1 - 4]");
  }
  cardrun::NamedEdits named;
  for (std::string_view value : Lines(scratches)) {
    if (auto error = cardrun::AddScratches(value, named)) return UsageError(run, *error);
  }
  for (std::string_view value : Lines(deletions)) {
    if (auto error = cardrun::AddDeletions(value, named)) return UsageError(run, *error);
  }
  if (!named.empty() && run.cards.size() != 1) {
    return UsageError(run,
                      "--race, --scratch and --delete name races of one card: give exactly one");
  }
  platform::Result<pace::PaceData> data = pace::ReadPaceData(platform::kStandardDataFile);
  if (!data.ok()) {
    return UsageError(run, cardrun::FailureMessage(data.failure(), "the data file"));
  }
  cardrun::CardSettings settings;
  settings.npp = npp;
  settings.data = *data;
  settings.data_file_name = cardrun::DataFileNameField(platform::kStandardDataFile);
  std::unique_ptr<backtest::Backtest> test;
  if (backtested) {
    test = std::make_unique<backtest::Backtest>(run.cards.size(), npp);
    settings.orders_at = test->OrdersWanted();
  }
  cardrun::CardFolders folders;
  for (const DroppedCard& card : run.cards) {
    const std::string name = StemOf(card.file_name);
    if (std::optional<std::string> refused = cardrun::CardFolderRefusal(card.file_name, name)) {
      return UsageError(run, *refused);
    }
    // The folder in memory starts empty: the backtest's folder is there only when asked for.
    if (std::optional<std::string> refused = backtest::CardNamedAsBacktest(card.file_name, name);
        refused && backtested) {
      return UsageError(run, *refused);
    }
    if (std::optional<std::string> taken = folders.Add(card.file_name, name)) {
      return UsageError(run, *taken);
    }
  }

  cardrun::Workers workers(1);
  platform::MemoryFileSystem files;
  int status = 0;
  for (size_t index = 0; index < run.cards.size(); ++index) {
    const DroppedCard& dropped = run.cards[index];
    platform::Result<cardrun::Card> card =
        cardrun::ReadCardBytes(dropped.bytes, dropped.file_name,
                               cardrun::DrfFileNameField(dropped.file_name), settings, workers);
    cardrun::CardEdits edits;
    if (!named.empty()) {
      if (!card.ok() && card.failure().kind != platform::Failure::Kind::kNotACard) {
        Say(run, cardrun::FailureMessage(card.failure()));
        return 1;
      }
      if (card.ok()) {
        if (platform::Status on_card = cardrun::RacesOnTheCard({}, named, *card); !on_card.ok()) {
          return UsageError(run, cardrun::FailureMessage(on_card.failure()));
        }
        platform::Result<cardrun::CardEdits> by_post = cardrun::EditsByPost(named, *card);
        if (!by_post.ok()) return UsageError(run, cardrun::FailureMessage(by_post.failure()));
        edits = std::move(*by_post);
      }
    }
    if (!card.ok()) {
      Say(run, cardrun::FailureMessage(card.failure()));
      status = 1;
      continue;
    }
    std::vector<std::string> messages =
        readcdf::ProblemLines(dropped.file_name, card->problems, card->problems_not_kept);
    writers::WrittenCard written =
        writers::WriteCard(files,
                           {.dir = kOutput,
                            .name = StemOf(dropped.file_name),
                            .path = dropped.file_name,
                            .file_name = dropped.file_name,
                            .data_file_name = settings.data_file_name,
                            .formats = {"prn", "csv", "json", "html"}},
                           *card, edits, settings, workers, [](int, int) {});
    if (written.failed) messages = {cardrun::FailureMessage(*written.failed)};
    for (const platform::Failure& failure : written.failures) {
      messages.push_back(cardrun::FailureMessage(failure));
    }
    if (test && !written.failed) {
      test->AddCard(index, StemOf(dropped.file_name), dropped.file_name, *card, written.races,
                    dropped.bytes);
    }
    for (const std::string& message : messages) Say(run, message);
    if (!messages.empty()) status = 1;
  }
  std::optional<backtest::Backtest::Outcome> outcome;
  if (test) outcome = test->Finish(files, kOutput, workers);
  if (platform::Status page = writers::WriteCardsPage(files, kOutput, true); !page.ok()) {
    Say(run, cardrun::FailureMessage(page.failure()));
    status = 1;
  }
  if (outcome) {
    for (const std::string& note : outcome->notes) Say(run, "backtest: " + note);
    for (const platform::Failure& failure : outcome->failures) {
      Say(run, "backtest: " + cardrun::FailureMessage(failure));
      status = 1;
    }
  }
  for (auto& [path, bytes] : files.TreeOf(kOutput)) {
    if (bytes != "/") run.files.emplace_back(path, std::move(bytes));
  }
  return status;
}

const std::pair<std::string, std::string>* FileAt(int index) {
  const WebRun& run = TheRun();
  if (index < 0 || static_cast<size_t>(index) >= run.files.size()) return nullptr;
  return &run.files[static_cast<size_t>(index)];
}

// A run, the one failure of the standard library that any step may meet said as a message.
int Guarded(int npp, const char* scratches, const char* deletions, bool backtested) {
  WebRun& run = TheRun();
  run.messages.clear();
  run.files.clear();
  try {
    return Run(run, npp, scratches, deletions, backtested);
  } catch (const std::bad_alloc& failure) {
    Say(run, std::string("the run: ") + failure.what());
    return 1;
  }
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void handicap_clear() { TheRun() = WebRun(); }

EMSCRIPTEN_KEEPALIVE void handicap_add_card(const char* name, const char* bytes, int size) {
  TheRun().cards.push_back({name, std::string(bytes, static_cast<size_t>(size))});
}

EMSCRIPTEN_KEEPALIVE int handicap_run(int npp, const char* scratches, const char* deletions) {
  return Guarded(npp, scratches, deletions, false);
}

EMSCRIPTEN_KEEPALIVE int handicap_backtest(int npp) { return Guarded(npp, "", "", true); }

EMSCRIPTEN_KEEPALIVE const char* handicap_messages() { return TheRun().messages.c_str(); }

EMSCRIPTEN_KEEPALIVE int handicap_file_count() { return static_cast<int>(TheRun().files.size()); }

EMSCRIPTEN_KEEPALIVE const char* handicap_file_name(int index) {
  const auto* file = FileAt(index);
  return file ? file->first.c_str() : "";
}

EMSCRIPTEN_KEEPALIVE const char* handicap_file_bytes(int index) {
  const auto* file = FileAt(index);
  return file ? file->second.data() : nullptr;
}

EMSCRIPTEN_KEEPALIVE int handicap_file_size(int index) {
  const auto* file = FileAt(index);
  return file ? static_cast<int>(file->second.size()) : 0;
}

EMSCRIPTEN_KEEPALIVE const char* handicap_version() { return HANDICAP_VERSION; }

// The most bytes of a card (cardrun::CardSettings): the page reads a larger file no further.
EMSCRIPTEN_KEEPALIVE double handicap_most_card_bytes() {
  return static_cast<double>(cardrun::CardSettings().most_card_bytes);
}

}  // extern "C"
