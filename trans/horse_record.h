// The horse record: TRANS's working record of one horse, filled from the horse's four card
// records and completed by the line conversion. Clearing (a default-constructed record) sets every
// number to 0 and every text to blanks of its width.
//
// CardReader reads the card records with the card layout for one NPP, taking from each card item
// the columns that the record's field holds (the last 5 columns of a distance, the middle column
// of the surface code, ...). The fields of one record are read in column order under the
// formatted-read rule: a field that is not a number, and every later field of that record, keep
// their cleared values.
#ifndef TRANS_HORSE_RECORD_H_
#define TRANS_HORSE_RECORD_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "readcdf/card_format.h"

namespace trans {

constexpr int kCommentWidth = 25;

// One past performance line: card values, then what the line conversion and the % Early preview
// compute from them.
struct PastLine {
  int16_t comment_number = 0;
  std::string track_code = std::string(4, ' ');
  std::string track_condition = std::string(2, ' ');
  int16_t distance = 0;  // yards
  std::string surface = std::string(1, ' ');
  std::string remark = std::string(30, ' ');
  std::string comment_words = std::string(12, ' ');
  std::string comment_code = std::string(2, ' ');
  float l1 = 0, l2 = 0, l3 = 0;  // lengths behind at the first call, the second call, the finish
  int16_t bris = 0;
  std::array<float, 5> fractional_times{};  // at 2, 4, 6, 8 and 10 furlongs
  float final_time = 0;

  float rlgth = 0;  // furlongs
  std::string comment = std::string(kCommentWidth, ' ');
  float t1 = 0, t2 = 0, t3 = 0;  // the race's times at the first call, the second call, the finish
  float percent_early = 0;
};

struct HorseRecord {
  int16_t race_number = 0;
  int16_t post_position = 0;
  int16_t race_distance = 0;  // yards; negative for an "about" distance
  float race_length = 0;      // furlongs
  std::string surface_code = std::string(1, ' ');
  std::string race_type_code = std::string(2, ' ');
  std::string age_sex_code = std::string(3, ' ');
  std::string purse = std::string(8, ' ');
  std::string claiming_price = std::string(7, ' ');
  std::string horse_name = std::string(10, ' ');
  std::array<PastLine, readcdf::kMostLinesPerHorse> lines;
};

// Today's race length in furlongs: |race distance| / 220.
float RaceLengthOf(int16_t race_distance);

// The 16-character race class text of the horse's race (TRANS shows it as the race conditions).
// Claiming form, when the race type code is "C" and a blank: surface code, blank, race type code,
// claiming price, two blanks, age and sex code; otherwise surface code, blank, race type code,
// purse, blank, age and sex code.
std::string RaceClassText(const HorseRecord& horse);

class CardReader {
 public:
  // The layouts of `npp` lines (below 1 as 1, above 4 as 4).
  explicit CardReader(int npp);

  int npp() const { return npp_; }

  // Fills the fields that card record `record_number` (1 to 4) holds.
  void Read(int record_number, std::string_view record, HorseRecord& horse) const;

  // The race number in a horse's first record; nullopt when it is not a number.
  std::optional<int16_t> RaceNumber(std::string_view first_record) const;

 private:
  struct Field {
    readcdf::CardItem item;
    int line;
    int first_column;  // the columns taken from the item
    int width;
  };

  int npp_;
  std::array<std::vector<Field>, readcdf::kRecordsPerHorse> fields_;
};

}  // namespace trans

#endif  // TRANS_HORSE_RECORD_H_
