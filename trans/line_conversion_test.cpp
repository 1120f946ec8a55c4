/*
 * Checks the line conversion and the % Early preview together, from a distance in yards to the
 * percentage as it is displayed. Most tests build a line, run ConvertLine to fill the race length
 * and call times, then look at the stored fields or pass the line on to the preview. The
 * percentage tests depend on that order, because the preview reads only converted fields. Missing
 * times and zero divisors are covered as well as ordinary lines.
 */
#include "trans/line_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "console/fields.h"
#include "trans/pace_figures.h"

namespace trans {
namespace {

PastLine LineOf(int16_t distance, float t2f, float t4f, float t6f, float t8f, float t10f,
                float final_time) {
  PastLine line;
  line.distance = distance;
  line.fractional_times = {t2f, t4f, t6f, t8f, t10f};
  line.final_time = final_time;
  return line;
}

// The distances sit at or next to the band limits: 1650 yards is 7.5 furlongs and stays in band 1,
// 1672 is 7.6, 2199 falls just short of 10, and 2200 and 2640 are exactly 10 and 12.
TEST(LineConversion, BandsPickTheTimesAtTheCallPoints) {
  struct Case {
    int16_t yards;
    int band;
    float t1, t2;
  };
  // The fractional times 1 to 5 stand for the 2- to 10-furlong times.
  for (const Case& c : {Case{1320, 1, 1, 2}, Case{1650, 1, 1, 2}, Case{1672, 2, 2, 3},
                        Case{2199, 2, 2, 3}, Case{2200, 3, 2, 4}, Case{2640, 4, 2, 5}}) {
    PastLine line = LineOf(c.yards, 1, 2, 3, 4, 5, 70);
    ConvertLine(1, line);
    EXPECT_EQ(line.rlgth, static_cast<float>(c.yards / 220.0)) << c.yards;
    EXPECT_EQ(CallPointsFor(line.rlgth).band, c.band) << c.yards;
    EXPECT_EQ(line.t1, c.t1) << c.yards;
    EXPECT_EQ(line.t2, c.t2) << c.yards;
    EXPECT_EQ(line.t3, 70.0f) << c.yards;
  }
}

TEST(LineConversion, CommentTextColumns) {
  struct Case {
    int line;
    int16_t number;
    const char* code;
    const char* want;
  };
  // Three columns hold -99 but neither 1000 nor -100, which turn into asterisks without moving the
  // text after them.
  for (const Case& c : {Case{1, 45, "C ", " 1-C - 45-   stalked,wknd"},
                        Case{3, -99, "AB", " 3-AB--99-   stalked,wknd"},
                        Case{2, 1000, "AB", " 2-AB-***-   stalked,wknd"},
                        Case{4, -100, "  ", " 4-  -***-   stalked,wknd"}}) {
    PastLine line;
    line.comment_number = c.number;
    line.comment_code = c.code;
    line.comment_words = "stalked,wknd";
    ConvertLine(c.line, line);
    EXPECT_EQ(line.comment, c.want) << c.number;
  }
}

TEST(PercentEarly, SixFurlongExample) {
  PastLine line = LineOf(1320, 22, 45, 0, 0, 0, 70);
  line.l2 = 2;
  line.l3 = 1;
  ConvertLine(1, line);
  // EP 19.4086 and S3 17.7099 (the pace figures' worked example): 52.288.
  float percent = PreviewPercentEarly(line);
  EXPECT_NEAR(percent, 52.288, 5e-4);
  EXPECT_EQ(console::FormatReal(percent, 5, 2), "52.29");
}

TEST(PercentEarly, MissingCallTimeGivesZero) {
  // One call time is missing in each pass: first T1 is 0 with T2 45, then T1 is 22 with T2 0.
  for (float t1 : {0.0f, 22.0f}) {
    PastLine line = LineOf(1320, t1, t1 == 0 ? 45.0f : 0.0f, 0, 0, 0, 70);
    ConvertLine(1, line);
    EXPECT_EQ(PreviewPercentEarly(line), 0.0f) << t1;
  }
}

TEST(PercentEarly, MissingFinalTimeStillGivesAFigure) {
  // LV3 = 440 / (0 - 45) = -9.7778; HT3 = 0 + 1 x (0.3617 + 0.097778) = 0.45948;
  // S3 = 440 / (0.45948 - 45.34078) = -9.80364; % Early = 100 x 19.40857 / 9.60493 = 202.07.
  PastLine line = LineOf(1320, 22, 45, 0, 0, 0, 0);
  line.l2 = 2;
  line.l3 = 1;
  ConvertLine(1, line);
  EXPECT_EQ(console::FormatReal(PreviewPercentEarly(line), 6, 2), "202.07");
}

TEST(PercentEarly, ZeroDivisorShowsAsterisks) {
  // LV2 = 440 / 0 is infinite, so HT2 is minus infinity; EP and S3 both come out as zero, and the
  // percentage is 0 / 0.
  PastLine line = LineOf(1320, 45, 45, 0, 0, 0, 70);  // T2 = T1
  line.l2 = 2;
  ConvertLine(1, line);
  float percent = PreviewPercentEarly(line);
  EXPECT_FALSE(std::isfinite(percent));
  EXPECT_EQ(console::FormatReal(percent, 5, 2), "*****");
}

TEST(PercentEarly, PreviewCoversLinesOneToNpp) {
  HorseRecord horse;
  for (PastLine& line : horse.lines) {
    line = LineOf(1320, 22, 45, 0, 0, 0, 70);
    line.l2 = 2;
    line.l3 = 1;
  }
  ConvertLines(2, horse);
  PreviewPercentEarly(2, horse);
  EXPECT_NEAR(horse.lines[1].percent_early, 52.288, 5e-4);
  EXPECT_EQ(horse.lines[2].rlgth, 0.0f);
  EXPECT_EQ(horse.lines[2].percent_early, 0.0f);
}

}  // namespace
}  // namespace trans
