// What the backtest keeps of a card once its run is done and its results let go: for each race
// its date, track, number, distance and surface, its horses (name, program number, post, morning
// line, power rating), and its averages order at 1 to 4 lines per horse. Small: the texts of a
// card share one string.
#ifndef BACKTEST_CARD_ENTRY_H_
#define BACKTEST_CARD_ENTRY_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cardrun/run_card.h"

namespace backtest {

inline constexpr int kMostNpp = 4;  // the summary's NPP 1 to 4

struct EntryHorse {
  uint32_t text_at = 0;  // in CardEntry::texts: its name, then its program number
  uint16_t name_size = 0;
  uint16_t program_size = 0;
  int16_t post = 0;
  std::optional<float> morning_line, power;
};

struct RaceEntry {
  int16_t race = 0;
  int32_t date = 0;                           // yyyymmdd; 0 when not a date
  std::string track;                          // the vendor's code, padding dropped
  std::optional<long long> yards;             // today's distance, "about" as its absolute value
  std::string surface;                        // the vendor's code
  std::string page;                           // the race page's name in the card's folder
  uint32_t first_horse = 0, horse_count = 0;  // in CardEntry::horses
  // The posts of the horses with lines in the averages order at NPP 1 to 4, one after another:
  // those at NPP n are posts[order_at[n - 1]] to posts[order_at[n]].
  std::vector<int16_t> posts;
  std::array<uint16_t, kMostNpp + 1> order_at{};
};

struct CardEntry {
  std::string name;  // the card's folder
  std::vector<RaceEntry> races;
  std::vector<EntryHorse> horses;
  std::string texts;

  std::string_view Name(const EntryHorse& horse) const {
    return std::string_view(texts).substr(horse.text_at, horse.name_size);
  }
  std::string_view Program(const EntryHorse& horse) const {
    return std::string_view(texts).substr(horse.text_at + horse.name_size, horse.program_size);
  }
  const EntryHorse* begin(const RaceEntry& race) const { return horses.data() + race.first_horse; }
  const EntryHorse* end(const RaceEntry& race) const {
    return horses.data() + race.first_horse + race.horse_count;
  }
};

// The orders at other NPPs that a run must be asked for (cardrun::CardRequest::orders_at) so that
// EntryOf has every NPP of 1 to 4: all but the run's own.
std::vector<int> OrdersWanted(int npp);

// The card's entry from its run at `npp` lines per horse, asked for OrdersWanted(npp).
CardEntry EntryOf(const std::string& name, const cardrun::CardResult& card, int npp);

// The posts in the averages order at NPP `npp` (1 to 4).
std::vector<int16_t> OrderAt(const RaceEntry& race, int npp);

}  // namespace backtest

#endif  // BACKTEST_CARD_ENTRY_H_
