// What the backtest keeps of a card once its run is done and its results let go: for each race
// its date, track, number, distance and surface, its horses (name, program number, post, morning
// line, power rating), and its averages and peak-line orders at 1 to 4 lines per horse. Small, as
// an archive's cards are all held to the end: every text is said once among all the cards (a
// TextTable), and a card's horses and posts are one array each.
#ifndef BACKTEST_CARD_ENTRY_H_
#define BACKTEST_CARD_ENTRY_H_

#include <cmath>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cardrun/run_card.h"

namespace backtest {

inline constexpr int kMostNpp = 4;  // the summary's NPP 1 to 4

// Texts kept once each, by number: horses' names, program numbers, tracks and the like recur
// from card to card. Keep may be called from any thread; Text once every Keep is done.
class TextTable {
 public:
  uint32_t Keep(std::string_view text);
  std::string_view Text(uint32_t number) const { return texts_[number]; }

 private:
  std::mutex mutex_;
  std::unordered_map<std::string_view, uint32_t> numbers_;  // into texts_
  std::deque<std::string> texts_;                           // which stay where they are
};

using TextAt = uint32_t;  // a text of the TextTable

struct EntryHorse {
  TextAt name, program;
  int16_t post = 0;
  float morning_line = NAN, power = NAN;  // NaN when not a number
};

struct RaceEntry {
  int16_t race = 0;
  int32_t date = 0;    // yyyymmdd; 0 when not a date
  int32_t yards = -1;  // today's distance, "about" as its absolute value; -1 when not a number
  TextAt track;        // the vendor's code, padding dropped
  TextAt surface;      // the vendor's code
  TextAt page;         // the race page's name in the card's folder
  uint32_t first_horse = 0, horse_count = 0;  // in CardEntry::horses
  // The posts of the horses with lines in the averages order at NPP 1 to 4, in CardEntry::posts:
  // those at NPP n from posts_at + order_at[n - 1] to posts_at + order_at[n]; then in the
  // peak-line order, from posts_at + peak_at[n - 1] to posts_at + peak_at[n] (peak_at[0] is
  // order_at[4]).
  uint32_t posts_at = 0;
  uint16_t order_at[kMostNpp + 1] = {};
  uint16_t peak_at[kMostNpp + 1] = {};

  std::optional<long long> Yards() const {
    return yards < 0 ? std::nullopt : std::optional<long long>(yards);
  }
};

struct CardEntry {
  std::string name;  // the card's folder
  std::vector<RaceEntry> races;
  std::vector<EntryHorse> horses;
  std::vector<uint8_t> posts;  // a post has two digits
  const TextTable* texts = nullptr;

  std::string_view Text(TextAt text) const { return texts->Text(text); }
  std::string_view Name(const EntryHorse& horse) const { return Text(horse.name); }
  std::string_view Program(const EntryHorse& horse) const { return Text(horse.program); }
  const EntryHorse* begin(const RaceEntry& race) const { return horses.data() + race.first_horse; }
  const EntryHorse* end(const RaceEntry& race) const {
    return horses.data() + race.first_horse + race.horse_count;
  }
};

// The orders at other NPPs that a run must be asked for (cardrun::CardSettings::orders_at) so that
// EntryOf has every NPP of 1 to 4: all but the run's own.
std::vector<int> OrdersWanted(int npp);

// The card's entry from its run at `npp` lines per horse, asked for OrdersWanted(npp), its texts
// kept in `texts`.
CardEntry EntryOf(const std::string& name, const cardrun::Card& card,
                  const std::vector<cardrun::RaceResult>& races, int npp, TextTable& texts);

// The posts in the averages order at NPP `npp` (1 to 4).
std::vector<int16_t> OrderAt(const CardEntry& card, const RaceEntry& race, int npp);

// The posts in the peak-line order at NPP `npp` (1 to 4).
std::vector<int16_t> PeakOrderAt(const CardEntry& card, const RaceEntry& race, int npp);

}  // namespace backtest

#endif  // BACKTEST_CARD_ENTRY_H_
