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

TEST(Averages, PeakLineSpeedIsTheBestLinesProjectedSpeed) {
  // Lines of (post, EPA, SPA, S3A); a route of 8 furlongs weighs EPA by c / D = 6 / 8 and SPA by
  // 2 / 8; a sprint of 6 furlongs EPA by 4 / 6 and S3A (not SPA) by 2 / 6.
  struct LineCase {
    int post;
    float epa, spa, s3a;
    float line_speed;  // NaN: not a number
  };
  struct Case {
    const char* what;
    float today;
    std::vector<LineCase> lines;
    std::vector<float> peak;  // per post 1 to H; NaN for none
    std::vector<int> rank;    // 0: without lines
    std::vector<size_t> order;
  };
  const float nan = NAN;
  const Case cases[] = {
      {"the peak line is the oldest",
       8.0f,
       {{1, 16, 16, 10, 16.0f},
        {1, 17, 15, 10, 16.5f},
        {1, 18, 16, 10, 17.5f},
        {2, 17, 17, 10, 17.0f}},
       {17.5f, 17.0f},
       {1, 2},
       {0, 1}},
      {"equal lines; one line",
       8.0f,
       {{1, 17, 17, 10, 17.0f},
        {1, 17, 17, 10, 17.0f},
        {2, 18, 14, 10, 17.0f},
        {3, 19, 15, 10, 18.0f}},
       {17.0f, 17.0f, 18.0f},
       {2, 2, 1},
       {2, 0, 1}},
      {"a sprint: the late velocity is S3A",
       6.0f,
       {{1, 18, 16, 15, 17.0f}, {2, 18, 18, 12, 16.0f}, {2, 15, 30, 18, 16.0f}},
       {17.0f, 16.0f},
       {1, 2},
       {0, 1}},
      {"figures not numbers; a post without lines",
       8.0f,
       {{1, nan, 17, 10, nan},
        {1, 16, 16, 10, 16.0f},
        {2, nan, nan, 10, nan},
        {4, 15, 19, 10, 16.0f}},
       {16.0f, nan, nan, 16.0f},
       {1, 3, 0, 1},
       {0, 3, 1}},
  };
  for (const Case& c : cases) {
    std::vector<Line> lines;
    for (const LineCase& l : c.lines) {
      lines.push_back(Figures(l.post, "X         ", 18, 18, l.s3a, l.epa, l.spa, 80));
    }
    const std::vector<HorseAverages> horses = ComputeAverages(lines, c.today);
    for (size_t i = 0; i < lines.size(); ++i) {
      if (std::isnan(c.lines[i].line_speed)) {
        EXPECT_TRUE(std::isnan(lines[i].line_speed)) << c.what << ", line " << i;
      } else {
        EXPECT_FLOAT_EQ(lines[i].line_speed, c.lines[i].line_speed) << c.what << ", line " << i;
      }
    }
    ASSERT_EQ(horses.size(), c.peak.size()) << c.what;
    for (size_t h = 0; h < horses.size(); ++h) {
      if (std::isnan(c.peak[h])) {
        EXPECT_TRUE(std::isnan(horses[h].peak_speed)) << c.what << ", post " << h + 1;
      } else {
        EXPECT_FLOAT_EQ(horses[h].peak_speed, c.peak[h]) << c.what << ", post " << h + 1;
      }
      EXPECT_EQ(horses[h].rank_peak, c.rank[h]) << c.what << ", post " << h + 1;
    }
    EXPECT_EQ(PeakOrder(horses), c.order) << c.what;
  }
}

TEST(Averages, AOneLineHorsesPeakLineSpeedIsItsProjectedSpeedToTheBit) {
  for (float today : {5.5f, 6.5f, 8.5f, 10.0f, 12.0f}) {
    std::vector<Line> lines{Figures(1, "X         ", 18, 18, 11.7f, 19.31f, 16.93f, 80)};
    const std::vector<HorseAverages> horses = ComputeAverages(lines, today);
    EXPECT_EQ(horses[0].peak_speed, horses[0].proj_speed) << today;
    EXPECT_EQ(lines[0].line_speed, horses[0].proj_speed) << today;
  }
}

}  // namespace
}  // namespace pace
