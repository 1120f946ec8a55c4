/*
 * Checks the layout of a horse's block against columns and lengths written out in full. One test
 * walks the entries of each item along the table's spans for NPP 1 to 4 and compares each step
 * with PlaceOf. The other holds RecordLengths and HorseBlockLength to fixed numbers, also for NPP
 * outside 1 to 4. A change of the layout therefore has to be made here as well, in the table and
 * in those numbers.
 */
#include "readcdf/card_format.h"

#include <gtest/gtest.h>

#include <vector>

namespace readcdf {
namespace {

// Where a group of entries stands: a record and its columns, first to last.
struct Span {
  // Both columns count from 1 and belong to the span, so {1, 3, 4} is two columns wide.
  int record, first, last;
};
struct Row {
  CardItem item;
  int width;                   // of each entry (the comment number's line 1 has 5)
  std::vector<Span> spans[4];  // NPP 1 to 4; a second span holds the entries that
                               // continue in the next record
};

// The columns of every item of the card layout, one cell per NPP.
const std::vector<Row>& ColumnTable() {
  using C = CardItem;
  // Race items keep the same columns for each NPP, while a per-line item grows with NPP and pushes
  // what follows it in its record. With NPP 2 the comment number widens from 49-53 to 49-59, so
  // the track code starts at 60 instead of 54.
  static const std::vector<Row> table = {
      {C::kRaceNumber, 2, {{{1, 1, 2}}, {{1, 1, 2}}, {{1, 1, 2}}, {{1, 1, 2}}}},
      {C::kPostPosition, 2, {{{1, 3, 4}}, {{1, 3, 4}}, {{1, 3, 4}}, {{1, 3, 4}}}},
      {C::kRaceDistance, 6, {{{1, 5, 10}}, {{1, 5, 10}}, {{1, 5, 10}}, {{1, 5, 10}}}},
      {C::kSurfaceCode, 3, {{{1, 11, 13}}, {{1, 11, 13}}, {{1, 11, 13}}, {{1, 11, 13}}}},
      {C::kRaceTypeCode, 3, {{{1, 14, 16}}, {{1, 14, 16}}, {{1, 14, 16}}, {{1, 14, 16}}}},
      {C::kAgeSexCode, 4, {{{1, 17, 20}}, {{1, 17, 20}}, {{1, 17, 20}}, {{1, 17, 20}}}},
      {C::kPurse, 9, {{{1, 21, 29}}, {{1, 21, 29}}, {{1, 21, 29}}, {{1, 21, 29}}}},
      {C::kClaimingPrice, 8, {{{1, 30, 37}}, {{1, 30, 37}}, {{1, 30, 37}}, {{1, 30, 37}}}},
      {C::kBlank, 1, {{{1, 38, 38}}, {{1, 38, 38}}, {{1, 38, 38}}, {{1, 38, 38}}}},
      {C::kHorseName, 10, {{{1, 39, 48}}, {{1, 39, 48}}, {{1, 39, 48}}, {{1, 39, 48}}}},
      {C::kCommentNumber, 6, {{{1, 49, 53}}, {{1, 49, 59}}, {{1, 49, 65}}, {{1, 49, 71}}}},
      {C::kTrackCode, 4, {{{1, 54, 57}}, {{1, 60, 67}}, {{1, 66, 77}}, {{1, 72, 87}}}},
      {C::kTrackCondition, 2, {{{1, 58, 59}}, {{1, 68, 71}}, {{1, 78, 83}}, {{1, 88, 95}}}},
      {C::kDistance, 7, {{{1, 60, 66}}, {{1, 72, 85}}, {{1, 84, 104}}, {{1, 96, 123}}}},
      {C::kSurface, 1, {{{1, 67, 67}}, {{1, 86, 87}}, {{1, 105, 107}}, {{1, 124, 127}}}},
      {C::kRemark, 30, {{{2, 1, 30}}, {{2, 1, 60}}, {{2, 1, 90}}, {{2, 1, 120}}}},
      {C::kCommentWords,
       16,
       {{{2, 31, 46}}, {{2, 61, 92}}, {{2, 91, 122}, {3, 1, 16}}, {{2, 121, 152}, {3, 1, 32}}}},
      {C::kCommentCode, 3, {{{3, 1, 3}}, {{3, 1, 6}}, {{3, 17, 25}}, {{3, 33, 44}}}},
      {C::kBeatenLengths1, 7, {{{3, 4, 10}}, {{3, 7, 20}}, {{3, 26, 46}}, {{3, 45, 72}}}},
      {C::kBeatenLengths2, 7, {{{3, 11, 17}}, {{3, 21, 34}}, {{3, 47, 67}}, {{3, 73, 100}}}},
      {C::kBeatenLengths3, 7, {{{3, 18, 24}}, {{3, 35, 48}}, {{3, 68, 88}}, {{3, 101, 128}}}},
      {C::kBrisRating, 4, {{{3, 25, 28}}, {{3, 49, 56}}, {{3, 89, 100}}, {{3, 129, 144}}}},
      {C::kTime2f, 8, {{{3, 29, 36}}, {{3, 57, 72}}, {{3, 101, 124}}, {{3, 145, 176}}}},
      {C::kTime4f, 8, {{{4, 1, 8}}, {{4, 1, 16}}, {{4, 1, 24}}, {{4, 1, 32}}}},
      {C::kTime6f, 8, {{{4, 9, 16}}, {{4, 17, 32}}, {{4, 25, 48}}, {{4, 33, 64}}}},
      {C::kTime8f, 8, {{{4, 17, 24}}, {{4, 33, 48}}, {{4, 49, 72}}, {{4, 65, 96}}}},
      {C::kTime10f, 8, {{{4, 25, 32}}, {{4, 49, 64}}, {{4, 73, 96}}, {{4, 97, 128}}}},
      {C::kFinalTime, 8, {{{4, 33, 40}}, {{4, 65, 80}}, {{4, 97, 120}}, {{4, 129, 160}}}},
  };
  return table;
}

TEST(CardFormat, EveryItemStandsInTheColumnsOfTheLayoutTable) {
  // An item added to CardItem without a row here stops the test, since the loop below sees only
  // the items that have one.
  ASSERT_EQ(static_cast<int>(ColumnTable().size()), kCardItemCount);
  for (const Row& row : ColumnTable()) {
    int item_number = static_cast<int>(row.item);
    for (int npp = 1; npp <= 4; ++npp) {
      const std::vector<Span>& spans = row.spans[npp - 1];
      int entries = IsPerLine(row.item) ? npp : 1;
      size_t span = 0;
      int column = spans[0].first;
      for (int line = 1; line <= entries; ++line) {
        if (column > spans[span].last) {
          ASSERT_LT(span + 1, spans.size()) << "item " << item_number << " NPP " << npp;
          column = spans[++span].first;
        }
        int width = row.item == CardItem::kCommentNumber && line == 1 ? 5 : row.width;
        CardPlace place = PlaceOf(row.item, line, npp);
        EXPECT_EQ(place.record, spans[span].record)
            << "item " << item_number << " NPP " << npp << " line " << line;
        EXPECT_EQ(place.first_column, column)
            << "item " << item_number << " NPP " << npp << " line " << line;
        EXPECT_EQ(place.width, width) << "item " << item_number << " NPP " << npp;
        column += width;
      }
      // With the next check this shows that the entries fill the group exactly: no span is left
      // over, and the last entry ends on the last column.
      EXPECT_EQ(span + 1, spans.size()) << "item " << item_number << " NPP " << npp;
      EXPECT_EQ(column, spans[span].last + 1) << "item " << item_number << " NPP " << npp;
    }
  }
}

TEST(CardFormat, RecordLengthsAndBlockLengthFollowNpp) {
  struct Case {
    int npp;
    std::array<int, 4> lengths;
    int block;
  };
  // Each block is the sum of its four lengths, as 67 + 46 + 36 + 40 = 189 for NPP 1. The last
  // three cases hold the limits: 0 and -3 give the numbers of NPP 1, and 5 gives those of NPP 4.
  for (const Case& c : {Case{1, {67, 46, 36, 40}, 189}, Case{2, {87, 92, 72, 80}, 331},
                        Case{3, {107, 122, 124, 120}, 473}, Case{4, {127, 152, 176, 160}, 615},
                        Case{0, {67, 46, 36, 40}, 189}, Case{-3, {67, 46, 36, 40}, 189},
                        Case{5, {127, 152, 176, 160}, 615}}) {
    EXPECT_EQ(RecordLengths(c.npp), c.lengths) << "NPP " << c.npp;
    EXPECT_EQ(HorseBlockLength(c.npp), c.block) << "NPP " << c.npp;
  }
}

}  // namespace
}  // namespace readcdf
