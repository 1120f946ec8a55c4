// pacecard --backtest on the archive the build makes (make_sample_card --test-cards: ARC0110,
// RVB0124, LKS0207; its plan, race by race, in tools/make_sample_card.cpp, EarlierRaces): the
// averages order the plan rests on, read from the earlier card's reports, and its peak-line
// order, read from horses.csv; races.csv and summary.csv against the results, picks (of both
// orders) and rates worked out by hand from the plan, at the
// default NPP and at -n 2, and their columns as docs/formats.md lists them; the messages of the
// tie and of the race set apart; the card folders the same without --backtest; a card named
// BACKTEST refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/expected_messages.h"
#include "tests/program_run.h"

namespace tests {
namespace {

namespace fs = std::filesystem;

const std::string kPaceDat = std::string(SOURCE_DIR) + "/pace/PACE.DAT";
const std::vector<std::string> kArchive = {"ARC0110.DRF", "RVB0124.DRF", "LKS0207.DRF"};

// A new scratch directory holding the archive's cards and PACE.DAT.
std::string ArchiveDirectory(const std::string& test) {
  const std::string dir = NewScratchDirectory(test);
  for (const std::string& card : kArchive) {
    WriteBytes(dir + "/" + card, ReadBytes(std::string(TEST_CARDS_DIR) + "/" + card));
  }
  WriteBytes(dir + "/PACE.DAT", ReadBytes(kPaceDat));
  return dir;
}

std::vector<std::string> Arguments(std::vector<std::string> options) {
  options.insert(options.end(), kArchive.begin(), kArchive.end());
  return options;
}

// The posts of a report's averages table, in its order (a table line: the post in columns 3
// and 4, the count of lines in 8 and 9).
std::vector<int> AveragesOrder(const std::string& report) {
  std::vector<int> posts;
  size_t at = report.find("AVERAGES FOLLOW");
  if (at == std::string::npos) return posts;
  at = report.find(" Post Races", at);
  if (at == std::string::npos) return posts;
  at = report.find('\n', at);
  while (at != std::string::npos && at + 1 < report.size()) {
    const size_t end = report.find('\n', at + 1);
    const std::string line = report.substr(at + 1, end - at - 1);
    if (line.size() < 10 || line.substr(0, 2) != "  " || line[3] == ' ') break;
    posts.push_back(std::stoi(line.substr(2, 2)));
    at = end;
  }
  return posts;
}

// The plan's averages order of ARC0110: the posts by the mean speed of their first NPP lines.
// Every horse's lines keep one speed but in race 2, where BLUE HERON (post 1) has 1040 then 960,
// STORM PETREL (post 2) 1020, 1020 then 980 and LAMPLIGHTER (post 3) 1010: their means over 1,
// 2, 3, 4 lines are 1040, 1000, 986.7, 980; 1020, 1020, 1006.7, 1000; 1010; with MOSS AGATE
// (post 4) 990 and WIND CHIME (post 5) 975.
std::vector<int> PlannedOrder(int npp, int race) {
  switch (race) {
    case 1:
      return {3, 4, 1, 2, 5};  // 1030, 1000, 985, 970, 955
    case 2:
      return npp == 1   ? std::vector<int>{1, 2, 3, 4, 5}
             : npp == 2 ? std::vector<int>{2, 3, 1, 4, 5}
                        : std::vector<int>{3, 2, 4, 1, 5};
    case 3:
      return {2, 3, 4, 1, 5};  // 1045, 1015, 995, 975, 960
    case 4:
      return {1, 2, 3, 4, 5};  // 1010, 1000, 990, 980, 965
    case 5:
      return {2, 3, 1, 4, 5};  // 1035, 1005, 990, 970, 950
    case 6:
      return {1, 2, 3, 4};  // 1000, 990, 980, 970
    case 7:
      return {2, 4, 1, 3, 5};  // 1040, 1015, 1000, 985, 965
    case 8:
      // QUICK SILVER (post 1) 1000, 1025, 1016.7, 1012.5; STEADY HAND (2) 1020; LATE BLOOM (3)
      // 990; OLD GLORY (4) 980, 980, 980, 1000; FOG BANK (5) 970.
      return npp == 1   ? std::vector<int>{2, 1, 3, 4, 5}
             : npp == 2 ? std::vector<int>{1, 2, 3, 4, 5}
             : npp == 3 ? std::vector<int>{2, 1, 3, 4, 5}
                        : std::vector<int>{2, 1, 4, 3, 5};
    default:
      // Race 9: FLASH POINT (post 1) 1060, 1000, 980, 970; IRON WILL (2) 1010; GOOD HOPE (3)
      // 995; SLOW BURN (4) 985.
      return npp == 1   ? std::vector<int>{1, 2, 3, 4}
             : npp == 2 ? std::vector<int>{2, 1, 3, 4}
                        : std::vector<int>{2, 3, 4, 1};
  }
}

// The plan's peak-line order of ARC0110: the posts by the best speed of their first NPP lines.
// It is the averages order where every line of a horse keeps one speed; in race 2 BLUE HERON's
// 1040 stands first at every NPP, then STORM PETREL's 1020 and LAMPLIGHTER's 1010; in race 8
// QUICK SILVER's 1050 (its second line) from NPP 2, and OLD GLORY's 1060 (its fourth) at NPP 4;
// in race 9 FLASH POINT's 1060 at every NPP.
std::vector<int> PlannedPeakOrder(int npp, int race) {
  switch (race) {
    case 2:
      return {1, 2, 3, 4, 5};
    case 8:
      return npp == 1   ? std::vector<int>{2, 1, 3, 4, 5}
             : npp <= 3 ? std::vector<int>{1, 2, 3, 4, 5}
                        : std::vector<int>{4, 1, 2, 3, 5};
    case 9:
      return {1, 2, 3, 4};
    default:
      return PlannedOrder(npp, race);
  }
}

// The posts of race `race` of horses.csv in peak-line order (by peak_rank, its last column, then
// post), the horses without a rank left out.
std::vector<int> PeakOrderOfCsv(const std::string& csv, int race) {
  std::vector<std::pair<int, int>> ranked;  // rank, post
  size_t at = csv.find('\n');
  while (at != std::string::npos && at + 1 < csv.size()) {
    const size_t end = csv.find('\n', at + 1);
    const std::string row = csv.substr(at + 1, end - at - 1);
    at = end;
    std::vector<std::string> cells;
    for (size_t from = 0;;) {
      const size_t comma = row.find(',', from);
      cells.push_back(row.substr(from, comma - from));
      if (comma == std::string::npos) break;
      from = comma + 1;
    }
    if (cells.size() < 3 || cells[1] != std::to_string(race) || cells.back().empty()) continue;
    ranked.emplace_back(std::stoi(cells.back()), std::stoi(cells[2]));
  }
  std::sort(ranked.begin(), ranked.end());
  std::vector<int> posts;
  for (const auto& [rank, post] : ranked) posts.push_back(post);
  return posts;
}

TEST(PacecardBacktest, TheEarlierCardsAveragesOrderIsThePlans) {
  // The premise of every pick below: were it wrong, this test fails, not the backtest's.
  const std::string dir = ArchiveDirectory("pacecard_backtest_premise");
  for (int npp = 1; npp <= 4; ++npp) {
    const std::string out = "out" + std::to_string(npp);
    const ProgramRun run =
        RunProgram(PACECARD_EXE, dir, "", {},
                   {"-q", "-n", std::to_string(npp), "-f", "prn", "-o", out, "ARC0110.DRF"});
    ASSERT_EQ(run.status, 0) << run.errors;
    for (int race = 1; race <= 9; ++race) {
      const std::string report = ReadBytes(
          (fs::path(dir) / out / "ARC0110" / ("ARCR" + std::to_string(race) + ".PRN")).string());
      EXPECT_EQ(AveragesOrder(report), PlannedOrder(npp, race))
          << "the archive's plan: NPP " << npp << ", race " << race;
    }
  }
}

TEST(PacecardBacktest, TheEarlierCardsPeakLineOrderIsThePlans) {
  const std::string dir = ArchiveDirectory("pacecard_backtest_peak_premise");
  for (int npp = 1; npp <= 4; ++npp) {
    const std::string out = "out" + std::to_string(npp);
    const ProgramRun run =
        RunProgram(PACECARD_EXE, dir, "", {},
                   {"-q", "-n", std::to_string(npp), "-f", "csv", "-o", out, "ARC0110.DRF"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string csv = ReadBytes((fs::path(dir) / out / "ARC0110" / "horses.csv").string());
    for (int race = 1; race <= 9; ++race) {
      EXPECT_EQ(PeakOrderOfCsv(csv, race), PlannedPeakOrder(npp, race))
          << "the archive's plan: NPP " << npp << ", race " << race;
    }
  }
}

const std::string kRacesHeader =
    "card,race,date,track,distance_furlongs,surface,starters,winner,second,third,pick_program,"
    "pick,pick_place,favourite_place,power_place,peak_program,peak_pick,peak_place\n";

// The rows of races.csv, from the plan (the pick: the first starter of the averages order;
// the favourite: the lowest morning line among the starters, the power: the highest power
// rating, each the lowest post among equals; a place 1 to 3 when among the result's three; the
// peak-line pick: the first starter of the peak-line order, where it is the pick but in races
// 2, 8 and 9).
// Race 1: 6 furlongs, the pick PAPER KITE (program 2 at post 3), never seen again, a starter,
// second; favourite SALT MARSH (2.50) won; power NORTH LIGHT (125.50) not among the three.
const std::string kRace1 =
    "ARC0110,1,20270110,ARC,6,D,5,SALT MARSH,PAPER KITE,IRON KETTLE,2,PAPER KITE,2,1,,2,PAPER "
    "KITE,2\n";
// Race 2: about 1870 yards, 8.5 furlongs; the pick at NPP 3 and 4 LAMPLIGHTER won; favourite
// MOSS AGATE (2.00) third; power STORM PETREL (126.00) second; the peak-line pick BLUE HERON
// fifth.
const std::string kRace2 =
    "ARC0110,2,20270110,ARC,8.5,T,5,LAMPLIGHTER,STORM PETREL,MOSS AGATE,3,LAMPLIGHTER,1,3,2,1,"
    "BLUE HERON,\n";
// The same at NPP 2: the pick STORM PETREL, second.
const std::string kRace2AtNpp2 =
    "ARC0110,2,20270110,ARC,8.5,T,5,LAMPLIGHTER,STORM PETREL,MOSS AGATE,2,STORM PETREL,2,3,2,1,"
    "BLUE HERON,\n";
// Race 3: 1540 yards; two lines against one for this result; DRIFTWOOD (post 2, first in the
// order, 1.80, 130.00) did not start: 4 starters, the pick SEA LAVENDER won, the favourite
// QUARRY STONE (3.50) second, the power SEA LAVENDER (126.00) won.
const std::string kRace3 =
    "ARC0110,3,20270110,ARC,7,D,4,SEA LAVENDER,QUARRY STONE,HARVEST MOON,3,SEA LAVENDER,1,2,1,3,"
    "SEA LAVENDER,1\n";
// Race 4 tied: no row. Race 5: 1830 yards, 8.318 furlongs written 8.32; the winner as the first
// line writes it; the pick BRIGHT HALO is not among the three, nor is the favourite, the same
// horse (post 2 before post 4 at 2.50); the power IVORY TOWER (123.50) third.
const std::string kRace5 =
    "ARC0110,5,20270110,ARC,8.32,D,5,Miller's Pond (GB),GLASS SLIPPER,IVORY TOWER,2,BRIGHT "
    "HALO,,,3,2,BRIGHT HALO,\n";
// Race 6 set apart: no row. Race 7: 5 furlongs, inner turf; the result two votes against one,
// MARBLE ARCH's two lines that differ (one on each later card) counting one each, with WREN
// SONG's (were a horse's first line its only vote, the race would tie); the pick CLOUD NINE third,
// the favourite too (3.00; WREN SONG has no morning line); the power PINE MARTEN (post 1 before
// post 5 at 121.50) not among the three.
const std::string kRace7 =
    "ARC0110,7,20270110,ARC,5,t,5,WREN SONG,SNOW GOOSE,CLOUD NINE,2,CLOUD NINE,3,3,,2,CLOUD "
    "NINE,3\n";
// Race 8: 6 furlongs, dirt; result OLD GLORY, QUICK SILVER, LATE BLOOM. At NPP 4 the pick
// STEADY HAND is not among the three, nor is the favourite (2.50) and the power (121.00), the
// same horse; the peak-line pick OLD GLORY (program 4), its best line its oldest, won.
const std::string kRace8 =
    "ARC0110,8,20270110,ARC,6,D,5,OLD GLORY,QUICK SILVER,LATE BLOOM,2,STEADY HAND,,,,4,OLD "
    "GLORY,1\n";
// At NPP 2 both picks are QUICK SILVER (program 1), second.
const std::string kRace8AtNpp2 =
    "ARC0110,8,20270110,ARC,6,D,5,OLD GLORY,QUICK SILVER,LATE BLOOM,1,QUICK SILVER,2,,,1,QUICK "
    "SILVER,2\n";
// Race 9: 1870 yards, 8.5 furlongs, dirt; result IRON WILL, GOOD HOPE, SLOW BURN. The pick at
// NPP 2 to 4 IRON WILL (program 2) won, and so did the favourite (3.00); the power FLASH POINT
// (123.00), also the peak-line pick, fourth.
const std::string kRace9 =
    "ARC0110,9,20270110,ARC,8.5,D,4,IRON WILL,GOOD HOPE,SLOW BURN,2,IRON WILL,1,1,,1,FLASH "
    "POINT,\n";

const std::string kSummaryHeader =
    "group,npp,races,pick_win,pick_top3,favourite_win,favourite_top3,power_win,power_top3,"
    "peak_win,peak_top3\n";

// The `all` rows, whatever -n says, over races 1, 2, 3, 5, 7, 8 and 9. Places of the pick at
// NPP 3 and 4: 2, 1, 1, -, 3, -, 1 (3 wins, 5 in the three of 7); at NPP 1 race 2's pick BLUE
// HERON was fifth, race 8's STEADY HAND and race 9's FLASH POINT out of the three (2, -, 1, -,
// 3, -, -: 1 win, 3); at NPP 2 STORM PETREL and QUICK SILVER second, IRON WILL won (2, 2, 1, -,
// 3, 2, 1: 2 wins, 6). The peak-line pick's: at NPP 1 the pick's; at NPP 2 and 3 2, -, 1, -, 3,
// 2, - (1 win, 4); at NPP 4 race 8's OLD GLORY won (2, -, 1, -, 3, 1, -: 2 wins, 4). The
// favourite's 1, 3, 2, -, 3, -, 1 (2 wins, 5); the power's -, 2, 1, 3, -, -, - (1 win, 3).
// Rates: 1 of 7 = 14.3, 2 = 28.6, 3 = 42.9, 4 = 57.1, 5 = 71.4, 6 = 85.7.
const std::string kAllRows =
    "all,1,7,14.3,42.9,28.6,71.4,14.3,42.9,14.3,42.9\n"
    "all,2,7,28.6,85.7,28.6,71.4,14.3,42.9,14.3,57.1\n"
    "all,3,7,42.9,71.4,28.6,71.4,14.3,42.9,14.3,57.1\n"
    "all,4,7,42.9,71.4,28.6,71.4,14.3,42.9,28.6,57.1\n";

// The groups at NPP 4. Dirt: races 1, 3, 5, 8, 9 (pick 2, 1, -, -, 1; favourite 1, 2, -, -, 1;
// power -, 1, 3, -, -; peak line 2, 1, -, 1, -): of 5, 2 wins = 40.0, 3 in the three = 60.0, 1
// = 20.0, 2 = 40.0. Turf: races 2 (T) and 7 (t) (pick 1, 3; favourite 3, 3; power 2, -; peak
// line -, 3). Sprint, up to 7 furlongs: races 1, 3, 7 and 8 (pick 2, 1, 3, -; favourite 1, 2,
// 3, -; power -, 1, -, -; peak line 2, 1, 3, 1). Route: races 2, 5 and 9 (pick 1, -, 1;
// favourite 3, -, 1; power 2, 3, -; peak line -, -, -).
const std::string kGroupsAtNpp4 =
    "dirt,4,5,40.0,60.0,40.0,60.0,20.0,40.0,40.0,60.0\n"
    "turf,4,2,50.0,100.0,0.0,100.0,0.0,50.0,0.0,50.0\n"
    "sprint,4,4,25.0,75.0,25.0,75.0,25.0,25.0,50.0,100.0\n"
    "route,4,3,66.7,66.7,33.3,66.7,0.0,66.7,0.0,0.0\n";
// At NPP 2 race 2's pick is second (turf and route lose their pick's win), race 8's pick and
// peak-line pick QUICK SILVER second: dirt pick 2, 1, -, 2, 1 and peak line 2, 1, -, 2, -;
// sprint pick 2, 1, 3, 2 and peak line the same.
const std::string kGroupsAtNpp2 =
    "dirt,2,5,40.0,80.0,40.0,60.0,20.0,40.0,20.0,60.0\n"
    "turf,2,2,0.0,100.0,0.0,100.0,0.0,50.0,0.0,50.0\n"
    "sprint,2,4,25.0,100.0,25.0,75.0,25.0,25.0,25.0,100.0\n"
    "route,2,3,33.3,66.7,33.3,66.7,0.0,66.7,0.0,0.0\n";

// Race 4: CEDAR RIDGE's line (on both later cards: one vote) and SILK ROAD's against RAIN
// DANCE's and FIRE OPAL's. Race 6: both lines name TIDE POOL, a horse of race 1.
const std::string kMessages =
    "pacecard: backtest: ARC0110 race 4: the past lines disagree on its result, 2 lines each; "
    "left out\n"
    "pacecard: backtest: ARC0110 race 6: its winner TIDE POOL is not among the race's horses; "
    "counted apart\n";

// The column names docs/formats.md lists under the heading `heading`, joined as a header row.
std::string DocumentedHeader(const std::string& heading) {
  const std::string doc = ReadBytes(std::string(SOURCE_DIR) + "/docs/formats.md");
  std::string header;
  size_t at = doc.find("\n" + heading + "\n");
  while (at != std::string::npos && (at = doc.find('\n', at + 1)) != std::string::npos &&
         doc.compare(at + 1, 1, "#") != 0) {
    if (doc.compare(at + 1, 3, "| `") != 0) continue;
    const size_t end = doc.find('`', at + 4);
    header += (header.empty() ? "" : ",") + doc.substr(at + 4, end - at - 4);
  }
  return header + "\n";
}

struct BacktestCase {
  std::vector<std::string> options;
  std::string races_csv, summary_csv;
};

TEST(PacecardBacktest, RacesAndSummaryAreTheHandWorkedOnes) {
  const std::vector<BacktestCase> cases = {
      {{},
       kRacesHeader + kRace1 + kRace2 + kRace3 + kRace5 + kRace7 + kRace8 + kRace9,
       kSummaryHeader + kAllRows + kGroupsAtNpp4},
      {{"-n", "2"},
       kRacesHeader + kRace1 + kRace2AtNpp2 + kRace3 + kRace5 + kRace7 + kRace8AtNpp2 + kRace9,
       kSummaryHeader + kAllRows + kGroupsAtNpp2},
  };
  EXPECT_EQ(DocumentedHeader("### races.csv"), kRacesHeader);
  EXPECT_EQ(DocumentedHeader("### summary.csv"), kSummaryHeader);
  const std::string dir = ArchiveDirectory("pacecard_backtest_files");
  for (const BacktestCase& c : cases) {
    const std::string out = "out" + std::to_string(c.options.size());
    SCOPED_TRACE(c.options.empty() ? "default NPP" : "-n 2");
    std::vector<std::string> options = {"-q", "--backtest", "-o", out};
    options.insert(options.end(), c.options.begin(), c.options.end());
    const ProgramRun run = RunProgram(PACECARD_EXE, dir, "", {}, Arguments(options));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, kMessages);
    const fs::path backtest = fs::path(dir) / out / "backtest";
    EXPECT_EQ(ReadBytes((backtest / "races.csv").string()), c.races_csv);
    EXPECT_EQ(ReadBytes((backtest / "summary.csv").string()), c.summary_csv);
  }
}

TEST(PacecardBacktest, WithoutItNoFolderAndTheCardFoldersAreTheSame) {
  const std::string dir = ArchiveDirectory("pacecard_backtest_unchanged");
  // Without -q: a line per card done, then the notes and the count of the races of races.csv
  // (1, 2, 3, 5, 7, 8 and 9) and of the cards given.
  const ProgramRun with =
      RunProgram(PACECARD_EXE, dir, "", {}, Arguments({"--backtest", "-o", "with"}));
  ASSERT_EQ(with.status, 0) << with.errors;
  const std::string count = "pacecard: backtest: 7 races of 3 cards found a result; written in ";
  const size_t notes = with.errors.find(kMessages);
  ASSERT_NE(notes, std::string::npos) << with.errors;
  EXPECT_EQ(with.errors.substr(notes + kMessages.size(), count.size()), count);
  EXPECT_EQ(with.errors.find('\n', notes + kMessages.size()), with.errors.size() - 1);
  const ProgramRun without =
      RunProgram(PACECARD_EXE, dir, "", {}, Arguments({"-q", "-o", "without"}));
  ASSERT_EQ(without.status, 0) << without.errors;
  EXPECT_EQ(without.errors, "");

  std::vector<std::string> names;
  for (const auto& [name, bytes] : FilesUnder(fs::path(dir) / "with" / "backtest")) {
    names.push_back(name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"index.html", "races.csv", "summary.csv"}));
  EXPECT_FALSE(fs::exists(fs::path(dir) / "without" / "backtest"));
  for (const std::string& card : kArchive) {
    const std::string name = card.substr(0, card.find('.'));
    const auto files = FilesUnder(fs::path(dir) / "with" / name);
    EXPECT_FALSE(files.empty()) << name;
    EXPECT_TRUE(files == FilesUnder(fs::path(dir) / "without" / name)) << name;
  }
}

TEST(PacecardBacktest, CopiesOfACardUnderOtherNamesAreCountedOnceAndNamed) {
  // Each card given again as a browser names a second download, and ARC0110 twice more, the
  // copies among the originals: the races and rates are the hand-worked ones of the three cards.
  const std::string dir = ArchiveDirectory("pacecard_backtest_copies");
  const std::vector<std::string> cards = {
      "ARC0110.DRF", "ARC0110 (1).DRF", "RVB0124.DRF",     "ARC0110 (2).DRF",
      "LKS0207.DRF", "RVB0124 (1).DRF", "LKS0207 (1).DRF", "copy of ARC0110.DRF"};
  for (const std::string& card : cards) {
    if (card.find(' ') == std::string::npos) continue;
    const std::string original = card.find("ARC") != std::string::npos   ? "ARC0110.DRF"
                                 : card.find("RVB") != std::string::npos ? "RVB0124.DRF"
                                                                         : "LKS0207.DRF";
    WriteBytes(dir + "/" + card, ReadBytes(dir + "/" + original));
  }
  std::vector<std::string> arguments = {"-q", "--backtest", "-o", "out"};
  arguments.insert(arguments.end(), cards.begin(), cards.end());
  const ProgramRun run = RunProgram(PACECARD_EXE, dir, "", {}, arguments);
  EXPECT_EQ(run.status, 0);
  const std::string once =
      "pacecard: backtest: " + expected::CountedOnce("ARC0110 (1).DRF", "ARC0110.DRF") + "\n" +
      "pacecard: backtest: " + expected::CountedOnce("ARC0110 (2).DRF", "ARC0110.DRF") + "\n" +
      "pacecard: backtest: " + expected::CountedOnce("RVB0124 (1).DRF", "RVB0124.DRF") + "\n" +
      "pacecard: backtest: " + expected::CountedOnce("LKS0207 (1).DRF", "LKS0207.DRF") + "\n" +
      "pacecard: backtest: " + expected::CountedOnce("copy of ARC0110.DRF", "ARC0110.DRF") + "\n";
  EXPECT_EQ(run.errors, once + kMessages);
  const fs::path backtest = fs::path(dir) / "out" / "backtest";
  EXPECT_EQ(ReadBytes((backtest / "races.csv").string()),
            kRacesHeader + kRace1 + kRace2 + kRace3 + kRace5 + kRace7 + kRace8 + kRace9);
  EXPECT_EQ(ReadBytes((backtest / "summary.csv").string()),
            kSummaryHeader + kAllRows + kGroupsAtNpp4);
  // The page counts each card once too.
  EXPECT_NE(ReadBytes((backtest / "index.html").string())
                .find("<p class=\"facts\">7 races of 3 cards found their result"),
            std::string::npos);
  // Without -q, the count is of the cards counted.
  const ProgramRun shown = RunProgram(PACECARD_EXE, dir, "", {}, Arguments({"--backtest"}));
  EXPECT_NE(shown.errors.find("pacecard: backtest: 7 races of 3 cards found a result; "),
            std::string::npos)
      << shown.errors;
}

TEST(PacecardBacktest, AFolderThatCannotBeMadeIsNamedAndTheCardsAreStillWritten) {
  const std::string dir = ArchiveDirectory("pacecard_backtest_unwritable");
  fs::create_directories(fs::path(dir) / "out");
  WriteBytes(dir + "/out/backtest", "a file of the user's");
  const ProgramRun run =
      RunProgram(PACECARD_EXE, dir, "", {}, Arguments({"--backtest", "-o", "out"}));
  EXPECT_EQ(run.status, 1);
  // Nothing was written: no line says it was.
  EXPECT_EQ(run.errors.find("found a result"), std::string::npos) << run.errors;
  const std::string folder = (fs::path("out") / "backtest").string();
  EXPECT_NE(run.errors.find("pacecard: backtest: " +
                            expected::FileInPlaceOfFolder(folder, "the backtest's folder") + "\n"),
            std::string::npos)
      << run.errors;
  EXPECT_EQ(ReadBytes(dir + "/out/backtest"), "a file of the user's");
  for (const std::string& card : kArchive) {
    EXPECT_TRUE(FileExists(dir + "/out/" + card.substr(0, card.find('.')) + "/index.html")) << card;
  }
}

TEST(PacecardBacktest, ACardNamedBacktestIsRefusedBeforeAnyWork) {
  const std::string dir = ArchiveDirectory("pacecard_backtest_named");
  // The card's name as the message names it: its file's name without the extension.
  const std::vector<std::pair<std::string, std::string>> names = {
      {"BACKTEST.DRF", "BACKTEST"}, {"backtest.drf", "backtest"}, {"BackTest", "BackTest"}};
  for (const auto& [file, name] : names) {
    SCOPED_TRACE(file);
    WriteBytes(dir + "/" + file, ReadBytes(dir + "/ARC0110.DRF"));
    const ProgramRun run = RunProgram(PACECARD_EXE, dir, "", {},
                                      {"-q", "--backtest", "-o", "out", "ARC0110.DRF", file});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errors.substr(0, run.errors.find('\n')),
              "pacecard: " + expected::WouldWriteIntoTheBacktest(file, name));
    EXPECT_FALSE(FileExists(dir + "/out")) << "work was done";
  }
  // Without --backtest, and no backtest's folder in DIR, it is a card like any other.
  const ProgramRun run =
      RunProgram(PACECARD_EXE, dir, "", {}, {"-q", "-f", "prn", "-o", "out", "BackTest"});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(FileExists(dir + "/out/BackTest/BacR1.PRN"));
  // Once a backtest's folder is there, it is refused without --backtest too, the folder kept.
  ASSERT_EQ(
      RunProgram(PACECARD_EXE, dir, "", {}, Arguments({"-q", "--backtest", "-o", "tested"})).status,
      0);
  const std::string races = ReadBytes(dir + "/tested/backtest/races.csv");
  for (const std::string file : {"backtest.drf", "BACKTEST.DRF"}) {
    const ProgramRun refused =
        RunProgram(PACECARD_EXE, dir, "", {}, {"-q", "-o", "tested", "ARC0110.DRF", file});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.errors.substr(0, refused.errors.find('\n')),
              "pacecard: " + expected::WouldWriteIntoTheBacktest(file, file.substr(0, 8)));
    EXPECT_EQ(ReadBytes(dir + "/tested/backtest/races.csv"), races);
  }
}

