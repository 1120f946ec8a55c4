#include "trans/translation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "trans/test_card.h"

namespace trans {
namespace {

using readcdf::CardItem;

PastLine Qualifying() {
  PastLine line;
  line.rlgth = 6;
  line.t1 = 22.4f;
  line.t2 = 45.8f;
  line.t3 = 70.2f;
  line.comment = " 1-AB- 12-   brushed st  ";
  return line;
}

TEST(Qualifies, NeedsBothCallTimesAndFourAndAHalfFurlongs) {
  struct Case {
    float rlgth, t1, t2, t3;
    bool want;
  };
  for (const Case& c : {Case{6, 22.4f, 45.8f, 70.2f, true}, Case{990 / 220.0f, 22, 45, 52, true},
                        Case{989 / 220.0f, 22, 45, 52, false}, Case{6, 0, 45.8f, 70.2f, false},
                        Case{6, 22.4f, 0, 70.2f, false}, Case{6, 22.4f, 45.8f, 0, true}}) {
    PastLine line;
    line.rlgth = c.rlgth;
    line.t1 = c.t1;
    line.t2 = c.t2;
    line.t3 = c.t3;
    EXPECT_EQ(Qualifies(line), c.want) << c.rlgth << " " << c.t1 << " " << c.t2 << " " << c.t3;
  }
}

TEST(RaceLineOf, TakesTheHorseAndTheLine) {
  HorseRecord horse;
  horse.post_position = 4;
  horse.horse_name = "SEA HERO  ";
  PastLine line = Qualifying();
  line.l1 = 1;
  line.l2 = 2;
  line.l3 = 3;
  line.track_code = " SAR";
  line.surface = "T";
  line.track_condition = "gd";
  line.bris = 88;
  RaceLine out = RaceLineOf(horse, line);
  EXPECT_EQ(out.post, 4);
  EXPECT_EQ(out.horse, "SEA HERO  ");
  EXPECT_EQ(out.rlgth, 6.0f);
  EXPECT_EQ(out.t1, 22.4f);
  EXPECT_EQ(out.t2, 45.8f);
  EXPECT_EQ(out.t3, 70.2f);
  EXPECT_EQ(out.l1, 1.0f);
  EXPECT_EQ(out.l2, 2.0f);
  EXPECT_EQ(out.l3, 3.0f);
  EXPECT_EQ(out.comment, line.comment);
  EXPECT_EQ(out.trk, " SAR");
  EXPECT_EQ(out.s, "T");
  EXPECT_EQ(out.cd, "gd");
  EXPECT_EQ(out.bris, 88);
}

TEST(LineRecords, QualifyingLinesNotDeletedInOrderAndNoneOfAScratchedHorse) {
  HorseRecord horse;
  horse.post_position = 4;
  horse.horse_name = "SEA HERO  ";
  for (PastLine& line : horse.lines) line = Qualifying();
  horse.lines[1].t2 = 0;  // dropped
  horse.lines[2].t3 = 0;  // a missing final time is still written
  auto numbers = [&horse](int npp, const HorseEdit& edit) {
    std::vector<int> lines;
    for (const LineRecord& line : LineRecords(horse, npp, edit)) {
      EXPECT_EQ(line.record, FormatRaceLine(RaceLineOf(horse, horse.lines[line.line_number - 1])));
      lines.push_back(line.line_number);
    }
    return lines;
  };
  HorseEdit none, deleted, scratched;
  deleted.deleted[0] = true;
  deleted.deleted[3] = true;
  scratched.scratched = true;
  EXPECT_EQ(numbers(3, none), (std::vector<int>{1, 3}));
  EXPECT_EQ(numbers(4, none), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(numbers(4, deleted), (std::vector<int>{3}));
  EXPECT_EQ(numbers(4, scratched), std::vector<int>{});
  EXPECT_EQ(LineRecords(horse, 3, none)[1].record.substr(37, 6), "   .00");  // T3, columns 38-43
}

// A horse of race `race` at post `post` with one qualifying 6-furlong line, NPP 2.
testing::CardHorse Horse(const std::string& race, const std::string& post) {
  testing::CardHorse card(2);
  card.Put(CardItem::kRaceNumber, 1, race)
      .Put(CardItem::kPostPosition, 1, post)
      .Put(CardItem::kRaceDistance, 1, "  1320")
      .Put(CardItem::kSurfaceCode, 1, " D ")
      .Put(CardItem::kRaceTypeCode, 1, "A  ")
      .Put(CardItem::kAgeSexCode, 1, "3U  ")
      .Put(CardItem::kPurse, 1, "    25000")
      .Put(CardItem::kHorseName, 1, "HORSE " + race + post)
      .Put(CardItem::kDistance, 1, "   1320")
      .Put(CardItem::kTime2f, 1, "   22.40")
      .Put(CardItem::kTime4f, 1, "   45.80")
      .Put(CardItem::kFinalTime, 1, "   70.20");
  return card;
}

// The records of the horses, one after the other; `cut` records are left off the end.
NextRecord Records(const std::vector<testing::CardHorse>& horses, size_t cut = 0) {
  std::vector<std::string> all;
  for (const testing::CardHorse& horse : horses) {
    all.insert(all.end(), horse.records.begin(), horse.records.end());
  }
  all.resize(all.size() - cut);
  return [all, next = size_t{0}](std::string& record) mutable {
    if (next == all.size()) return false;
    record = all[next++];
    return true;
  };
}

std::vector<std::string> Names(HorseReader reader) {
  std::vector<std::string> names;
  HorseRecord horse;
  while (reader.Next(horse)) names.push_back(horse.horse_name);
  return names;
}

TEST(HorseReader, TakesEveryHorseOrTheHorsesOfOneRace) {
  std::vector<testing::CardHorse> card = {Horse(" 1", " 1"), Horse(" 2", " 1"), Horse(" 1", " 2"),
                                          Horse(" 3", " 1")};
  EXPECT_EQ(Names(HorseReader(Records(card), 2, std::nullopt)),
            (std::vector<std::string>{"HORSE  1 1", "HORSE  2 1", "HORSE  1 2", "HORSE  3 1"}));
  EXPECT_EQ(Names(HorseReader(Records(card), 2, 1)),
            (std::vector<std::string>{"HORSE  1 1", "HORSE  1 2"}));
  EXPECT_EQ(Names(HorseReader(Records(card), 2, 9)), std::vector<std::string>{});
  // The last horse cut off inside its records is dropped.
  EXPECT_EQ(Names(HorseReader(Records(card, 1), 2, std::nullopt)).size(), 3u);
  // A first record whose race number is not a number ends the card in single-race mode only.
  card[1].Put(CardItem::kRaceNumber, 1, "x2");
  EXPECT_EQ(Names(HorseReader(Records(card), 2, 1)), std::vector<std::string>{"HORSE  1 1"});
  EXPECT_EQ(Names(HorseReader(Records(card), 2, std::nullopt)).size(), 4u);

  HorseRecord horse;
  HorseReader reader(Records(card), 2, std::nullopt);
  ASSERT_TRUE(reader.Next(horse));
  EXPECT_EQ(horse.race_length, 6.0f);
  EXPECT_EQ(horse.lines[0].rlgth, 6.0f);  // the lines come converted
  EXPECT_EQ(horse.lines[0].t2, 45.8f);
}

TEST(TranslateCard, EachRaceFromItsFirstHorseWithTheLinesItsHorsesWrite) {
  // A horse of race 0 before any race belongs to none; race 1 comes back after race 2.
  std::vector<testing::CardHorse> card = {Horse(" 0", " 1"), Horse(" 1", " 1"), Horse(" 1", " 2"),
                                          Horse(" 2", " 1"), Horse(" 1", " 3")};
  EditOf scratch_post_2 = [](const HorseRecord& horse) {
    HorseEdit edit;
    edit.scratched = horse.post_position == 2;
    return edit;
  };
  std::vector<TranslatedRace> races = TranslateCard(Records(card), 2, std::nullopt, scratch_post_2);
  ASSERT_EQ(races.size(), 3u);
  EXPECT_EQ(races[0].horses[0].card_index, 2);
  EXPECT_EQ(races[2].horses[0].card_index, 5);
  EXPECT_EQ(races[0].race_number, 1);
  EXPECT_EQ(races[1].race_number, 2);
  EXPECT_EQ(races[2].race_number, 1);
  EXPECT_EQ(races[0].header.race_length, 6.0f);
  EXPECT_EQ(races[0].header.race_class, "D A    25000 3U ");
  ASSERT_EQ(races[0].horses.size(), 2u);
  EXPECT_TRUE(races[0].horses[1].edit.scratched);
  std::vector<std::vector<int>> written;
  std::vector<RaceLine> lines = RaceLinesOf(races[0], 2, &written);
  ASSERT_EQ(lines.size(), 1u);  // post 1's line; post 2 scratched
  EXPECT_EQ(FormatRaceLine(lines[0]).substr(0, 16), "   1  HORSE  1 1");
  EXPECT_EQ(written, (std::vector<std::vector<int>>{{1}, {}}));

  // One race: every horse of it, wherever it stands.
  races = TranslateCard(Records(card), 2, 1, nullptr);
  ASSERT_EQ(races.size(), 1u);
  EXPECT_EQ(races[0].horses.size(), 3u);
  EXPECT_EQ(races[0].horses[2].card_index, 5);  // the horses of other races are counted too
  lines = RaceLinesOf(races[0], 2);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(FormatRaceLine(lines[2]).substr(0, 16), "   3  HORSE  1 3");
}

}  // namespace
}  // namespace trans
