#include "pace/pace_figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "console/fields.h"

namespace pace {
namespace {

Line MakeLine(float rlgth, float t1, float t2, float t3, float l1, float l2, float l3) {
  Line line;
  line.input.rlgth = rlgth;
  line.input.t1 = t1;
  line.input.t2 = t2;
  line.input.t3 = t3;
  line.input.l1 = l1;
  line.input.l2 = l2;
  line.input.l3 = l3;
  ComputePaceFigures(line);
  return line;
}

// The value rounded to `decimals`, as the report writes it.
std::string Fixed(float value, int decimals) {
  std::string text = console::FormatReal(value, 12, decimals);
  return text.substr(text.find_first_not_of(' '));
}

struct Figure {
  const char* name;
  float Line::*column;
  const char* want;
  int decimals;
};

TEST(PaceFigures, SixFurlongLineInBandOne) {
  Line line = MakeLine(6.0f, 22.40f, 45.60f, 70.80f, 2.00f, 1.50f, 0.50f);
  for (const Figure& f : {Figure{"LV1", &Line::lv1, "19.643", 3},
                          {"LV2", &Line::lv2, "18.966", 3},
                          {"LV3", &Line::lv3, "17.460", 3},
                          {"HT1", &Line::ht1, "22.731", 3},
                          {"S1", &Line::s1, "19.357", 3},
                          {"HT2", &Line::ht2, "45.858", 3},
                          {"S2", &Line::s2, "19.025", 3},
                          {"HT3", &Line::ht3, "70.894", 3},
                          {"S3", &Line::s3, "17.575", 3},
                          {"EP", &Line::ep, "19.190", 3},
                          {"SP", &Line::sp, "18.300", 3},
                          {"AC2", &Line::ac2, "-.003295", 6}}) {
    EXPECT_EQ(Fixed(line.*f.column, f.decimals), f.want) << f.name;
  }
}

TEST(PaceFigures, EightAndAHalfFurlongLineInBandTwo) {
  Line line = MakeLine(8.5f, 47.20f, 71.60f, 103.40f, 3.00f, 2.25f, 1.00f);
  for (const Figure& f : {Figure{"S1", &Line::s1, "18.439", 3},
                          {"S2", &Line::s2, "18.120", 3},
                          {"S3", &Line::s3, "17.416", 3},
                          {"EP", &Line::ep, "18.331", 3},
                          {"SP", &Line::sp, "17.768", 3}}) {
    EXPECT_EQ(Fixed(line.*f.column, f.decimals), f.want) << f.name;
  }
}

TEST(PaceFigures, SevenAndAHalfFurlongsUsesTheShortCallsAndA770YardFinalSegment) {
  // A horse on the lead throughout runs at the race's velocities: 440 / 22, 440 / 22, 770 / 44.
  Line line = MakeLine(7.5f, 22.0f, 44.0f, 88.0f, 0, 0, 0);
  EXPECT_EQ(line.ht1, 22.0f);
  EXPECT_EQ(line.ht2, 44.0f);
  EXPECT_EQ(line.ht3, 88.0f);
  EXPECT_EQ(line.s1, 20.0f);
  EXPECT_EQ(line.s2, 20.0f);
  EXPECT_EQ(line.s3, 17.5f);
  EXPECT_EQ(line.s1, line.lv1);
  EXPECT_EQ(line.s3, line.lv3);
  EXPECT_EQ(line.ep, 20.0f);  // 880 / 44
}

TEST(PaceFigures, SameTimesAtNineFurlongsUseTheLongCalls) {
  Line line = MakeLine(9.0f, 44.0f, 66.0f, 110.0f, 0, 0, 0);
  EXPECT_EQ(line.s1, 20.0f);  // 880 / 44
  EXPECT_EQ(line.s2, 20.0f);  // 440 / 22
  EXPECT_EQ(line.s3, 15.0f);  // 660 / 44
  EXPECT_EQ(line.ep, 20.0f);  // 1320 / 66
  EXPECT_EQ(line.sp, 17.5f);
  EXPECT_EQ(line.ac2, static_cast<float>(-5.0 / ((1980.0 - 880.0) / 2)));
}

TEST(PaceFigures, EqualCallTimesGiveNonFiniteFiguresAndTheRestIsComputed) {
  Line line = MakeLine(6.0f, 22.40f, 22.40f, 70.80f, 0, 0, 0);
  EXPECT_TRUE(std::isinf(line.lv2));
  EXPECT_FALSE(std::isfinite(line.s2));
  EXPECT_EQ(line.s1, line.lv1);
  EXPECT_EQ(Fixed(line.s1, 3), "19.643");  // 440 / 22.40
  // On the lead at the second call: 0 lengths x an infinite cost per length.
  EXPECT_TRUE(std::isnan(line.ht2));
  EXPECT_TRUE(std::isnan(line.ep));
}

TEST(PercentEarly, IsTheShareOfEarlyPace) {
  EXPECT_EQ(Fixed(PercentEarly(19.189644f, 17.575052f), 2), "52.20");
  EXPECT_EQ(PercentEarly(20.0f, 20.0f), 50.0f);
  EXPECT_TRUE(std::isnan(PercentEarly(0, 0)));
}

}  // namespace
}  // namespace pace
