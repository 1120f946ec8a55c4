/*
 * Checks the pace formulas against worked examples, the limits of the distance bands and the
 * percentage on its own. The examples run through one table: each case holds the inputs of a line
 * and the figures expected from it, and a single loop computes the line once and compares the
 * listed figures as rounded text. Separate tests cover what rounded text cannot show well, namely
 * infinite and not-a-number results and exact band limits.
 */
#include "trans/pace_figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "console/fields.h"

namespace trans {
namespace {

// The value rounded to `decimals`, as the report writes it.
std::string Fixed(float value, int decimals) {
  // Twelve columns leave room for the figures used here; the leading blanks are then cut so that
  // expected values can be written without padding. A value below 1 has no zero before its point,
  // as in "-.003295".
  std::string text = console::FormatReal(value, 12, decimals);
  return text.substr(text.find_first_not_of(' '));
}

// One expected figure. The member pointer lets a table row choose which result to compare, and a
// row that gives no decimals is compared at three.
struct Figure {
  const char* name;
  float PaceFigures::*column;
  const char* want;
  int decimals = 3;
};

TEST(PaceFigures, WorkedExamples) {
  struct Case {
    const char* name;
    PaceInputs line;
    std::vector<Figure> want;
  };
  // In the first case LV1 = 440 / 22.40 = 19.643, HT1 = 22.40 + 2 x (0.3617 - 0.19643) = 22.731
  // and S1 = 440 / 22.731 = 19.357. AC2 = (17.575 - 19.025) / 440 = -.003295, which needs six
  // decimals to show anything useful. Lengths left out of a case are 0, so the horse's times equal
  // the race's.
  const Case cases[] = {
      {"6 furlongs, band 1",
       {.rlgth = 6.0f, .t1 = 22.40f, .t2 = 45.60f, .t3 = 70.80f, .l1 = 2, .l2 = 1.5f, .l3 = 0.5f},
       {{"LV1", &PaceFigures::lv1, "19.643"},
        {"LV2", &PaceFigures::lv2, "18.966"},
        {"LV3", &PaceFigures::lv3, "17.460"},
        {"HT1", &PaceFigures::ht1, "22.731"},
        {"S1", &PaceFigures::s1, "19.357"},
        {"HT2", &PaceFigures::ht2, "45.858"},
        {"S2", &PaceFigures::s2, "19.025"},
        {"HT3", &PaceFigures::ht3, "70.894"},
        {"S3", &PaceFigures::s3, "17.575"},
        {"EP", &PaceFigures::ep, "19.190"},
        {"SP", &PaceFigures::sp, "18.300"},
        {"AC2", &PaceFigures::ac2, "-.003295", 6}}},
      {"8.5 furlongs, band 2",
       {.rlgth = 8.5f, .t1 = 47.20f, .t2 = 71.60f, .t3 = 103.40f, .l1 = 3, .l2 = 2.25f, .l3 = 1},
       {{"S1", &PaceFigures::s1, "18.439"},
        {"S2", &PaceFigures::s2, "18.120"},
        {"S3", &PaceFigures::s3, "17.416"},
        {"EP", &PaceFigures::ep, "18.331"},
        {"SP", &PaceFigures::sp, "17.768"}}},
      // 440 / 23 = 19.1304; 440 / 25 = 17.6; 45 + 2 x (0.3617 - 0.191304) = 45.3408;
      // 70 + 1 x (0.3617 - 0.176) = 70.1857; 880 / 45.3408 = 19.4086; 440 / 24.8449 = 17.7099.
      {"6 furlongs, lengths at the second call and the finish only",
       {.rlgth = 6.0f, .t1 = 22, .t2 = 45, .t3 = 70, .l2 = 2, .l3 = 1},
       {{"LV2", &PaceFigures::lv2, "19.130"},
        {"LV3", &PaceFigures::lv3, "17.600"},
        {"HT2", &PaceFigures::ht2, "45.3408", 4},
        {"HT3", &PaceFigures::ht3, "70.1857", 4},
        {"EP", &PaceFigures::ep, "19.4086", 4},
        {"S3", &PaceFigures::s3, "17.7099", 4}}},
      // On the lead throughout the horse runs at the race's velocities: 440 / 22, 440 / 22,
      // 770 / 44 in the 770-yard final segment of 7.5 furlongs (the short calls).
      {"7.5 furlongs on the lead",
       {.rlgth = 7.5f, .t1 = 22, .t2 = 44, .t3 = 88},
       {{"HT1", &PaceFigures::ht1, "22.000"},
        {"HT3", &PaceFigures::ht3, "88.000"},
        {"S1", &PaceFigures::s1, "20.000"},
        {"S2", &PaceFigures::s2, "20.000"},
        {"S3", &PaceFigures::s3, "17.500"},
        {"LV3", &PaceFigures::lv3, "17.500"},
        {"EP", &PaceFigures::ep, "20.000"}}},
      // The same times at 9 furlongs use the long calls: 880 / 44, 440 / 22, 660 / 44, 1320 / 66;
      // AC2 = (15 - 20) / ((1980 - 880) / 2).
      {"9 furlongs on the lead",
       {.rlgth = 9.0f, .t1 = 44, .t2 = 66, .t3 = 110},
       {{"S1", &PaceFigures::s1, "20.000"},
        {"S2", &PaceFigures::s2, "20.000"},
        {"S3", &PaceFigures::s3, "15.000"},
        {"EP", &PaceFigures::ep, "20.000"},
        {"SP", &PaceFigures::sp, "17.500"},
        {"AC2", &PaceFigures::ac2, "-.009091", 6}}},
  };
  for (const Case& c : cases) {
    PaceFigures figures = ComputePaceFigures(c.line);
    for (const Figure& f : c.want) {
      // The message names the case and the figure, since every comparison fails at this same
      // place.
      EXPECT_EQ(Fixed(figures.*f.column, f.decimals), f.want) << c.name << ": " << f.name;
    }
  }
}

TEST(PaceFigures, EqualCallTimesGiveNonFiniteFiguresAndTheRestIsComputed) {
  // LV2 = 440 / (22.40 - 22.40) is infinite. No step stops on it, so it spreads to the figures
  // built on HT2, while S1 depends on the first call alone and stays ordinary.
  PaceFigures f = ComputePaceFigures({.rlgth = 6.0f, .t1 = 22.40f, .t2 = 22.40f, .t3 = 70.80f});
  EXPECT_TRUE(std::isinf(f.lv2));
  EXPECT_FALSE(std::isfinite(f.s2));
  EXPECT_EQ(Fixed(f.s1, 3), "19.643");  // 440 / 22.40
  // On the lead at the second call: 0 lengths x an infinite cost per length.
  EXPECT_TRUE(std::isnan(f.ht2));
  EXPECT_TRUE(std::isnan(f.ep));
}

TEST(CallPoints, BandLimits) {
  struct Case {
    float rlgth;
    int band;
    double d1, d2;
  };
  // 7.5 and 7.6 stand on either side of the only limit that belongs to the shorter band; 10 and 12
  // are the first lengths of theirs, and 11.9 is still band 3.
  for (const Case& c : {Case{7.5f, 1, 440, 880}, Case{7.6f, 2, 880, 1320}, Case{10, 3, 880, 1760},
                        Case{11.9f, 3, 880, 1760}, Case{12, 4, 880, 2200}}) {
    CallPoints calls = CallPointsFor(c.rlgth);
    EXPECT_EQ(calls.band, c.band) << c.rlgth;
    EXPECT_EQ(calls.d1, c.d1) << c.rlgth;
    EXPECT_EQ(calls.d2, c.d2) << c.rlgth;
  }
}

TEST(PercentEarly, IsTheShareOfEarlyPace) {
  // The detail line of the 6-furlong example: EP 19.189644, S3 17.575052.
  EXPECT_EQ(Fixed(PercentEarly(19.189644f, 17.575052f), 2), "52.20");
  // 100 x 19.4086 / (19.4086 + 17.7099) = 52.288.
  EXPECT_EQ(Fixed(PercentEarly(19.4086f, 17.7099f), 2), "52.29");
  // Equal paces split evenly: 2000 / 40 is exactly 50, so no rounding is needed.
  EXPECT_EQ(PercentEarly(20.0f, 20.0f), 50.0f);
  // With both paces zero the formula is 0 / 0, and the result is passed on as not a number.
  EXPECT_TRUE(std::isnan(PercentEarly(0, 0)));
}

}  // namespace
}  // namespace trans
