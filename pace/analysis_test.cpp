#include "pace/analysis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pace/report.h"
#include "pace/report_format.h"

namespace pace {
namespace {

// Line records of the race file, column by column: the six-furlong example of the pace figures
// for ALPHA, the 8.5-furlong one for BRAVO.
const std::string kAlpha =
    "   1  ALPHA        6.0  22.40  45.60  70.80  2.00  1.50   .50  1-WO- 45-   drew clear   CD   "
    "D FT    85";
const std::string kBravo =
    "   2  BRAVO        8.5  47.20  71.60 103.40  3.00  2.25  1.00  1-SB-  7-   closed well  SAR  "
    "T GD    90";

PaceData Data(float intercept, float slope) {
  PaceData data;
  data.reference_intercept = intercept;
  data.reference_slope = slope;
  return data;
}

// The lines of a race file's line records, as PACE reads them.
std::vector<trans::RaceLine> Lines(const std::vector<std::string>& records) {
  std::vector<trans::RaceLine> lines;
  for (const std::string& record : records) lines.push_back(trans::ReadRaceLine(record));
  return lines;
}

const ReportHeader kHeader{"ABC0501.DRF              ", "PACE.DAT                 "};

TEST(AnalyseRace, ReadsEveryLineWithItsFiguresTablesAndOrders) {
  std::vector<std::string> records{kAlpha, kAlpha, kBravo};
  RaceAnalysis race = AnalyseRace(Lines(records), Data(15.5f, 0.5f), 6.0f, "ALW 40000       ");
  ASSERT_EQ(race.lines.size(), 3u);
  EXPECT_EQ(race.reference_velocity, 18.5f);
  EXPECT_EQ(race.lines[0].input.horse, "ALPHA     ");
  EXPECT_EQ(race.lines[2].input.bris, 90);
  // The detail line's % Early: EP 19.189644 against S3 17.575052.
  EXPECT_NEAR(race.lines[0].percent_early, 52.2, 5e-3);
  EXPECT_FALSE(race.lines[0].new_horse);  // post 1 first: no empty record before it
  EXPECT_FALSE(race.lines[1].new_horse);
  EXPECT_TRUE(race.lines[2].new_horse);
  // BRAVO's line is 2.5 furlongs longer than today's race and its S1 (18.439) below the
  // reference: today shorter and S1 below, so S1 becomes 18.5.
  EXPECT_EQ(race.lines[2].s1a, 18.5f);
  ASSERT_EQ(race.horses.size(), 2u);
  EXPECT_EQ(race.horses[0].races, 2);
  EXPECT_EQ(race.horses[1].races, 1);
  EXPECT_EQ(race.segment_order.size(), 3u);
  EXPECT_EQ(race.averages_order.size(), 2u);
}

TEST(AnalyseRace, AFirstHorseAwayFromPostOneBeginsWithAnEmptyRecord) {
  std::vector<std::string> records{kBravo, kBravo};
  RaceAnalysis race = AnalyseRace(Lines(records), Data(22.2f, -0.4f), 8.5f, "MDN SP WT       ");
  EXPECT_TRUE(race.lines[0].new_horse);
  EXPECT_FALSE(race.lines[1].new_horse);
  std::vector<std::string> details = DetailRecords(race);
  ASSERT_EQ(details.size(), 3u);
  EXPECT_EQ(details[0], "");
  EXPECT_EQ(details[1], DetailLine(race.lines[0]));
  // Post 1 has no lines: H is 2, post 1 a horse without lines.
  ASSERT_EQ(race.horses.size(), 2u);
  EXPECT_EQ(race.horses[0].races, 0);
  EXPECT_EQ(race.horses[0].horse, " N/A      ");
}

TEST(ReportLines, TheThreeTablesInOrder) {
  std::vector<std::string> records{kAlpha, kBravo};
  RaceAnalysis race = AnalyseRace(Lines(records), Data(15.5f, 0.5f), 6.0f, "ALW 40000       ");
  std::vector<std::string> want{TitleLine(kHeader.drf_file_name),
                                CopiedRecord(DetailHeadingLine()),
                                CopiedRecord("ALW 40000       "),
                                CopiedRecord(DetailLine(race.lines[0])),
                                CopiedRecord(""),
                                CopiedRecord(DetailLine(race.lines[1])),
                                " ",
                                " Today's Race Length =  6.0 Furlongs",
                                ClassLine("ALW 40000       ", kHeader.data_file_name),
                                SegmentHeadingLine()};
  for (size_t i : race.segment_order) want.push_back(SegmentLine(race.lines[i]));
  want.insert(want.end(), {" ", "  2 Horses;  ****** AVERAGES FOLLOW ******", " ",
                           AveragesGroupHeadingLine(), AveragesHeadingLine()});
  for (size_t h : race.averages_order) {
    want.push_back(AveragesLine(static_cast<int>(h) + 1, race.horses[h]));
  }
  want.insert(want.end(), {" ", " Today's Race Length =  6.0 Furlongs"});
  EXPECT_EQ(ReportLines(race, kHeader), want);
}

TEST(ReportLines, ARaceWithoutLinesHasItsHeadingsAndNoTableLines) {
  RaceAnalysis race = AnalyseRace({}, Data(15.5f, 0.5f), 6.0f, "MDN SP WT       ");
  std::vector<std::string> report = ReportLines(race, kHeader);
  ASSERT_EQ(report.size(), 3u + 4u + 7u);
  EXPECT_EQ(report[8], "  0 Horses;  ****** AVERAGES FOLLOW ******");
  EXPECT_EQ(report.back(), " Today's Race Length =  6.0 Furlongs");
}

TEST(AnalyseRace, ARecordWhoseNumbersCannotBeReadIsAnalysedWithZeros) {
  std::string bad = kAlpha;
  bad.replace(23, 6, "  x.40");  // T1: it and every later field keep 0 and blanks
  RaceAnalysis race = AnalyseRace(Lines({bad}), Data(15.5f, 0.5f), 6.0f, "ALW 40000       ");
  ASSERT_EQ(race.lines.size(), 1u);
  EXPECT_EQ(race.lines[0].input.t1, 0.0f);
  EXPECT_EQ(race.lines[0].input.bris, 0);
  EXPECT_EQ(race.lines[0].input.rlgth, 6.0f);
  EXPECT_EQ(DetailLine(race.lines[0]).substr(15, 6), "   .00");
}

}  // namespace
}  // namespace pace
