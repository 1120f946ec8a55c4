// The backtest of a run over an archive of cards: what each card's run leaves of it is kept as
// the card is done (card_entry.h); once every card is done the cards' past lines are read again
// for the results of their races (results_index.h), the picks scored (scoring.h), and
// DIR/backtest/ written whole: races.csv, summary.csv and index.html.
#ifndef BACKTEST_BACKTEST_H_
#define BACKTEST_BACKTEST_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backtest/card_entry.h"
#include "backtest/results_index.h"
#include "cardrun/run_card.h"
#include "cardrun/workers.h"
#include "platform/file_system.h"
#include "platform/result.h"
#include "platform/staged_folder.h"

namespace backtest {

// What makes two cards one: their races (date, track, number) with their horses (post and name,
// by name key), in whatever order their records come. Empty for a card of no horses, which is
// no other card.
std::string CardIdentity(const CardEntry& card);

class Backtest {
 public:
  // For `cards` cards run at `npp` lines per horse.
  Backtest(size_t cards, int npp);

  // The orders a card's run must be asked for (cardrun::CardSettings::orders_at).
  std::vector<int> OrdersWanted() const;

  // The `card`-th card's run, from the DRF file `path`, whose folder is `name`; from any thread,
  // each card once. A card never added is not looked up, and its lines are not read. Cards of
  // the same races (SameCard) are counted once, the first of them given; the others are named
  // among the notes.
  // `bytes`: the card's own bytes where it was read from memory (held by the caller until
  // Finish), read again in place of the file at `path`.
  void AddCard(size_t card, const std::string& name, const std::string& path,
               const cardrun::Card& read, const std::vector<cardrun::RaceResult>& races,
               std::optional<std::string_view> bytes = std::nullopt);

  struct Outcome {
    std::vector<std::string> notes;  // cards counted once, then races left out or set apart, in
                                     // card and race order
    std::vector<platform::Failure> failures;  // what could not be read or written
    size_t races = 0;                         // with a result, in races.csv
    size_t cards = 0;                         // counted, each once
    bool written = false;                     // DIR/backtest/ put in place
  };
  // Once every card is added: the results looked up, DIR/backtest/ written (put in place whole).
  // `files`: where it is written (the system's file system, or one in memory).
  // `run`: what the run's folders in DIR share, when any.
  Outcome Finish(platform::FileSystem& files, const std::string& dir, cardrun::Workers& workers,
                 platform::StagingRun* run = nullptr);

 private:
  void ReadResults(ResultsIndex& index, Outcome& outcome, cardrun::Workers& workers);
  void CountCardsOnce(Outcome& outcome);

  const int npp_;
  TextTable texts_;
  std::vector<CardEntry> entries_;
  std::vector<std::string> paths_;                      // empty for a card never added
  std::vector<std::optional<std::string_view>> bytes_;  // of a card read from memory
};

}  // namespace backtest

#endif  // BACKTEST_BACKTEST_H_
