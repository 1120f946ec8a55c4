// Tests of the floating-point texts: values worked out by hand on every system, and where the C++
// library has the floating-point to_chars and from_chars, the C library's fallbacks against them.
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace platform {
namespace {

TEST(NumberText, ShortestTextOfFloats) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.0f, "0"},
      {-0.0f, "-0"},
      {1.5f, "1.5"},
      {-2.25f, "-2.25"},
      {0.1f, "0.1"},
      {0.3f, "0.3"},
      {100.0f, "100"},
      {123456.0f, "123456"},
      {16777216.0f, "16777216"},  // fixed: 8 characters against 13
      {1e7f, "1e+07"},            // scientific: 5 against 8
      {0.001f, "0.001"},          // a tie of 5: fixed
      {0.0001f, "1e-04"},
      {1e10f, "1e+10"},
      {1e-45f, "1e-45"},                 // the least float
      {3.4028235e38f, "3.4028235e+38"},  // the largest
      {1.0f / 3.0f, "0.33333334"},       // 8 digits are the shortest
      {2.1474836e9f, "2147483648"},  // fixed, 10 characters whatever the digits: the exact value
      {33584488.0f, "33584488"},     // not 33584490, which reads back too: the exact value
      {std::numeric_limits<float>::infinity(), "inf"},
      {-std::numeric_limits<float>::infinity(), "-inf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShortestText(c.value), c.text) << c.text;
    EXPECT_EQ(by_c_library::ShortestText(c.value), c.text) << c.text;
  }
}

TEST(NumberText, FixedTextRoundsTheExactValueTiesToEven) {
  const struct {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {0.125, 2, "0.12"},  // a tie, exactly: to even
      {0.375, 2, "0.38"},  // a tie, exactly: to even
      {2.675, 2, "2.67"},  // 2.67499999... in binary
      {-0.004, 2, "-0.00"}, {1e21, 1, "1000000000000000000000.0"},
      {123.456, 0, "123"},  {0.5, 0, "0"},
      {1.5, 0, "2"},        {1e-7, 9, "0.000000100"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FixedText(c.value, c.decimals), c.text) << c.text;
    EXPECT_EQ(by_c_library::FixedText(c.value, c.decimals), c.text) << c.text;
  }
}

TEST(NumberText, NumbersOfTexts) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* text;
    std::optional<double> value;
  } cases[] = {
      {"5.20", 5.2},
      {"-3", -3.0},
      {".5", 0.5},
      {"5.", 5.0},
      {"1e5", 1e5},
      {"1E+05", 1e5},
      {"2.5e-3", 2.5e-3},
      {"inf", inf},
      {"-INFINITY", -inf},
      {"0", 0.0},
      {"-0.000", -0.0},
      {"", std::nullopt},
      {"-", std::nullopt},
      {".", std::nullopt},
      {"+1", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"1e", std::nullopt},
      {"1e+", std::nullopt},
      {"0x10", std::nullopt},
      {"1,5", std::nullopt},
      {"infin", std::nullopt},
      {"1e400", std::nullopt},
      {"1e-400", std::nullopt},
      {"abc", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DoubleOfText(c.text), c.value) << c.text;
    EXPECT_EQ(by_c_library::DoubleOfText(c.text), c.value) << c.text;
  }
  EXPECT_TRUE(std::isnan(*by_c_library::DoubleOfText("nan")));
  EXPECT_TRUE(std::isnan(*by_c_library::DoubleOfText("NaN(1a_)")));
  EXPECT_EQ(by_c_library::FloatOfText("1e39"), std::nullopt);  // beyond a float
  EXPECT_EQ(FloatOfText("1e39"), std::nullopt);
  EXPECT_EQ(by_c_library::FloatOfText("0.1"), 0.1f);
  EXPECT_EQ(by_c_library::FloatOfText("3.4028235e38"), 3.4028235e38f);
}

#if defined(__cpp_lib_to_chars)

// Floats across the whole range of bit patterns, every sign and exponent, against the C++
// library's own.
TEST(NumberText, TheCLibraryAgreesWithToCharsAcrossTheFloats) {
  constexpr uint32_t kStride = 4099;  // a prime: every last digit of the bits is met
  int compared = 0;
  for (uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += kStride) {
    const float value = std::bit_cast<float>(static_cast<uint32_t>(bits));
    if (std::isnan(value)) continue;
    ASSERT_EQ(by_c_library::ShortestText(value), ShortestText(value)) << bits;
    const std::string text = ShortestText(value);
    ASSERT_EQ(by_c_library::FloatOfText(text), FloatOfText(text)) << text;
    ++compared;
  }
  EXPECT_GT(compared, 1000000);
}

TEST(NumberText, TheCLibraryAgreesWithFromChars) {
  const std::vector<std::string> texts = {
      "4.9e-324", "2.4e-324", "2.5e-324",   "1.7976931348623157e308",
      "1.8e308",  "0e999",    "00012.5000", "1.e5",
      "nan()",    "nan(",     "-nan",       "inFinity",
      "1e-45",    "7e-46"};
  for (const std::string& text : texts) {
    EXPECT_EQ(by_c_library::DoubleOfText(text).has_value(), DoubleOfText(text).has_value()) << text;
    EXPECT_EQ(by_c_library::FloatOfText(text).has_value(), FloatOfText(text).has_value()) << text;
  }
}

#endif

}  // namespace
}  // namespace platform
