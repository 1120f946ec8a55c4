// Floating-point numbers to text and back (see number_text.h).
#include "platform/number_text.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace platform {
namespace by_c_library {
namespace {

// A decimal M x 10^q, M of exactly `digits` digits unless it is 0.
struct Decimal {
  unsigned long mantissa = 0;
  int exponent = 0;
};

bool ReadsBackAs(const Decimal& decimal, float value) {
  char text[48];
  std::snprintf(text, sizeof text, "%lue%d", decimal.mantissa, decimal.exponent);
  return std::strtof(text, nullptr) == value;
}

// The text of a positive float `value` of the shortest decimal `decimal`, as std::to_chars
// chooses between the notations: the fewer characters. Written fixed without a point, a value
// has as many characters whatever its last digits, and the nearest of them is its own: such a
// float is a whole number (only floats from 2^24 on, which are all whole, have no shorter
// decimal), written exactly.
std::string Notation(Decimal decimal, float value) {
  while (decimal.mantissa % 10 == 0) {
    decimal.mantissa /= 10;
    ++decimal.exponent;
  }
  const std::string digits = std::to_string(decimal.mantissa);
  const int count = static_cast<int>(digits.size());
  const int power = decimal.exponent + count - 1;  // of the first digit
  std::string scientific = digits.substr(0, 1);
  if (count > 1) scientific += "." + digits.substr(1);
  const int magnitude = power < 0 ? -power : power;
  scientific += power < 0 ? "e-" : "e+";
  if (magnitude < 10) scientific += '0';
  scientific += std::to_string(magnitude);
  std::string fixed;
  if (power < 0) {
    fixed = "0." + std::string(static_cast<size_t>(-power - 1), '0') + digits;
  } else if (count <= power + 1) {
    fixed = FixedText(static_cast<double>(value), 0);
  } else {
    fixed = digits.substr(0, static_cast<size_t>(power + 1)) + "." +
            digits.substr(static_cast<size_t>(power + 1));
  }
  return fixed.size() <= scientific.size() ? fixed : scientific;
}

// Digits, a point and an exponent as std::from_chars's general format takes them, from `at`:
// where they stop, or `at` when there are none.
size_t DecimalEnd(std::string_view text, size_t at) {
  const auto digit = [&](size_t i) {
    return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0;
  };
  size_t i = at;
  bool any = false;
  for (; digit(i); ++i) any = true;
  if (i < text.size() && text[i] == '.') {
    ++i;
    for (; digit(i); ++i) any = true;
  }
  if (!any) return at;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t e = i + 1;
    if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
    if (digit(e)) {
      for (; digit(e); ++e) {
      }
      i = e;
    }
  }
  return i;
}

bool SameLetters(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != lower[i]) return false;
  }
  return true;
}

// Whether the whole of `text` is a number of from_chars's general format; `finite` when it is
// written in digits, `nonzero` when one of its digits before the exponent is not 0.
bool IsNumberText(std::string_view text, bool& finite, bool& nonzero) {
  std::string_view rest = text;
  if (!rest.empty() && rest.front() == '-') rest.remove_prefix(1);
  finite = false;
  nonzero = false;
  if (SameLetters(rest, "inf") || SameLetters(rest, "infinity") || SameLetters(rest, "nan")) {
    return true;
  }
  if (rest.size() > 4 && SameLetters(rest.substr(0, 4), "nan(") && rest.back() == ')') {
    for (char c : rest.substr(4, rest.size() - 5)) {
      if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '_') return false;
    }
    return true;
  }
  if (rest.empty() || rest.front() == '+' || DecimalEnd(rest, 0) != rest.size()) return false;
  finite = true;
  for (char c : rest) {
    if (c == 'e' || c == 'E') break;
    if (c >= '1' && c <= '9') nonzero = true;
  }
  return true;
}

template <typename Number>
std::optional<Number> NumberOfText(std::string_view text, Number (*read)(const char*, char**)) {
  bool finite = false, nonzero = false;
  if (!IsNumberText(text, finite, nonzero)) return std::nullopt;
  const std::string whole(text);
  const Number value = read(whole.c_str(), nullptr);
  // Out of range: too large for the type, or so small that it reads as zero.
  if (finite && (std::isinf(value) || (value == 0 && nonzero))) return std::nullopt;
  return value;
}

float ReadFloat(const char* text, char** end) { return std::strtof(text, end); }
double ReadDouble(const char* text, char** end) { return std::strtod(text, end); }

// Most floats a card gives (from 2^-27 up to 2^40: 0.0000000075 to a trillion) are N / 10^q
// exactly for whole numbers N below 2^88 and q up to 27, and their shortest decimal is found in
// those whole numbers, exactly, without the C library's long double: the nearest decimal of each
// number of digits, rounded half to even, and whether it reads back as the float, by its
// distance from the float against half the float's gaps to its neighbours (a decimal at exactly
// half a gap reads back as the float whose last bit is 0). nullopt outside that range.
using Wide = unsigned __int128;

