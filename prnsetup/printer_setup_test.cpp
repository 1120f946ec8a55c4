#include "prnsetup/printer_setup.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace prnsetup {
namespace {

TEST(ControlStrings, AreSentExactlyAsTheyStand) {
  EXPECT_EQ(kDotMatrixString, std::string_view("\x1b\x0f", 2));
  EXPECT_EQ(kLaserResetString.size(), 9u);
  EXPECT_EQ(kLaserResetString.substr(1), "%-12345X");
  ASSERT_EQ(kLaserFontString.size(), 37u);
  EXPECT_EQ(std::count(kLaserFontString.begin(), kLaserFontString.end(), '\x1b'), 2);
  EXPECT_EQ(kLaserFontString[0], '\x1b');
  EXPECT_EQ(kLaserFontString[4], '\x1b');
  EXPECT_EQ(kLaserFontString.substr(1, 3), "(8U");
  EXPECT_EQ(kLaserFontString.substr(5), "(s0p(16.66h(s8.5v(s0s(s0b(s4102T");
}

}  // namespace
}  // namespace prnsetup
