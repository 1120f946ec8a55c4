// How the picks did: for each race of the cards whose result was found, its starters and where
// the pick (the first starter of the averages order, at each NPP), the peak-line pick (the first
// starter of the peak-line order, likewise), the favourite (the lowest morning line) and the
// power rating's top horse finished; then the rates of each group of races.
#ifndef BACKTEST_SCORING_H_
#define BACKTEST_SCORING_H_

#include <array>
#include <string>
#include <vector>

#include "backtest/card_entry.h"
#include "backtest/results_index.h"

namespace backtest {

struct RaceOutcome {
  const CardEntry* card = nullptr;
  const RaceEntry* race = nullptr;
  RaceResultFound result;
  int starters = 0;
  std::array<const EntryHorse*, kMostNpp> pick{};  // at NPP 1 to 4; none when no horse qualifies
  std::array<int, kMostNpp> pick_place{};          // 1, 2 or 3; 0 when not among the three
  // The first starter of the peak-line order, at NPP 1 to 4, and where it finished, likewise.
  std::array<const EntryHorse*, kMostNpp> peak{};
  std::array<int, kMostNpp> peak_place{};
  int favourite_place = 0, power_place = 0;
};

struct Scored {
  std::vector<RaceOutcome> races;      // with a result, not set apart: cards and races in order
  std::vector<RaceOutcome> set_apart;  // their winner is none of the race's horses
  std::vector<RaceOutcome> ties;       // the lines disagree, as many for each result
  size_t cards = 0;                    // read, each once
};

Scored Score(const std::vector<CardEntry>& cards, const ResultsIndex& index);

// The races and horses whose results and starts Score looks up.
void WantWhatCardsNeed(const std::vector<CardEntry>& cards, ResultsIndex& index);

struct Hits {
  int win = 0, top3 = 0;
};

struct SummaryRow {
  std::string group;  // all, dirt, turf, sprint, route
  int npp = 0;
  int races = 0;
  Hits pick, favourite, power, peak;
  // A pick drawn at random: the sums over the races of its chances (1 / starters; 3 / starters,
  // at most 1), which divided by `races` are its rates.
  double random_win = 0, random_top3 = 0;
};

// The rows of group all at NPP 1 to 4, then dirt, turf, sprint (up to 7 furlongs) and route at
// `npp`.
std::vector<SummaryRow> Summarize(const Scored& scored, int npp);

// A place as the files show it: "1", "2" or "3"; "" for none.
std::string PlaceText(int place);

// 100 x hits / races, rounded half away from zero to one decimal ("66.7"); "" when races is 0.
std::string RateText(int hits, int races);

// Wilson's 95 % interval of a rate of `hits` in `races`, as fractions of 1.
struct Interval {
  double low = 0, high = 0;
};
Interval WilsonInterval(int hits, int races);

}  // namespace backtest

#endif  // BACKTEST_SCORING_H_