TEST(PacecardBacktest, ACardNamedAsTheRunsOwnFilesIsRefusedBeforeAnyWork) {
  const std::string dir = ArchiveDirectory("pacecard_backtest_own_names");
  // A card's leftovers of a killed run, a lock, and names holding them: none is a card's name.
  for (const std::string file :
       {".RVB0124.aside-1.DRF", ".RVB0124.staging-2f-1.DRF", ".RVB0124.lock.DRF", ".hidden.DRF",
        "RVB0124.staging-1.DRF", "RVB0124.Aside-1.DRF", "RVB0124.LOCK.DRF"}) {
    SCOPED_TRACE(file);
    WriteBytes(dir + "/" + file, ReadBytes(dir + "/RVB0124.DRF"));
    const ProgramRun run =
        RunProgram(PACECARD_EXE, dir, "", {}, {"-q", "-o", "out", "RVB0124.DRF", file});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errors.substr(0, run.errors.find('\n')),
              "pacecard: " + expected::NameOfTheRunsOwn(file, file.substr(0, file.size() - 4)));
    EXPECT_FALSE(FileExists(dir + "/out")) << "work was done";
  }
  // Names that only look near them are cards like any other.
  WriteBytes(dir + "/RVB.locked.DRF", ReadBytes(dir + "/RVB0124.DRF"));
  WriteBytes(dir + "/RVB.staging.DRF", ReadBytes(dir + "/RVB0124.DRF"));
  const ProgramRun run =
      RunProgram(PACECARD_EXE, dir, "", {},
                 {"-q", "-f", "prn", "-o", "out", "RVB.locked.DRF", "RVB.staging.DRF"});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(FileExists(dir + "/out/RVB.locked/RVBR1.PRN"));
  EXPECT_TRUE(FileExists(dir + "/out/RVB.staging/RVBR1.PRN"));
}

}  // namespace
}  // namespace tests
