/*
 * Turns values into fixed columns and columns back into values, and compares the results exactly.
 * Most tests walk a table of inputs and expected results, and the failing input is printed with
 * the mismatch. Formatted fields are compared as whole strings, so padding and asterisks count as
 * much as digits. Parsed reals are compared without a tolerance, so a result one float away from
 * the nearest one fails.
 */
#include "console/fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace console {
namespace {

TEST(FormatReal, WritesFixedPointFormsRoundedHalfAwayFromZero) {
  struct Case {
    float value;
    int width, decimals;
    const char* want;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // 5.25 and 0.125 are exact in binary, so they are true ties: 5.25 with one decimal gives 5.3,
  // where rounding half to even would give 5.2. 999.994 rounds down to 999.99 and just fills six
  // columns. With 0 decimals the point is still written, so 1000 takes five columns.
  for (const Case& c : {
           Case{0.5f, 5, 2, "  .50"},      Case{-0.5f, 5, 2, " -.50"},
           Case{0.0f, 5, 2, "  .00"},      Case{-0.0f, 5, 2, "  .00"},
           Case{-0.001f, 5, 2, "  .00"},  // no minus sign on a value that rounds to zero
           Case{5.25f, 5, 1, "  5.3"},    // an exact tie goes away from zero
           Case{-5.25f, 5, 1, " -5.3"},    Case{0.125f, 6, 2, "   .13"},
           Case{52.288f, 6, 2, " 52.29"},  Case{19.189644f, 6, 3, "19.190"},
           Case{1000.0f, 6, 2, "******"},  // 1000.00 needs seven columns
           Case{999.994f, 6, 2, "999.99"}, Case{-99.99f, 6, 2, "-99.99"},
           Case{-100.0f, 6, 2, "******"},  Case{inf, 6, 2, "******"},
           Case{-inf, 4, 1, "****"},       Case{std::nanf(""), 5, 2, "*****"},
           Case{6.0f, 5, 1, "  6.0"},      Case{8.318182f, 5, 1, "  8.3"},
           Case{1000.0f, 5, 0, "1000."},
       }) {
    EXPECT_EQ(FormatReal(c.value, c.width, c.decimals), c.want)
        << c.value << " in " << c.width << "." << c.decimals;
  }
}

TEST(AppendFields, AppendTheFormattedColumns) {
  std::string out = "ab";
  AppendReal(out, 5.25f, 5, 1);
  AppendInt(out, -12, 4);
  AppendText(out, "XYZ", 2);
  // A value that does not fit still appends its full width, here six asterisks, so fields after it
  // keep their columns.
  AppendReal(out, 1000.0f, 6, 2);
  EXPECT_EQ(out, "ab  5.3 -12XY******");
}

TEST(FormatInt, RightAlignsAndOverflowsToAsterisks) {
  EXPECT_EQ(FormatInt(7, 3), "  7");
  EXPECT_EQ(FormatInt(-12, 4), " -12");
  EXPECT_EQ(FormatInt(123, 3), "123");
  EXPECT_EQ(FormatInt(1000, 3), "***");
  // The minus sign takes a column of its own: -100 needs four, though 100 fits in three.
  EXPECT_EQ(FormatInt(-100, 3), "***");
  EXPECT_EQ(FormatInt(0, 2), " 0");
}

TEST(FormatText, CutsOrPadsOnTheRight) {
  EXPECT_EQ(FormatText("ABC", 5), "ABC  ");
  EXPECT_EQ(FormatText("ABCDEFGHIJKL", 10), "ABCDEFGHIJ");
  EXPECT_EQ(FormatText("", 2), "  ");
}

TEST(ParseInt, IgnoresBlanksAnywhereAndRejectsWhatIsNotANumber) {
  struct Case {
    const char* field;
    std::optional<int16_t> want;
  };
  // Both ends of the 16-bit range are accepted and 32768, one past the upper end, is refused
  // rather than wrapped. A sign without digits is not a number, while a field without any
  // characters is 0.
  for (const Case& c : {
           Case{"  12", 12},
           Case{"1 2 ", 12},
           Case{" -5", -5},
           Case{"+7", 7},
           Case{"   ", 0},
           Case{"", 0},
           Case{"-32768", -32768},
           Case{"32767", 32767},
           Case{"32768", std::nullopt},
           Case{"99999", std::nullopt},
           Case{"1a", std::nullopt},
           Case{"-", std::nullopt},
           Case{"1.0", std::nullopt},
           Case{"--1", std::nullopt},
           Case{"XYZ", std::nullopt},
       }) {
    EXPECT_EQ(ParseInt(c.field), c.want) << "'" << c.field << "'";
  }
}

TEST(ParseReal, TakesImpliedDecimalsOnlyWithoutAPoint) {
  struct Case {
    const char* field;
    int implied;
    float want;
  };
  // An exponent does not switch the implied decimals off, only a point does: 17d+0 with 1 is 1.7,
  // but 2.5D1 with 2 is 2.5 times ten, 25.
  for (const Case& c : {
           Case{"1725", 3, 1.725f},
           Case{"  7020", 2, 70.20f},
           Case{"3", 2, 0.03f},
           Case{" 22.40", 0, 22.40f},
           Case{"1.5", 3, 1.5f},
           Case{" 1 . 5", 2, 1.5f},
           Case{"-.5", 2, -0.5f},
           Case{"  ", 2, 0.0f},
           Case{"1E2", 0, 100.0f},
           Case{"2.5D1", 2, 25.0f},
           Case{"25e-1", 0, 2.5f},
           Case{"17d+0", 1, 1.7f},
           Case{" -1320", 0, -1320.0f},
           Case{"+4.5", 1, 4.5f},
       }) {
    auto value = ParseReal(c.field, c.implied);
    // Stops the test here on an empty result, because the next line dereferences it.
    ASSERT_TRUE(value.has_value()) << "'" << c.field << "'";
    EXPECT_EQ(*value, c.want) << "'" << c.field << "'";
  }
}

TEST(ParseReal, RoundsTheExactDecimalValueOnceToTheNearestFloat) {
  // 2^24 + 1 lies halfway between two floats: the even one, 2^24, is taken.
  EXPECT_EQ(ParseReal("16777217", 0), 16777216.0f);
  // Halfway between 16777218 and 16777220; the tie goes to the float with the even significand,
  // here the upper one.
  EXPECT_EQ(ParseReal("16777219", 0), 16777220.0f);
  EXPECT_EQ(ParseReal("0.1", 0), 0.1f);
  EXPECT_EQ(ParseReal("1", 10), 1e-10f);
  // Just above the largest float plus half its last unit: inf.
  auto beyond = ParseReal("3.4028236e38", 0);
  ASSERT_TRUE(beyond.has_value());
  EXPECT_TRUE(std::isinf(*beyond));
  auto negative_zero = ParseReal("-0.00", 0);
  ASSERT_TRUE(negative_zero.has_value());
  // Since -0.0 compares equal to 0.0, only the sign bit shows that the minus sign was kept.
  EXPECT_TRUE(std::signbit(*negative_zero));
}

TEST(ParseReal, OverflowIsInfAndMalformedFieldsAreNotNumbers) {
  auto huge = ParseReal("1e99", 0);
  ASSERT_TRUE(huge.has_value());
  EXPECT_TRUE(std::isinf(*huge));
  for (const char* field : {"abc", "1.2.3", "1E", "E5", ".", "-", "1-", "12,5", "1e5x", "1..2"}) {
    EXPECT_FALSE(ParseReal(field, 2).has_value()) << "'" << field << "'";
  }
}

TEST(Columns, PadsColumnsPastTheEndOfTheRecord) {
  EXPECT_EQ(Columns("ABCDEF", 2, 3), "BCD");
  // Columns 5 to 8 of a six-character record: two characters, then two blanks.
  EXPECT_EQ(Columns("ABCDEF", 5, 4), "EF  ");
  EXPECT_EQ(Columns("AB", 9, 2), "  ");
}

}  // namespace
}  // namespace console
