// The rates as the summary writes them, and their intervals.
#include "backtest/scoring.h"

#include <gtest/gtest.h>

namespace backtest {
namespace {

TEST(RateText, HalfAwayFromZeroToOneDecimal) {
  const struct {
    int hits, races;
    const char* text;
  } cases[] = {
      {1, 8, "12.5"},  {2, 3, "66.7"},   {1, 3, "33.3"},   {1, 16, "6.3"},  // 6.25
      {5, 16, "31.3"}, {1, 80, "1.3"},   {3, 80, "3.8"},   {0, 7, "0.0"},   // 1.25, 3.75
      {7, 7, "100.0"}, {1, 2000, "0.1"}, {1, 2001, "0.0"}, {0, 0, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RateText(c.hits, c.races), c.text) << c.hits << "/" << c.races;
}

TEST(WilsonInterval, WorkedValues) {
  // 5 of 10: centre 0.5, half 1.96 / 1.38415 x sqrt(0.025 + 0.009604) = 0.26340.
  Interval half = WilsonInterval(5, 10);
  EXPECT_NEAR(half.low, 0.23660, 5e-5);
  EXPECT_NEAR(half.high, 0.76340, 5e-5);
  // 0 of 10: from 0 to 2 x 0.19207 / 1.38415 = 0.27753; 10 of 10 the mirror.
  EXPECT_NEAR(WilsonInterval(0, 10).low, 0, 1e-12);
  EXPECT_NEAR(WilsonInterval(0, 10).high, 0.27753, 5e-5);
  EXPECT_NEAR(WilsonInterval(10, 10).low, 0.72247, 5e-5);
  EXPECT_NEAR(WilsonInterval(10, 10).high, 1, 1e-12);
}

}  // namespace
}  // namespace backtest
