// The translation of a card into race files, apart from the dialogue: the horses TRANS takes from
// the card's records, where each race begins, and the records of each race file. The TRANS
// dialogue feeds it the card file and writes what it returns, horse by horse; TranslateCard does
// the same for a whole card in memory, with the scratches and deletions given beforehand, and
// hands each race on as values: its header and its lines as PACE reads them back.
#ifndef TRANS_TRANSLATION_H_
#define TRANS_TRANSLATION_H_

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "trans/horse_record.h"
#include "trans/race_file_format.h"

namespace trans {

// Reads the card's horses as TRANS takes them: four records each, with the card layouts of one
// NPP, and the lines converted. Every horse of the card, or in single-race mode only the horses of
// that race: the first record of each other horse is read for its race number, the other three
// are passed unread, and a first record whose race number is not a number ends the card. A horse
// cut off by the end of the records is dropped. For the whole card, horse k is records 4k - 3 to
// 4k, so a reader of a run of the records that begins with a horse's first reads the same horses.
class HorseReader {
 public:
  HorseReader(NextRecord next, int npp, std::optional<int16_t> single_race);

  // The next horse; false at the end of the card.
  bool Next(HorseRecord& horse);

  int npp() const { return reader_.npp(); }
  // The place of the horse last read among the card's horses (four records each), from 1.
  int card_index() const { return card_index_; }

 private:
  bool FindHorseOfRace(std::string& first_record);

  NextRecord next_;
  CardReader reader_;
  std::optional<int16_t> single_race_;
  int card_index_ = 0;
};

// Where races begin: in entire-card mode at every change of race number (the race in hand is 0
// at the start, so horses of race 0 before any other race belong to no race); in single-race mode
// at the first horse.
class RaceBoundaries {
 public:
  explicit RaceBoundaries(std::optional<int16_t> single_race)
      : single_race_(single_race.has_value()), race_in_hand_(single_race.value_or(0)) {}

  // Whether `horse` begins a race; it becomes the race in hand.
  bool BeginsRace(const HorseRecord& horse);
  // Whether a race has begun, so that a race file is open.
  bool in_race() const { return in_race_; }

 private:
  bool single_race_;
  int16_t race_in_hand_;
  bool in_race_ = false;
};

// What the user may do to a horse before its lines are written: scratch it, or delete lines.
struct HorseEdit {
  bool scratched = false;
  std::array<bool, readcdf::kMostLinesPerHorse> deleted{};  // lines 1 to 4
};

// A line reaches the race file when T1 and T2 are not 0 and RLgth is at least 4.5 furlongs.
bool Qualifies(const PastLine& line);

// The line record's values of one of the horse's lines.
RaceLine RaceLineOf(const HorseRecord& horse, const PastLine& line);

// Records 1 and 2 of the race file of the race `horse` begins.
std::vector<std::string> HeaderRecords(const HorseRecord& horse);
// Those records as PACE reads them back.
RaceFileHeader HeaderAsRead(const HorseRecord& horse);

// Whether line `line` (1 to 4) of the horse goes into the race file: it qualifies and is not
// deleted, and the horse is not scratched.
bool WritesLine(const HorseRecord& horse, const HorseEdit& edit, int line);

// The records of the lines among 1 to `npp` that the race file holds of the horse, in order.
struct LineRecord {
  int line_number;  // 1 to 4, 1 the most recent
  std::string record;
};
std::vector<LineRecord> LineRecords(const HorseRecord& horse, int npp, const HorseEdit& edit);

// A whole card at once. Each race as the dialogue writes its race file, with the horses it took,
// in card order.
struct TranslatedHorse {
  HorseRecord horse;
  int card_index = 0;  // its place among the card's horses, from 1
  HorseEdit edit;      // its scratch and deletions
};
struct TranslatedRace {
  int16_t race_number = 0;
  int npp = 0;            // the lines per horse its horses were read with
  RaceFileHeader header;  // records 1 and 2, as PACE reads them back
  std::vector<TranslatedHorse> horses;
};
using EditOf = std::function<HorseEdit(const HorseRecord& horse)>;

// The races of the card's records (four per horse): each race from its first horse, its horses
// with their edits.
std::vector<TranslatedRace> TranslateCard(const NextRecord& card, int npp,
                                          std::optional<int16_t> single_race, const EditOf& edit);
// The same from the horses a HorseReader gave, in order, each with its card index, and the
// reader's NPP.
std::vector<TranslatedRace> RacesOfHorses(std::vector<TranslatedHorse> horses, int npp,
                                          std::optional<int16_t> single_race, const EditOf& edit);

// A race's line records as PACE reads them back from its race file, at `npp` lines per horse (at
// most the race's own): each horse's written lines in card order (RaceLineAsRead). With
// `written`, the line numbers of each horse's lines, horse by horse.
std::vector<RaceLine> RaceLinesOf(const TranslatedRace& race, int npp,
                                  std::vector<std::vector<int>>* written = nullptr);

}  // namespace trans

#endif  // TRANS_TRANSLATION_H_
