#include "readcdf/card_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "readcdf/byte_stream.h"

namespace readcdf {
namespace {

// A stream of `length` bytes cycling through the letters, so each record shows where it was cut.
std::string Stream(int length) {
  std::string bytes;
  for (int i = 0; i < length; ++i) bytes += static_cast<char>('a' + i % 26);
  return bytes;
}

std::vector<std::string> Write(const std::string& stream, int npp) {
  StringSource source(stream);
  console::RecordList card;
  WriteCardRecords(source, card, npp);
  return card.records();
}

TEST(CardWriter, CutsEachHorseIntoFourBlankFilledRecords) {
  struct Case {
    int npp;
    std::vector<int> lengths;  // data characters of records 1 to 4
  };
  for (const Case& c : {Case{1, {67, 46, 36, 40}}, Case{2, {87, 92, 72, 80}},
                        Case{3, {107, 122, 124, 120}}, Case{4, {127, 152, 176, 160}}}) {
    int block = c.lengths[0] + c.lengths[1] + c.lengths[2] + c.lengths[3];
    std::string stream = Stream(3 * block);
    std::vector<std::string> lines = Write(stream, c.npp);
    ASSERT_EQ(lines.size(), 12u) << "NPP " << c.npp;
    size_t offset = 0;
    for (int i = 0; i < 12; ++i) {
      size_t length = c.lengths[i % 4];
      EXPECT_EQ(lines[i], stream.substr(offset, length) + std::string(176 - length, ' '))
          << "NPP " << c.npp << " line " << i + 1;
      offset += length;
    }
  }
}

TEST(CardWriter, DropsTheRecordTheStreamEndsIn) {
  // NPP 2: a horse and a half, the second horse cut inside its record 3.
  std::vector<std::string> lines = Write(Stream(331 + 87 + 92 + 10), 2);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[5].substr(0, 92), Stream(331 + 87 + 92).substr(331 + 87));
}

TEST(CardWriter, EmptyStreamGivesNoRecords) {
  EXPECT_TRUE(Write("", 4).empty());
  EXPECT_EQ(Write(Stream(188), 1).size(), 3u);  // one byte short of the horse's record 4
}

TEST(CardWriter, NppOutsideTheLayoutsTakesTheNearestRow) {
  EXPECT_EQ(Write(Stream(189), 0).size(), 4u);
  std::vector<std::string> lines = Write(Stream(615), 7);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2].find(' '), std::string::npos);  // NPP 4: record 3 is all data
}

TEST(CardRecordsAsRead, ARecordIsSplitAtEachLineFeedItHolds) {
  // As the card file gives them back: each record is stored with CR LF, a line feed ends a line
  // wherever it stands, and a CR just before a line feed is dropped.
  const std::vector<std::string> records = {"plain", "a\nb", "c\r\nd", "e\r", "f\n", "\n", "g\r\r"};
  const std::vector<std::string> want = {"plain", "a", "b", "c", "d",    "e\r",
                                         "f",     "",  "",  "",  "g\r\r"};
  EXPECT_EQ(CardRecordsAsRead(records), want);
  EXPECT_TRUE(CardRecordsAsRead({}).empty());
}

}  // namespace
}  // namespace readcdf
