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

TEST(RanksAbove, NaNIsBelowEveryNumber) {
  EXPECT_TRUE(RanksAbove(-kInf, kNaN));
  EXPECT_FALSE(RanksAbove(kNaN, -kInf));
  EXPECT_FALSE(RanksAbove(kNaN, kNaN));
  EXPECT_FALSE(RanksAbove(1.0f, 1.0f));
}

}  // namespace
}  // namespace pace
