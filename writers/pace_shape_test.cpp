#include "writers/pace_shape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace writers {
namespace {

Starter S(const char* style, int quirin) { return {style, quirin, std::nullopt}; }

TEST(PaceShape, LabelsAndTheirBorders) {
  struct Case {
    const char* name;
    std::vector<Starter> starters;
    const char* want;
  };
  const Case cases[] = {
      {"one E with 5, the rest below 5", {S("E", 5), S("P", 4), S("S", 2)}, "lone speed"},
      {"one E/P with 8", {S("E/P", 8), S("E", 4), S("S", 0)}, "lone speed"},
      {"the only 5 is a presser", {S("P", 5), S("E", 4)}, "honest"},
      {"two with 5: not alone", {S("E", 5), S("S", 5)}, "honest"},
      {"two E with 6", {S("E", 6), S("E", 6), S("P", 3)}, "speed duel"},
      {"E with 6 and E/P with 6: no duel", {S("E", 6), S("E/P", 6)}, "honest"},
      {"E with 6 and E with 5", {S("E", 6), S("E", 5)}, "honest"},
      {"three E with 7", {S("E", 7), S("E", 7), S("E", 8)}, "speed duel"},
      {"nobody with 4", {S("E", 3), S("P", 3), S("NA", 0)}, "no speed"},
      {"one with 4", {S("S", 4), S("E", 3)}, "honest"},
      {"no points given", {{"E", std::nullopt, std::nullopt}}, "no speed"},
      {"no starter", {}, "no speed"},
  };
  for (const Case& c : cases) EXPECT_EQ(PaceShapeOf(c.starters).label, c.want) << c.name;
}

TEST(PaceShape, TheGapBetweenTheTwoBestEarlyPaces) {
  std::vector<Starter> starters{
      {"E", 5, 18.5f}, {"P", 3, 18.75f}, {"S", 1, 17.0f}, {"E", 2, std::nullopt}};
  PaceShape shape = PaceShapeOf(starters);
  ASSERT_TRUE(shape.epa_gap.has_value());
  EXPECT_FLOAT_EQ(*shape.epa_gap, 0.25f);
  EXPECT_FALSE(PaceShapeOf({{"E", 5, 18.5f}, {"P", 3, std::nullopt}}).epa_gap.has_value());
}

}  // namespace
}  // namespace writers
