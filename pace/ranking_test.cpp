#include "pace/ranking.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace pace {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(Ranks, HighestFirstTiesShareAndLeaveAGap) {
  struct Case {
    std::vector<float> values;
    std::vector<int> want;
  };
  for (const Case& c :
       {Case{{17.5f, 17.5f, 16.9f}, {1, 1, 3}}, Case{{16.9f, 17.5f, 18.0f, 17.5f}, {4, 2, 1, 2}},
        Case{{kNaN, 5.0f, kNaN, 7.0f}, {3, 2, 3, 1}}, Case{{kInf, -kInf, kNaN, 0.0f}, {1, 3, 4, 2}},
        Case{{kNaN, kNaN}, {1, 1}}, Case{{}, {}}}) {
    EXPECT_EQ(Ranks(c.values), c.want);
  }
}

TEST(Ranks, ALongColumnRanksAsAShortOne) {
  // 0 to 9 ten times over, then a NaN: the ten entries of each value above v rank it
  // 10 * (9 - v) + 1; the NaN ranks below all 100 numbers.
  std::vector<float> values;
  std::vector<int> want;
  for (int i = 0; i < 100; ++i) {
    values.push_back(static_cast<float>(i % 10));
    want.push_back(10 * (9 - i % 10) + 1);
  }
  values.push_back(kNaN);
  want.push_back(101);
  EXPECT_EQ(Ranks(values), want);
}

TEST(RanksAbove, NaNIsBelowEveryNumber) {
  EXPECT_TRUE(RanksAbove(-kInf, kNaN));
  EXPECT_FALSE(RanksAbove(kNaN, -kInf));
  EXPECT_FALSE(RanksAbove(kNaN, kNaN));
  EXPECT_FALSE(RanksAbove(1.0f, 1.0f));
}

}  // namespace
}  // namespace pace
