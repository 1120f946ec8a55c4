// Fuzz target fuzz_backtest: the results of the races of several cards found in their past lines,
// and the picks scored. The input's first byte chooses NPP 1 to 4; the rest is up to six cards,
// each a compact DRF file (fuzz/compact_drf.h), a line that begins with the byte 0x1E ending one
// and starting the next. Each card is written to a file, run as pacecard runs it and kept as the
// backtest keeps it; the races its cards hold are looked up in the past lines of all of them,
// read in card order and again in the reverse order, and scored. Whatever the bytes, these must
// hold:
//   - the order the cards are read in changes no result, vote count or start;
//   - a result found or tied has a vote; a race is scored once at most, a scored race's winner is
//     among its horses, and its starters are among them;
//   - each pick is a starter of its race, and every place is 1, 2, 3 or none;
//   - in every row of the summary the wins are among the first threes, these among the races, a
//     random pick's chances no more than the races, and the rate within its 95 % interval.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "backtest/card_entry.h"
#include "backtest/name_key.h"
#include "backtest/results_index.h"
#include "backtest/scoring.h"
#include "cardrun/dialogue_names.h"
#include "cardrun/run_card.h"
#include "cardrun/workers.h"
#include "fuzz/compact_drf.h"
#include "pace/pace_data.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

constexpr size_t kMostCards = 6;
constexpr size_t kMostCardBytes = 256 * 1024;
constexpr char kNextCard = 0x1E;

// A folder of this process's own for the cards' files, removed at its end.
struct Scratch {
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("fuzz_backtest." + std::to_string(::getpid()));
  Scratch() { std::filesystem::create_directories(folder); }
  ~Scratch() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
};

// The compact cards of the input, each ending before a line that begins with 0x1E; the last
// card that may be taken holds the rest.
std::vector<std::string_view> CompactCards(std::string_view input) {
  std::vector<std::string_view> cards;
  size_t from = 0;
  for (size_t at = 0; at < input.size() && cards.size() + 1 < kMostCards;) {
    const size_t end = input.find('\n', at);
    if (input[at] == kNextCard) {
      cards.push_back(input.substr(from, at - from));
      from = end == std::string_view::npos ? input.size() : end + 1;
    }
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  cards.push_back(input.substr(from));
  return cards;
}

bool Same(const backtest::RaceResultFound& a, const backtest::RaceResultFound& b) {
  return a.kind == b.kind && a.names == b.names && a.keys == b.keys && a.votes == b.votes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Scratch scratch;
  if (size < 2) return 0;
  const int npp = data[0] % 4 + 1;
  cardrun::Workers workers(1);
  cardrun::CardSettings settings;
  settings.npp = npp;
  settings.data.reference_intercept = pace::ParsePaceDataLine("22.201");
  settings.data.reference_slope = pace::ParsePaceDataLine(" -.438");
  settings.orders_at = backtest::OrdersWanted(npp);

  backtest::TextTable texts;
  std::vector<backtest::CardEntry> entries;
  std::vector<std::string> paths;
  for (std::string_view compact :
       CompactCards(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1))) {
    const std::string name = "CARD" + std::to_string(paths.size() + 1);
    const std::string path = (scratch.folder / (name + ".DRF")).string();
    std::ofstream(path, std::ios::binary) << fuzz::ExpandedDrf(compact, kMostCardBytes);
    platform::Result<cardrun::WorkedCard> card =
        cardrun::RunCard(path, cardrun::DrfFileNameField(name + ".DRF"), settings, {}, workers);
    if (!card.ok()) continue;
    entries.push_back(backtest::EntryOf(name, card->card, card->races, npp, texts));
    paths.push_back(path);
  }

  backtest::ResultsIndex index, reversed;
  backtest::WantWhatCardsNeed(entries, index);
  backtest::WantWhatCardsNeed(entries, reversed);
  for (size_t card = 0; card < paths.size(); ++card) Check(index.ReadCard(card, paths[card]).ok());
  for (size_t card = paths.size(); card-- > 0;) Check(reversed.ReadCard(card, paths[card]).ok());

  size_t dated = 0;
  for (const backtest::CardEntry& card : entries) {
    for (const backtest::RaceEntry& race : card.races) {
      if (race.date == 0) continue;
      ++dated;
      const backtest::RaceKey key{race.date, std::string(card.Text(race.track)), race.race};
      const backtest::RaceResultFound result = index.ResultOf(key);
      Check(Same(result, reversed.ResultOf(key)));
      Check(result.kind == backtest::RaceResultFound::Kind::kNone || result.votes >= 1);
      for (const backtest::EntryHorse* h = card.begin(race); h != card.end(race); ++h) {
        const std::string name_key = backtest::NameKey(card.Name(*h));
        Check(index.DidNotStart(name_key, race.date) == reversed.DidNotStart(name_key, race.date));
      }
    }
  }

  const backtest::Scored scored = backtest::Score(entries, index);
  Check(scored.cards == entries.size());
  Check(scored.races.size() + scored.set_apart.size() + scored.ties.size() <= dated);
  for (const backtest::RaceOutcome& outcome : scored.races) {
    Check(outcome.result.kind == backtest::RaceResultFound::Kind::kFound);
    Check(outcome.result.votes >= 1);
    const backtest::EntryHorse* first = outcome.card->begin(*outcome.race);
    const backtest::EntryHorse* last = outcome.card->end(*outcome.race);
    Check(outcome.starters >= 0 && outcome.starters <= last - first);
    bool winner_here = false;
    for (const backtest::EntryHorse* h = first; h != last; ++h) {
      winner_here = winner_here || (!outcome.card->Name(*h).empty() &&
                                    backtest::NameKey(outcome.card->Name(*h)) ==
                                        backtest::NameKey(outcome.result.names[0]));
    }
    Check(winner_here);
    for (size_t n = 0; n < backtest::kMostNpp; ++n) {
      const backtest::EntryHorse* pick = outcome.pick[n];
      Check(pick == nullptr || (pick >= first && pick < last));
      Check(outcome.pick_place[n] >= 0 && outcome.pick_place[n] <= 3);
      Check(pick != nullptr || outcome.pick_place[n] == 0);
      Check(pick == nullptr ||
            !index.DidNotStart(backtest::NameKey(outcome.card->Name(*pick)), outcome.race->date));
    }
    Check(outcome.favourite_place >= 0 && outcome.favourite_place <= 3);
    Check(outcome.power_place >= 0 && outcome.power_place <= 3);
  }
  for (const backtest::RaceOutcome& tie : scored.ties) Check(tie.result.votes >= 1);

  for (const backtest::SummaryRow& row : backtest::Summarize(scored, npp)) {
    Check(row.races >= 0 && static_cast<size_t>(row.races) <= scored.races.size());
    for (const backtest::Hits& hits : {row.pick, row.favourite, row.power}) {
      Check(hits.win >= 0 && hits.win <= hits.top3 && hits.top3 <= row.races);
      Check(row.races == 0 || !backtest::RateText(hits.win, row.races).empty());
      if (row.races == 0) continue;
      const backtest::Interval interval = backtest::WilsonInterval(hits.win, row.races);
      const double rate = static_cast<double>(hits.win) / row.races;
      Check(interval.low >= -1e-9 && interval.low <= rate + 1e-9);
      Check(interval.high >= rate - 1e-9 && interval.high <= 1 + 1e-9);
    }
    Check(row.random_win >= 0 && row.random_win <= row.random_top3 + 1e-9);
    Check(row.random_top3 <= row.races + 1e-9);
  }
  return 0;
}
