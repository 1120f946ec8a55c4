#include "pace/averages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "pace/segment_table.h"
#include "pace/test_lines.h"

namespace pace {
namespace {

// A line with its segment-table columns set directly.
Line Figures(int post, const char* horse, float s1, float s2, float s3a, float epa, float spa,
             int bris) {
  Line line;
  line.input.post = static_cast<int16_t>(post);
  line.input.horse = horse;
  line.input.bris = static_cast<int16_t>(bris);
  line.s1a = s1;
  line.figures.s2 = s2;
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

TEST(Averages, AHorseWithOneLineHasItsFigures) {
  std::vector<Line> lines{testing::SixFurlongExample()};
  ComputeSegmentTable(lines, 6.0f, 18.0f);
  std::vector<HorseAverages> horses = ComputeAverages(lines, 6.0f);
  ASSERT_EQ(horses.size(), 1u);
  EXPECT_EQ(horses[0].races, 1);
  EXPECT_EQ(horses[0].s1, lines[0].s1a);
  EXPECT_EQ(horses[0].s2, lines[0].figures.s2);
  EXPECT_EQ(horses[0].s3a, lines[0].s3a);
  EXPECT_EQ(horses[0].epa, lines[0].epa);
  EXPECT_EQ(horses[0].spa, lines[0].spa);
  EXPECT_EQ(horses[0].bris, 85);
  EXPECT_EQ(horses[0].percent_early, lines[0].carried_percent_early);
  EXPECT_EQ(horses[0].rank_proj, 1);
}

TEST(Averages, PostsWithoutLinesAreListedLastInPostOrder) {
  std::vector<Line> lines{Figures(1, "ALPHA     ", 19, 18, 17, 18.5f, 17.5f, 85),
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
  EXPECT_EQ(horses[1].rank_s1, 3);
  EXPECT_EQ(horses[1].horse, " N/A      ");
  // Projected speeds at 8.5 furlongs (c = 6): post 1 19.0 x 6/8.5 + 17.5 x 2.5/8.5, post 4 18.0;
  // then the posts without lines, in post order.
  EXPECT_EQ(AveragesOrder(horses), (std::vector<size_t>{0, 3, 1, 2}));
}

TEST(Averages, CountingDecidesTheHorsesAndH) {
  struct Case {
    std::vector<int> posts;
    std::vector<int> races;  // post positions 1 to H
  };
  for (const Case& c : {Case{{}, {}}, Case{{1, 1, 2, 2, 2}, {2, 3}}, Case{{2, 3}, {0, 1, 1}},
                        Case{{1, 2, 0}, {1, 2}}, Case{{1, 3, 2}, {1, 0, 2}}, Case{{0}, {1}},
                        Case{{99}, std::vector<int>(98, 0)}}) {
    std::vector<Line> lines;
    for (int post : c.posts) lines.push_back(Figures(post, "X         ", 18, 18, 18, 18, 18, 80));
    std::vector<int> want = c.races;
    if (c.posts == std::vector<int>{99}) want.push_back(1);
    EXPECT_EQ(RacesOf(ComputeAverages(lines, 6.0f)), want) << ::testing::PrintToString(c.posts);
  }
}

TEST(Averages, ProjectedSpeedWeighsEarlyAgainstLatePaceByTodaysClass) {
  // EPA 20, SPA 16, S3A 12: (c / D) x 20 + (1 - c / D) x late, late S3A when c is 4.
  struct Case {
    float today;
    float want;
  };
  for (const Case& c : {Case{4.0f, 20.0f}, Case{7.5f, 16.266666f}, Case{7.6f, 19.157894f},
                        Case{10.0f, 19.2f}, Case{12.0f, 19.333334f}}) {
    std::vector<Line> lines{Figures(1, "X         ", 18, 18, 12, 20, 16, 80)};
    EXPECT_FLOAT_EQ(ComputeAverages(lines, c.today)[0].proj_speed, c.want) << c.today;
  }
}

TEST(Averages, AHorseWithLinesButZeroAveragesHasNoPercentEarly) {
  std::vector<Line> lines{Figures(1, "X         ", 0, 0, 0, 0, 0, 80)};
  std::vector<HorseAverages> horses = ComputeAverages(lines, 6.0f);
  EXPECT_TRUE(std::isnan(horses[0].percent_early));
}

}  // namespace
}  // namespace pace
