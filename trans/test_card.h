// For tests: a horse's four card records, blank, with items placed at the card layout's columns,
// and the horse TRANS reads from them. Card records are the card file's (READCDF writes them,
// TRANS reads them), not DRF records: those come from readcdf/test_drf_record.h. Used by TRANS's
// unit tests (horse_record_test.cpp, translation_test.cpp).
#ifndef TRANS_TEST_CARD_H_
#define TRANS_TEST_CARD_H_

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "readcdf/card_format.h"
#include "trans/horse_record.h"

namespace trans::testing {

struct CardHorse {
  explicit CardHorse(int npp) : npp(npp) {
    records.fill(std::string(readcdf::kCardRecordWidth, ' '));
  }

  // `text` fills the item's columns exactly.
  CardHorse& Put(readcdf::CardItem item, int line, const std::string& text) {
    readcdf::CardPlace place = readcdf::PlaceOf(item, line, npp);
    EXPECT_EQ(static_cast<int>(text.size()), place.width) << static_cast<int>(item);
    records[place.record - 1].replace(place.first_column - 1, place.width, text);
    return *this;
  }

  HorseRecord Read() const {
    CardReader reader(npp);
    HorseRecord horse;
    for (int r = 1; r <= readcdf::kRecordsPerHorse; ++r) reader.Read(r, records[r - 1], horse);
    return horse;
  }

  int npp;
  std::array<std::string, readcdf::kRecordsPerHorse> records;
};

}  // namespace trans::testing

#endif  // TRANS_TEST_CARD_H_
