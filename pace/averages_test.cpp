#include "pace/averages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "pace/pace_figures.h"
#include "pace/segment_table.h"

namespace pace {
namespace {

class Lines : public console::LineSink {
 public:
  void WriteLine(std::string_view record) override { lines.emplace_back(record); }
  std::vector<std::string> lines;
};

// A line with its segment-table columns set directly.
Line Figures(int post, const char* horse, float s1, float s2, float s3a, float epa, float spa,
             int bris) {
  Line line;
  line.input.post = static_cast<int16_t>(post);
  line.input.horse = horse;
  line.input.bris = static_cast<int16_t>(bris);
  line.s1 = s1;
  line.s2 = s2;
  line.s3a = s3a;
  line.epa = epa;
  line.spa = spa;
  return line;
}

std::vector<int> RacesOf(const std::vector<HorseAverages>& horses) {
  std::vector<int> races;
  for (const HorseAverages& horse : horses) races.push_back(horse.races);
  return races;
}

TEST(Averages, OneLineRaceOfTheSixFurlongExample) {
  Line line;
  line.input.post = 1;
  line.input.horse = "ALPHA     ";
  line.input.rlgth = 6.0f;
  line.input.t1 = 22.40f;
  line.input.t2 = 45.60f;
  line.input.t3 = 70.80f;
  line.input.l1 = 2.0f;
  line.input.l2 = 1.5f;
  line.input.l3 = 0.5f;
  line.input.bris = 85;
  ComputePaceFigures(line);
  LineTable lines{line};
  RaceValues race;
  race.race_length = 6.0f;
  race.data.reference_intercept = 15.0f;
  race.data.reference_slope = 0.5f;
  ComputeSegmentTable(lines, race);
  std::vector<HorseAverages> horses = ComputeAverages(lines, race.race_length);
  ASSERT_EQ(horses.size(), 1u);
  EXPECT_EQ(horses[0].percent_early, lines[0].pcte);
  Lines report;
  WriteAveragesTable(horses, race.race_length, report);
  ASSERT_EQ(report.lines.size(), 8u);
  EXPECT_EQ(report.lines[0], " ");
  EXPECT_EQ(report.lines[1], "  1 Horses;  ****** AVERAGES FOLLOW ******");
  EXPECT_EQ(report.lines[2], " ");
  EXPECT_EQ(report.lines[3], std::string(61, ' ') + "Early" + std::string(7, ' ') + "Sustained");
  std::string heading = std::string(" Post") + " " + "Races" + " " + "  Horse " +
                        std::string(6, ' ') + "S1" + std::string(6, ' ') + "S2" +
                        std::string(6, ' ') + "S3" + "   " + "R1" + " " + " R2" + " " + " R3" +
                        "    " + "Speed" + "  " + "Rank" + "  " + "Speed" + "   " + "Rank" + "  " +
                        "BRIS" + "  " + "  % Early";
  ASSERT_EQ(heading.size(), 103u);
  EXPECT_EQ(report.lines[4], heading);
  std::string want = std::string("  ") + " 1" + "   " + " 1" + "   " + "ALPHA     " + " " +
                     " 19.36" + "  " + " 19.02" + "  " + " 17.58" + "  " + " 1" + "  " + " 1" +
                     "  " + " 1" + "   " + " 19.19" + "  " + " 1" + "   " + " 18.30" + "   " +
                     " 1" + "    " + " 85" + "    " + " 52.20" + " %";
  ASSERT_EQ(want.size(), 103u);
  EXPECT_EQ(report.lines[5], want);
  EXPECT_EQ(report.lines[6], " ");
  EXPECT_EQ(report.lines[7], " Today's Race Length =  6.0 Furlongs");
}

TEST(Averages, PostsWithoutLinesAreListedLastInPostOrder) {
  LineTable lines{Figures(1, "ALPHA     ", 19, 18, 17, 18.5f, 17.5f, 85),
                  Figures(1, "ALPHA     ", 20, 19, 16, 19.5f, 17.5f, 88),
                  Figures(4, "DELTA     ", 18, 18, 18, 18.0f, 18.0f, 80)};
  std::vector<HorseAverages> horses = ComputeAverages(lines, 8.5f);
  ASSERT_EQ(RacesOf(horses), (std::vector<int>{2, 0, 0, 1}));
  EXPECT_EQ(horses[0].bris, 86);  // (85 + 88) / 2, fraction dropped
  EXPECT_EQ(horses[0].s1, 19.5f);
  EXPECT_EQ(horses[0].s3a, 16.5f);
  EXPECT_EQ(horses[0].epa, 19.0f);
  EXPECT_EQ(horses[0].horse, "ALPHA     ");
  EXPECT_EQ(horses[1].proj_speed, 0.0f);
  EXPECT_EQ(horses[1].rank_proj, 3);
  EXPECT_EQ(horses[2].rank_proj, 3);
  Lines report;
  WriteAveragesTable(horses, 8.5f, report);
  ASSERT_EQ(report.lines.size(), 11u);
  EXPECT_EQ(report.lines[1], "  4 Horses;  ****** AVERAGES FOLLOW ******");
  // Projected speeds at 8.5 furlongs (c = 6): post 1 19.0 x 6/8.5 + 17.5 x 2.5/8.5, post 4 18.0.
  EXPECT_EQ(report.lines[5].substr(2, 2), " 1");
  EXPECT_EQ(report.lines[6].substr(2, 2), " 4");
  std::string no_lines = std::string("  ") + " 2" + "   " + " 0" + "   " + " N/A      " + " " +
                         "   .00" + "  " + "   .00" + "  " + "   .00" + "  " + " 3" + "  " + " 3" +
                         "  " + " 3" + "   " + "   .00" + "  " + " 3" + "   " + "   .00" + "   " +
                         " 3" + "    " + "  0" + "    " + "   .00" + " %";
  EXPECT_EQ(report.lines[7], no_lines);
  EXPECT_EQ(report.lines[8].substr(2, 2), " 3");
}

TEST(Averages, CountingDecidesTheHorsesAndH) {
  struct Case {
    std::vector<int> posts;
    std::vector<int> races;  // post positions 1 to H
  };
  for (const Case& c : {Case{{}, {}}, Case{{1, 1, 2, 2, 2}, {2, 3}}, Case{{2, 3}, {0, 1, 1}},
                        Case{{1, 2, 0}, {1, 2}}, Case{{1, 3, 2}, {1, 0, 2}}, Case{{0}, {1}},
                        Case{{99}, std::vector<int>(98, 0)}}) {
    LineTable lines;
    for (int post : c.posts) lines.push_back(Figures(post, "X         ", 18, 18, 18, 18, 18, 80));
    std::vector<int> want = c.races;
    if (c.posts == std::vector<int>{99}) want.push_back(1);
    EXPECT_EQ(RacesOf(ComputeAverages(lines, 6.0f)), want) << testing::PrintToString(c.posts);
  }
}

TEST(Averages, NoLinesGiveTheCountLineAndNoTableLines) {
  Lines report;
  WriteAveragesTable(ComputeAverages(LineTable{}, 6.0f), 6.0f, report);
  ASSERT_EQ(report.lines.size(), 7u);
  EXPECT_EQ(report.lines[1], "  0 Horses;  ****** AVERAGES FOLLOW ******");
  EXPECT_EQ(report.lines[6], " Today's Race Length =  6.0 Furlongs");
}

TEST(Averages, ProjectedSpeedWeighsEarlyAgainstLatePaceByTodaysClass) {
  // EPA 20, SPA 16, S3A 12: (c / D) x 20 + (1 - c / D) x late, late S3A when c is 4.
  struct Case {
    float today;
    float want;
  };
  for (const Case& c : {Case{4.0f, 20.0f}, Case{7.5f, 16.266666f}, Case{7.6f, 19.157894f},
                        Case{10.0f, 19.2f}, Case{12.0f, 19.333334f}}) {
    LineTable lines{Figures(1, "X         ", 18, 18, 12, 20, 16, 80)};
    EXPECT_FLOAT_EQ(ComputeAverages(lines, c.today)[0].proj_speed, c.want) << c.today;
  }
}

TEST(Averages, AHorseWithLinesButZeroAveragesShowsAsterisksForPercentEarly) {
  LineTable lines{Figures(1, "X         ", 0, 0, 0, 0, 0, 80)};
  std::vector<HorseAverages> horses = ComputeAverages(lines, 6.0f);
  EXPECT_TRUE(std::isnan(horses[0].percent_early));
  Lines report;
  WriteAveragesTable(horses, 6.0f, report);
  EXPECT_EQ(report.lines[5].substr(95, 6), "******");
}

}  // namespace
}  // namespace pace
