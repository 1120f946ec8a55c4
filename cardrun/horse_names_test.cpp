// The horses named by pacecard's options: program numbers in any case, a horse without one by
// its post, and the refusals, on races with coupled entries.
#include "cardrun/horse_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/expected_messages.h"

namespace cardrun {
namespace {

namespace expected = tests::expected;

// Posts 1 to 8 with the program numbers of a race of two coupled entries.
const std::vector<RaceHorse> kCoupled = {{1, "2"},  {2, "1"}, {3, "3"}, {4, "4"},
                                         {5, "1A"}, {6, "5"}, {7, "6"}, {8, "7"}};
// Post 3 without a program number, which is post 4's; post 6 without one, which no horse has.
const std::vector<RaceHorse> kWithout = {{1, "1"}, {2, "2"}, {3, ""}, {4, "3"}, {5, "4"}, {6, ""}};

TEST(HorseNames, AHorseIsFoundByItsProgramNumberOrElseRefused) {
  struct Case {
    const std::vector<RaceHorse>* horses;
    std::string name;
    int post;           // 0: refused
    std::string error;  // the message when refused
  };
  for (const Case& c : std::vector<Case>{
           {&kCoupled, "1", 2, ""},
           {&kCoupled, "2", 1, ""},
           {&kCoupled, "1A", 5, ""},
           {&kCoupled, "1a", 5, ""},
           {&kCoupled, "8", 0, expected::NoHorseWithProgram(7, "8", "1, 1A, 2, 3, 4, 5, 6, 7")},
           {&kCoupled, "1B", 0, expected::NoHorseWithProgram(7, "1B", "1, 1A, 2, 3, 4, 5, 6, 7")},
           {&kWithout, "6", 6, ""},
           {&kWithout, "3", 0, expected::NamesMoreThanOneHorse(7, "3", {{3, ""}, {4, "3"}})},
           {&kWithout, "5", 0,
            expected::NoHorseWithProgram(7, "5", "1, 2, 3, 4; posts 3 and 6 have none")},
       }) {
    const platform::Result<int16_t> found = FindHorse(7, *c.horses, c.name);
    EXPECT_EQ(found.ok() ? *found : 0, c.post) << c.name;
    EXPECT_EQ(found.ok() ? "" : found.failure().what, c.error) << c.name;
    if (!found.ok()) {
      EXPECT_EQ(found.failure().kind, platform::Failure::Kind::kNotOnTheCard);
    }
  }
  const std::vector<RaceHorse> twice = {{1, "1"}, {2, "1"}};
  EXPECT_EQ(FindHorse(3, twice, "1").failure().what,
            expected::NamesMoreThanOneHorse(3, "1", {{1, "1"}, {2, "1"}}));
  EXPECT_EQ(FindHorse(3, {{1, ""}}, "2").failure().what,
            expected::NoHorseWithProgram(3, "2", "none; post 1 has none"));
}

}  // namespace
}  // namespace cardrun
