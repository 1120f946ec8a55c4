/*
 * Checks the carried-over figures, ranks, projected times and order by running ComputeSegmentTable
 * on small sets of lines and reading the fields it fills. Worked example lines with computed pace
 * figures serve the tests of S1 replacement and S3 adjustment; Velocities builds bare lines at
 * today's length, whose averages and times can be followed by hand. Figures that must pass through
 * untouched are compared exactly.
 */
#include "pace/segment_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "pace/test_lines.h"

namespace pace {
namespace {

using testing::EightAndAHalfExample;
using testing::SixFurlongExample;

TEST(SegmentTable, ALineRunAtTodaysLengthKeepsItsFigures) {
  std::vector<Line> lines{SixFurlongExample()};
  ComputeSegmentTable(lines, 6.0f, 18.0f);
  const Line& line = lines[0];
  EXPECT_EQ(line.s1a, line.figures.s1);
  EXPECT_EQ(line.s3a, line.figures.s3);
  EXPECT_EQ(line.epa, line.figures.ep);
  // Its segments are those of today's Time row (440, 440, 440): Time is its own final time.
  EXPECT_EQ(line.time, line.figures.ht3);
  EXPECT_EQ(line.bl, 0.0f);
  EXPECT_EQ(line.r1, 1);
  EXPECT_EQ(line.avg_rank, 1);
}

TEST(SegmentTable, ExactlyTwoFurlongsApartKeepsS1) {
  // Today 8 furlongs, the line 6: today longer and S1 above the reference, but not by more than 2.
  std::vector<Line> lines{SixFurlongExample()};
  const trans::PaceFigures before = lines[0].figures;
  // S1 is 19.36, far above the reference of 10, so the distance limit alone keeps it from being
  // replaced.
  ComputeSegmentTable(lines, 8.0f, 10.0f);
  EXPECT_EQ(lines[0].s1a, before.s1);
  EXPECT_EQ(lines[0].epa, before.ep);
  // S3A = S3 + AC2 x 220 x 2 / 2.
  EXPECT_FLOAT_EQ(lines[0].s3a, static_cast<float>(before.s3 + before.ac2 * 220.0));
}

TEST(SegmentTable, S1IsReplacedOnlyWhenTheChangeWouldFavourIt) {
  struct Case {
    const char* name;
    Line line;
    float race_length, reference;
    bool replaced;
    float epa;  // when replaced: d2 / (d1 / reference + (HT2 - HT1)), worked out by hand
  };
  // Covers both directions and both sides of the reference, with lengths 3 furlongs apart. In the
  // first case 440 / 19 = 23.158 seconds for the first segment and about 23.13 for the second give
  // 880 / 46.29, about 19.01.
  for (const Case& c : {
           Case{"3 longer, S1 above", SixFurlongExample(), 9.0f, 19.0f, true, 19.012466f},
           Case{"3 longer, S1 below", SixFurlongExample(), 9.0f, 20.0f, false, 0},
           Case{"3 shorter, S1 below", EightAndAHalfExample(), 5.5f, 19.0f, true, 18.697388f},
           Case{"3 shorter, S1 above", EightAndAHalfExample(), 5.5f, 18.0f, false, 0},
       }) {
    std::vector<Line> lines{c.line};
    ComputeSegmentTable(lines, c.race_length, c.reference);
    EXPECT_EQ(lines[0].figures.s1, c.line.figures.s1) << c.name << ": the line's own S1 stays";
    if (c.replaced) {
      EXPECT_EQ(lines[0].s1a, c.reference) << c.name;
      EXPECT_FLOAT_EQ(lines[0].epa, c.epa) << c.name;
    } else {
      EXPECT_EQ(lines[0].s1a, c.line.figures.s1) << c.name;
      EXPECT_EQ(lines[0].epa, c.line.figures.ep) << c.name;
    }
  }
}

TEST(SegmentTable, ReferenceVelocityIsInterceptPlusSlopeTimesTodaysLength) {
  // The inputs and results are exact in binary, which allows exact comparison: 15 + 0.5 x 6 = 18.
  EXPECT_EQ(ReferenceVelocity({.reference_intercept = 15.0f, .reference_slope = 0.5f}, 6.0f),
            18.0f);
  EXPECT_EQ(ReferenceVelocity({.reference_intercept = 16.25f, .reference_slope = 0.25f}, 8.5f),
            18.375f);
}

TEST(TimeDistances, RowsByTodaysLengthAndTheLinesLength) {
  struct Case {
    float today, rlgth;
    double a, b, c;
  };
  // The pairs sit on both sides of the limits: a line of 7.9 against 8, and of 9.9 against 10.
  // Today at 10 can still use the third row, while 12 with a line of 8 falls to the last; at 7.5
  // the line's length of 12 has no effect.
  for (const Case& c : {Case{6.0f, 6.0f, 440, 440, 440}, Case{7.5f, 12.0f, 440, 440, 770},
                        Case{8.0f, 7.9f, 660, 660, 440}, Case{8.0f, 8.0f, 880, 440, 440},
                        Case{8.0f, 10.0f, 880, 880, 0}, Case{10.0f, 7.0f, 660, 660, 880},
                        Case{10.0f, 9.9f, 880, 440, 880}, Case{10.0f, 10.0f, 880, 880, 440},
                        Case{12.0f, 7.9f, 660, 660, 1320}, Case{12.0f, 8.0f, 880, 880, 880}}) {
    TimeDistances yards = TimeDistancesFor(c.today, c.rlgth);
    EXPECT_EQ(yards.a, c.a) << c.today << " " << c.rlgth;
    EXPECT_EQ(yards.b, c.b) << c.today << " " << c.rlgth;
    EXPECT_EQ(yards.c, c.c) << c.today << " " << c.rlgth;
  }
}

// A line at today's length (so S3A = S3 and S1 stays) with the given segment velocities.
Line Velocities(int post, float s1, float s2, float s3) {
  Line line;
  line.input.post = static_cast<int16_t>(post);
  line.input.rlgth = 8.5f;
  line.figures.s1 = s1;
  line.figures.s2 = s2;
  line.figures.s3 = s3;
  // Set because % Early is computed from Early, which is taken from EP when S1 is kept.
  line.figures.ep = 18.0f;
  return line;
}

TEST(SegmentTable, TiedBestLinesBothRankFirstAndTheFirstGivesTheBestTime) {
  // 8.5 furlongs today: Time = 880 / S1 + 440 / S2 + 550 / S3A.
  std::vector<Line> lines{Velocities(3, 21.0f, 15.5f, 17.0f), Velocities(1, 19.0f, 18.0f, 17.0f),
                          Velocities(2, 17.0f, 18.0f, 19.0f)};
  ComputeSegmentTable(lines, 8.5f, 18.0f);
  // The averages are 17.83, 18 and 18; the tie at rank 1 uses up rank 2, so the slowest average is
  // third.
  EXPECT_EQ(lines[0].avg_rank, 3);
  EXPECT_EQ(lines[1].avg_rank, 1);
  EXPECT_EQ(lines[2].avg_rank, 1);
  // 880 / 19 + 440 / 18 + 550 / 17 = 46.316 + 24.444 + 32.353.
  EXPECT_FLOAT_EQ(lines[1].time, 103.113174f);
  EXPECT_EQ(lines[1].bl, 0.0f);
  // Its time is about 105.157, or 2.043 seconds more, at 5 lengths a second.
  EXPECT_FLOAT_EQ(lines[2].bl, 10.216713f);
  EXPECT_FLOAT_EQ(lines[0].bl, -2.3418808f);  // faster projected time than the best line
  EXPECT_EQ(SegmentOrder(lines), (std::vector<size_t>{1, 2, 0}));
}

TEST(SegmentTable, ALineWithoutFiguresIsNeverTheBestWhileAnotherHasThem) {
  std::vector<Line> lines{Velocities(1, 19.0f, std::numeric_limits<float>::quiet_NaN(), 17.0f),
                          Velocities(2, 17.0f, 18.0f, 19.0f)};
  // The NaN in S2 spreads to the average and to Time, and the ranking puts it after the numbers,
  // so this line cannot supply the best time.
  ComputeSegmentTable(lines, 8.5f, 18.0f);
  EXPECT_EQ(lines[0].avg_rank, 2);
  EXPECT_EQ(lines[1].avg_rank, 1);
  EXPECT_EQ(lines[0].r2, 2);
  EXPECT_TRUE(std::isnan(lines[0].time));
  EXPECT_EQ(lines[1].bl, 0.0f);
  EXPECT_EQ(SegmentOrder(lines), (std::vector<size_t>{1, 0}));
}

TEST(SegmentTable, NoLines) {
  std::vector<Line> lines;
  // With no line ranked 1, the function returns before it reads a best time.
  ComputeSegmentTable(lines, 6.0f, 18.0f);
  EXPECT_TRUE(SegmentOrder(lines).empty());
}

}  // namespace
}  // namespace pace
