/*
 * Checks which columns CardReader takes from each card item and how far the damage of a faulty
 * field reaches. The card tests put text into items by name and line through CardHorse, read it
 * back as a HorseRecord and compare the fields, so they depend on the widths of the items but not
 * on their places. In the two column tests, a small x fills columns the reader must skip; taking
 * one by mistake would spoil the text or make the number unreadable.
 */
#include "trans/horse_record.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "trans/test_card.h"

namespace trans {
namespace {

using readcdf::CardItem;

using Card = testing::CardHorse;

TEST(CardReader, TakesTheColumnsOfEachRaceField) {
  Card card(2);
  card.Put(CardItem::kRaceNumber, 1, " 3");
  card.Put(CardItem::kPostPosition, 1, "12");
  // The item is 6 columns wide and the last 5 are just enough for the minus sign and four digits.
  card.Put(CardItem::kRaceDistance, 1, " -1760");
  card.Put(CardItem::kSurfaceCode, 1, "xDx");
  card.Put(CardItem::kRaceTypeCode, 1, "C x");
  card.Put(CardItem::kAgeSexCode, 1, "3UFx");
  card.Put(CardItem::kPurse, 1, "x   25000");
  card.Put(CardItem::kClaimingPrice, 1, "x  12500");
  card.Put(CardItem::kHorseName, 1, "SEA HERO X");
  HorseRecord horse = card.Read();
  EXPECT_EQ(horse.race_number, 3);
  EXPECT_EQ(horse.post_position, 12);
  EXPECT_EQ(horse.race_distance, -1760);
  EXPECT_EQ(horse.surface_code, "D");
  EXPECT_EQ(horse.race_type_code, "C ");
  EXPECT_EQ(horse.age_sex_code, "3UF");
  EXPECT_EQ(horse.purse, "   25000");
  EXPECT_EQ(horse.claiming_price, "  12500");
  EXPECT_EQ(horse.horse_name, "SEA HERO X");
  // An "about" distance keeps its sign on the card; the race length is its magnitude.
  EXPECT_EQ(RaceLengthOf(horse.race_distance), 8.0f);
  // Claiming form: surface, blank, type, claiming price, two blanks, age and sex.
  EXPECT_EQ(RaceClassText(horse), "D C   12500  3UF");
  // Only the type changes, yet the text switches from the claiming price to the purse, with one
  // blank instead of two before the age and sex code.
  horse.race_type_code = "A ";
  EXPECT_EQ(RaceClassText(horse), "D A    25000 3UF");
}

// The same values must come back under both layouts, although the places of the items move with
// NPP.
TEST(CardReader, TakesTheColumnsOfEachLineField) {
  // Line 2 of four: its comment words stand in record 2 and line 4's in record 3.
  for (int npp : {2, 4}) {
    Card card(npp);
    int line = 2;
    card.Put(CardItem::kCommentNumber, line, "x  123");
    card.Put(CardItem::kTrackCode, line, " SAR");
    card.Put(CardItem::kTrackCondition, line, "gd");
    card.Put(CardItem::kDistance, line, "xx 1320");
    card.Put(CardItem::kSurface, line, "T");
    card.Put(CardItem::kRemark, line, std::string(20, ' ') + "drew clear");
    card.Put(CardItem::kCommentWords, line, "xxxx  brushed st");
    card.Put(CardItem::kCommentCode, line, "xAB");
    // Without a point the last two digits are decimals, so 150 is 1.5 and the lone 3 further down
    // is 0.03; the 2.25 between them keeps its own point.
    card.Put(CardItem::kBeatenLengths1, line, "xx  150");
    card.Put(CardItem::kBeatenLengths2, line, "xx 2.25");
    card.Put(CardItem::kBeatenLengths3, line, "xx    3");
    card.Put(CardItem::kBrisRating, line, "  88");
    card.Put(CardItem::kTime2f, line, "xx 22.40");
    card.Put(CardItem::kTime4f, line, "xx 45.80");
    // Fractional times have no implied decimals, so this reads as 1102, while the final time 7020
    // below reads as 70.2.
    card.Put(CardItem::kTime6f, line, "xx  1102");
    card.Put(CardItem::kTime8f, line, "xx 97.10");
    card.Put(CardItem::kTime10f, line, "xx123.50");
    card.Put(CardItem::kFinalTime, line, "x   7020");
    HorseRecord horse = card.Read();
    const PastLine& l = horse.lines[1];
    EXPECT_EQ(l.comment_number, 123) << npp;
    EXPECT_EQ(l.track_code, " SAR");
    EXPECT_EQ(l.track_condition, "gd");
    EXPECT_EQ(l.distance, 1320);
    EXPECT_EQ(l.surface, "T");
    EXPECT_EQ(l.remark, std::string(20, ' ') + "drew clear");
    EXPECT_EQ(l.comment_words, "  brushed st");
    EXPECT_EQ(l.comment_code, "AB");
    EXPECT_EQ(l.l1, 1.5f);
    EXPECT_EQ(l.l2, 2.25f);
    EXPECT_EQ(l.l3, 0.03f);
    EXPECT_EQ(l.bris, 88);
    EXPECT_EQ(l.fractional_times, (std::array<float, 5>{22.4f, 45.8f, 1102.0f, 97.1f, 123.5f}));
    EXPECT_EQ(l.final_time, 70.2f);
    EXPECT_EQ(horse.lines[0].distance, 0);  // line 1 left blank
  }
}

// The first lengths come before the faulty field and survive. The third lengths, the rating and
// the 2-furlong time are well formed but follow it in record 3, so they stay 0; the 4-furlong time
// in record 4 is read again.
TEST(CardReader, NotANumberClearsTheRestOfItsRecordOnly) {
  Card card(1);
  card.Put(CardItem::kBeatenLengths1, 1, "    1.5");
  card.Put(CardItem::kBeatenLengths2, 1, "    x.5");
  card.Put(CardItem::kBeatenLengths3, 1, "    2.5");
  card.Put(CardItem::kBrisRating, 1, "  90");
  card.Put(CardItem::kTime2f, 1, "   22.40");  // record 3, after the faulty field
  card.Put(CardItem::kTime4f, 1, "   45.80");  // record 4
  HorseRecord horse = card.Read();
  const PastLine& l = horse.lines[0];
  EXPECT_EQ(l.l1, 1.5f);
  EXPECT_EQ(l.l2, 0.0f);
  EXPECT_EQ(l.l3, 0.0f);
  EXPECT_EQ(l.bris, 0);
  EXPECT_EQ(l.fractional_times[0], 0.0f);
  EXPECT_EQ(l.fractional_times[1], 45.8f);
}

TEST(CardReader, RaceNumberOfAFirstRecord) {
  CardReader reader(3);
  // Only the first two columns belong to the race number, so the 1 after them must not turn the 7
  // into another number.
  EXPECT_EQ(reader.RaceNumber(" 7 1"), 7);
  // Blanks are a valid number, 0; only a character that cannot be part of one gives nullopt.
  EXPECT_EQ(reader.RaceNumber("  "), 0);
  EXPECT_EQ(reader.RaceNumber("x7"), std::nullopt);
}

}  // namespace
}  // namespace trans
