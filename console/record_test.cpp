/*
 * Builds records by chained calls and compares the whole text, so gaps, overwritten characters and
 * padding are all checked. Short records stay in the inline buffer; one long record is made to
 * move to the heap.
 */
#include "console/record.h"

#include <gtest/gtest.h>

namespace console {
namespace {

TEST(Record, TabulatesToAColumnAndOverwritesWhatStandsThere) {
  Record record;
  record.At(3, "AB").At(7, "X");
  EXPECT_EQ(record.str(), "  AB  X");
  record.At(4, "ZZ");
  EXPECT_EQ(record.str(), "  AZZ X");
  EXPECT_EQ(Record().Int(5, 3).Real(0.5f, 4, 2).Text("AB", 3).Blanks(1).Add("|").str(),
            "  5 .50AB  |");
  EXPECT_EQ(Record().Add("AB").PadTo(5).PadTo(3).str(), "AB   ");
}

TEST(Record, ALongRecordKeepsEveryColumnAndIsHandedOverWhole) {
  Record record;
  // Ending at column 252 exceeds the inline 192, so the record grows; the later "A" must land in
  // the moved text, and 20 blanks make 272.
  record.Blanks(1).At(250, "END").At(2, "A").Blanks(20);
  std::string want(272, ' ');
  want[1] = 'A';
  want.replace(249, 3, "END");
  EXPECT_EQ(record.Take(), want);
  EXPECT_EQ(record.size(), 0);
}

TEST(Record, AtColumnPutsTheTextInItsRecordColumn) {
  // Column 1 holds the carriage-control blank; a text at column 20 has 18 blanks after it.
  EXPECT_EQ(AtColumn(20, " Hi"), std::string(19, ' ') + " Hi");
  EXPECT_EQ(AtColumn(2, "X"), " X");
}

}  // namespace
}  // namespace console