std::optional<Decimal> ShortestByWholeNumbers(float magnitude) {
  int exponent = 0;
  const float fraction = std::frexp(magnitude, &exponent);  // magnitude = fraction x 2^exponent
  if (exponent < -126 + 1) return std::nullopt;             // subnormal: left to the C library
  const auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, 24));  // 2^23 to 2^24 - 1
  const int shift = exponent - 24;                                        // magnitude = m x 2^shift
  if (shift < -27 || shift > 40) return std::nullopt;
  const int q = shift < 0 ? -shift : 0;
  Wide five_q = 1;
  for (int i = 0; i < q; ++i) five_q *= 5;
  // magnitude x 10^q = number. The gaps to the neighbours, x 10^q: 2^shift x 10^q above, half
  // that below a power of 2; a decimal reads back when it is nearer than half a gap.
  const Wide number = shift < 0 ? Wide(mantissa) * five_q : Wide(mantissa) << shift;
  const Wide gap_above = shift < 0 ? five_q : Wide(1) << shift;
  const bool at_power = mantissa == (uint64_t{1} << 23);
  const bool even = mantissa % 2 == 0;
  const auto reads_back = [&](Wide candidate) {
    const bool above = candidate >= number;
    const Wide distance = (above ? candidate - number : number - candidate) * 4;
    const Wide gap = above || !at_power ? gap_above * 2 : gap_above;  // both x 2
    return distance < gap || (distance == gap && even);
  };
  int count = 0;
  for (Wide n = number; n > 0; n /= 10) ++count;
  Wide power = 1;  // 10^(count - digits)
  for (int i = 1; i < count; ++i) power *= 10;
  Wide least = 1;  // 10^(digits - 1)
  for (int digits = 1; digits <= 9 && power > 0; ++digits, power /= 10, least *= 10) {
    Wide rounded = number / power;
    const Wide rest = number % power;
    if (rest * 2 > power || (rest * 2 == power && rounded % 2 == 1)) ++rounded;
    // The nearest of the digits, else the one beside it on the other side of the float (nearer
    // it than half a gap where the gap on the nearest's side is the smaller). Below the least
    // of the digits, a decimal of fewer digits lies between it and the float, and was tried.
    for (const Wide candidate : {rounded, rounded - 1, rounded + 1}) {
      if (candidate >= least && reads_back(candidate * power)) {
        return Decimal{static_cast<unsigned long>(candidate), count - digits - q};
      }
    }
  }
  return std::nullopt;  // not reached: 9 digits read back as every float
}

}  // namespace

std::string ShortestText(float value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isinf(value)) return sign + "inf";
  if (value == 0) return sign + "0";
  const float magnitude = std::fabs(value);
  if (std::optional<Decimal> shortest = ShortestByWholeNumbers(magnitude)) {
    return sign + Notation(*shortest, magnitude);
  }
  for (int digits = 1; digits <= 9; ++digits) {
    // The value rounded to `digits` digits (printf rounds the exact binary value), and the
    // decimals next to it: the nearest that reads back, if any does.
    char text[48];
    std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(magnitude));
    const char* const e = std::strchr(text, 'e');
    unsigned long mantissa = 0;
    for (const char* c = text; c != e; ++c) {
      if (*c != '.') mantissa = mantissa * 10 + static_cast<unsigned long>(*c - '0');
    }
    const int exponent = std::atoi(e + 1) - (digits - 1);
    const Decimal nearest{mantissa, exponent};
    if (ReadsBackAs(nearest, magnitude)) return sign + Notation(nearest, magnitude);
    unsigned long smallest = 1;
    for (int i = 1; i < digits; ++i) smallest *= 10;
    const Decimal below = mantissa == smallest ? Decimal{smallest * 10 - 1, exponent - 1}
                                               : Decimal{mantissa - 1, exponent};
    const Decimal above{mantissa + 1, exponent};
    if (ReadsBackAs(below, magnitude)) return sign + Notation(below, magnitude);
    if (ReadsBackAs(above, magnitude)) return sign + Notation(above, magnitude);
  }
  return sign + "0";  // not reached: 9 digits read back as every float
}

std::string FixedText(double value, int decimals) {
  const int size = std::snprintf(nullptr, 0, "%.*f", decimals, value);
  std::string text(static_cast<size_t>(size) + 1, '\0');
  std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
  text.pop_back();
  return text;
}

std::optional<double> DoubleOfText(std::string_view text) {
  return NumberOfText<double>(text, ReadDouble);
}

std::optional<float> FloatOfText(std::string_view text) {
  return NumberOfText<float>(text, ReadFloat);
}

}  // namespace by_c_library

#if defined(__cpp_lib_to_chars)

std::string ShortestText(float value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string FixedText(double value, int decimals) {
  char buffer[400];  // the longest double in fixed notation, with a few decimals
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  if (result.ec != std::errc()) return by_c_library::FixedText(value, decimals);
  return std::string(buffer, result.ptr);
}

namespace {

template <typename Number>
std::optional<Number> NumberOfText(std::string_view text) {
  Number value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<double> DoubleOfText(std::string_view text) { return NumberOfText<double>(text); }
std::optional<float> FloatOfText(std::string_view text) { return NumberOfText<float>(text); }

#else

std::string ShortestText(float value) { return by_c_library::ShortestText(value); }
std::string FixedText(double value, int decimals) {
  return by_c_library::FixedText(value, decimals);
}
std::optional<double> DoubleOfText(std::string_view text) {
  return by_c_library::DoubleOfText(text);
}
std::optional<float> FloatOfText(std::string_view text) { return by_c_library::FloatOfText(text); }

#endif

}  // namespace platform
