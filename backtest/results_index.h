// The results of the races of the cards, found in the past lines of every card given: a past
// line names its race (date, track, race number) and that race's first three finishers. Each
// horse gives a race one vote, its line's three names compared by name key (name_key.h); the
// names most votes give are the result, and a tie for the most leaves the race without one. Beside
// the results, whether a horse started on a day: it did not when a line of it later than that day
// exists and none of that day. A past line dated on or after its own card's day is none of
// these: it is no line of a race run before the card.
//
// The races and horses wanted are named first; then the cards are read (from any threads, in any
// order), keeping only the lines of races wanted and of horses wanted, so that what is held grows
// with the cards' own races and horses, not with every race their lines name.
#ifndef BACKTEST_RESULTS_INDEX_H_
#define BACKTEST_RESULTS_INDEX_H_

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/result.h"

namespace readcdf {
class ByteSource;
}  // namespace readcdf

namespace backtest {

// A date as the vendor writes it (yyyymmdd, blanks around it aside) as a number; 0 when it is
// not one.
int32_t DateNumber(std::string_view text);

struct RaceKey {
  int32_t date = 0;   // yyyymmdd
  std::string track;  // the vendor's code, padding dropped
  int16_t race = 0;
  bool operator==(const RaceKey&) const = default;
};

struct RaceKeyHash {
  size_t operator()(const RaceKey& key) const;
};

struct RaceResultFound {
  enum class Kind { kNone, kFound, kTie };
  Kind kind = Kind::kNone;
  std::array<std::string, 3>
      names;  // winner, second, third as the earliest of their votes writes them
  std::array<std::string, 3> keys;  // their name keys
  int votes = 0;                    // for the names kept; for each of the tied, on a tie
};

class ResultsIndex {
 public:
  void WantRace(const RaceKey& race);
  void WantHorse(const std::string& key, int32_t date);

  // Reads the past lines of the card at `path`, the `card`-th of the cards given (the earliest
  // vote is that of the first card, then of the first line). After every Want, before ResultOf;
  // from any thread. Fails when the file cannot be opened.
  platform::Status ReadCard(size_t card, const std::string& path);
  // The same of a card's bytes held in memory (a file a browser was handed).
  void ReadCardBytes(size_t card, std::string_view bytes);

  RaceResultFound ResultOf(const RaceKey& race) const;
  bool DidNotStart(const std::string& key, int32_t date) const;

 private:
  struct Vote {
    uint32_t horse = 0;               // name key of the horse whose line it is
    std::array<uint32_t, 3> names{};  // as written
    uint64_t place = 0;               // card, then line: the earliest is the smallest
  };
  struct HorseDays {
    std::vector<int32_t> dates;   // the days wanted, sorted
    std::vector<uint8_t> on_day;  // a line of it on each of them
    int32_t latest = 0;           // its latest line's date
  };
  uint32_t Intern(const std::string& text);  // under mutex_
  // The past lines of the card's bytes from `bytes`; the reading's status once they are read.
  platform::Status ReadFrom(size_t card, readcdf::ByteSource& bytes,
                            const std::function<platform::Status()>& status);

  std::unordered_map<RaceKey, size_t, RaceKeyHash> races_;  // to their place in votes_
  std::unordered_map<std::string, HorseDays> horses_;       // by name key
  std::mutex mutex_;  // guards what follows, and horses_' values
  std::vector<std::vector<Vote>> votes_;
  std::unordered_map<std::string, uint32_t> ids_;  // texts: names as written, and name keys
  std::vector<std::string> texts_;
  std::vector<uint32_t> key_of_;  // the name key's id of each text's id
};

}  // namespace backtest

#endif  // BACKTEST_RESULTS_INDEX_H_
