// Fixed-column number and text fields (see fields.h for the rules). Numbers are formatted and
// parsed in place, without building intermediate strings; results are those of the exact
// definitions in the comments below.
#include "console/fields.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/small_bytes.h"

namespace console {
namespace {

// Powers of ten that are exact doubles, up to the largest FormatReal scales in double.
constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3,  1e4,  1e5, 1e6,
                                   1e7, 1e8, 1e9, 1e10, 1e11, 1e12};
constexpr int kLargestDoubleScale = 12;
// Scales and values of the narrow path of AppendReal: units below 4 * 10^9 fit 32 bits even
// after rounding up.
constexpr int kLargestNarrowScale = 4;
constexpr double kNarrowUnitsBelow = 4e9;
// Powers of ten that are exact floats.
constexpr float kFloatPowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                       1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
constexpr int kLargestExactFloatPower = 10;
constexpr uint64_t kLargestExactFloatInteger = uint64_t{1} << 24;

// Fills the field with asterisks; returns its end.
char* AsterisksInto(char* out, int width) {
  for (int i = 0; i < width; ++i) *out++ = '*';
  return out;
}

// The two digits of each number below 100.
constexpr auto kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int n = 0; n < 100; ++n) {
    pairs[2 * n] = static_cast<char>('0' + n / 10);
    pairs[2 * n + 1] = static_cast<char>('0' + n % 10);
  }
  return pairs;
}();

// Writes the last two digits of `value` just before `end` and drops them from `value`.
char* PairBefore(char* end, uint32_t& value) {
  uint32_t rest = value / 100;
  uint32_t pair = value - rest * 100;
  value = rest;
  end -= 2;
  end[0] = kDigitPairs[2 * pair];
  end[1] = kDigitPairs[2 * pair + 1];
  return end;
}

// Writes the decimal digits of `value` ending just before `end`, two at a time; returns where
// they begin.
char* SmallDigitsBefore(char* end, uint32_t value) {
  while (value >= 100) end = PairBefore(end, value);
  if (value >= 10) return PairBefore(end, value);
  *--end = static_cast<char>('0' + value);
  return end;
}

// Writes the decimal digits of `value` ending just before `end`; returns where they begin.
char* DigitsBefore(char* end, unsigned long long value) {
  do {
    *--end = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  return end;
}

// Writes the `length` characters at `text` right-aligned in `width` columns, or asterisks when
// they do not fit; returns the end of the field.
char* RightAlignedInto(char* out, const char* text, int length, int width) {
  if (length > width) return AsterisksInto(out, width);
  const size_t blanks = static_cast<size_t>(width - length);
  FillBlanks(out, blanks);
  CopyBytes(out + blanks, text, static_cast<size_t>(length));
  return out + width;
}

// Appends a field of `width` columns written by `into`.
template <typename Into>
void AppendField(std::string& out, int width, Into into) {
  if (width <= 0) return;
  size_t at = out.size();
  out.resize(at + static_cast<size_t>(width));
  into(out.data() + at);
}

// The rounded units of |value| * 10^decimals (decimals > kLargestDoubleScale), as before in long
// double: a float times a power of ten up to 10^9 is exact there. False when 10^18 or more.
bool LongDoubleUnits(float value, int decimals, unsigned long long& units,
                     unsigned long long& divisor) {
  long double scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  long double scaled = std::roundl(std::fabs(static_cast<long double>(value)) * scale);
  if (scaled >= 1e18L) return false;
  units = static_cast<unsigned long long>(scaled);
  divisor = static_cast<unsigned long long>(scale);
  return true;
}

}  // namespace

char* IntInto(char* out, long value, int width) {
  char buffer[24];
  char* end = buffer + sizeof buffer;
  unsigned long magnitude =
      value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
  char* begin = magnitude <= UINT32_MAX ? SmallDigitsBefore(end, static_cast<uint32_t>(magnitude))
                                        : DigitsBefore(end, magnitude);
  if (value < 0) *--begin = '-';
  return RightAlignedInto(out, begin, static_cast<int>(end - begin), width);
}

char* RealInto(char* out, float value, int width, int decimals) {
  // The usual field, a few decimals of a value whose units fit 32 bits, by the same steps as
  // below in narrower integers (a NaN or an infinity fails the test and goes on below).
  if (decimals >= 0 && decimals <= kLargestNarrowScale) {
    double scaled = std::fabs(static_cast<double>(value)) * kPowersOfTen[decimals];
    if (scaled < kNarrowUnitsBelow) {
      uint32_t units = static_cast<uint32_t>(scaled);
      units += scaled - static_cast<double>(units) >= 0.5 ? 1 : 0;  // no branch to mispredict
      char buffer[16];
      char* end = buffer + sizeof buffer;
      char* begin = end;
      uint32_t whole = units;
      int fraction_digits = decimals;
      for (; fraction_digits >= 2; fraction_digits -= 2) begin = PairBefore(begin, whole);
      if (fraction_digits == 1) {
        *--begin = static_cast<char>('0' + whole % 10);
        whole /= 10;
      }
      *--begin = '.';
      if (whole != 0 || decimals == 0) begin = SmallDigitsBefore(begin, whole);
      if (value < 0 && units != 0) *--begin = '-';
      return RightAlignedInto(out, begin, static_cast<int>(end - begin), width);
    }
  }
  if (!std::isfinite(value)) {
    return AsterisksInto(out, width);
  }
  // The value times 10^decimals, rounded half away from zero from its exact binary value: a
  // float has 24 significant bits and 10^d = 2^d * 5^d with 5^12 < 2^28, so up to 12 decimals
  // the product is exact in a double (5.25 with one decimal is 5.3).
  // [-][whole].[fraction]: no zero before the point below 1 except with no decimals ("0.").
  char buffer[64];
  char* end = buffer + sizeof buffer;
  char* begin = end;
  unsigned long long units;
  unsigned long long whole;
  if (decimals <= kLargestDoubleScale) {
    double scaled =
        std::fabs(static_cast<double>(value)) * kPowersOfTen[decimals > 0 ? decimals : 0];
    if (scaled >= 1e18) {
      return AsterisksInto(out, width);
    }
    // Rounded half away from zero: below 2^53 the integer part and the rest are exact doubles,
    // above it the value is a whole number.
    units = static_cast<unsigned long long>(scaled);
    units += scaled - static_cast<double>(units) >= 0.5 ? 1 : 0;
    whole = units;
    for (int i = 0; i < decimals; ++i) {
      *--begin = static_cast<char>('0' + whole % 10);
      whole /= 10;
    }
  } else {
    unsigned long long divisor;
    if (!LongDoubleUnits(value, decimals, units, divisor)) {
      return AsterisksInto(out, width);
    }
    unsigned long long fraction = units % divisor;
    for (int i = 0; i < decimals; ++i) {
      *--begin = static_cast<char>('0' + fraction % 10);
      fraction /= 10;
    }
    whole = units / divisor;
  }
  *--begin = '.';
  if (whole != 0 || decimals == 0) begin = DigitsBefore(begin, whole);
  if (value < 0 && units != 0) *--begin = '-';
  return RightAlignedInto(out, begin, static_cast<int>(end - begin), width);
}

char* TextInto(char* out, std::string_view text, int width) {
  if (width <= 0) return out;
  size_t columns = static_cast<size_t>(width);
  std::string_view taken = text.substr(0, columns);
  CopyBytes(out, taken.data(), taken.size());
  FillBlanks(out + taken.size(), columns - taken.size());
  return out + columns;
}

void AppendInt(std::string& out, long value, int width) {
  AppendField(out, width, [&](char* at) { IntInto(at, value, width); });
}

void AppendReal(std::string& out, float value, int width, int decimals) {
  AppendField(out, width, [&](char* at) { RealInto(at, value, width, decimals); });
}

void AppendText(std::string& out, std::string_view text, int width) {
  AppendField(out, width, [&](char* at) { TextInto(at, text, width); });
}

std::string FormatInt(long value, int width) {
  std::string out;
  AppendInt(out, value, width);
  return out;
}

std::string FormatReal(float value, int width, int decimals) {
  std::string out;
  AppendReal(out, value, width, decimals);
  return out;
}

std::string FormatText(std::string_view text, int width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

std::optional<int16_t> ParseInt(std::string_view field) {
  size_t i = 0;
  auto next_non_blank = [&field, &i] {
    while (i < field.size() && field[i] == ' ') ++i;
    return i < field.size();
  };
  if (!next_non_blank()) return 0;
  bool negative = false;
  if (field[i] == '+' || field[i] == '-') {
    negative = field[i] == '-';
    ++i;
  }
  if (!next_non_blank()) return std::nullopt;
  long value = 0;
  do {
    char ch = field[i++];
    if (ch < '0' || ch > '9') return std::nullopt;
    value = value * 10 + (ch - '0');
    if (value > 32768) return std::nullopt;
  } while (next_non_blank());
  if (negative) value = -value;
  if (value < -32768 || value > 32767) return std::nullopt;
  return static_cast<int16_t>(value);
}

namespace {

// The usual real field, read where it stands: blanks, an optional sign, digits with at most one
// point, blanks, and a significand of at most 9 digits. False for any other field, which the
// general reading below takes.
bool ParsePlainReal(std::string_view field, int implied_decimals, float& out) {
  size_t i = 0;
  const size_t n = field.size();
  while (i < n && field[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (field[i] == '+' || field[i] == '-')) {
    negative = field[i] == '-';
    ++i;
  }
  uint32_t significand = 0;
  int significant_digits = 0;
  int digit_count = 0;
  int fraction_digits = 0;
  bool has_point = false;
  for (; i < n; ++i) {
    char ch = field[i];
    if (ch >= '0' && ch <= '9') {
      ++digit_count;
      if (has_point) ++fraction_digits;
      if (significand != 0 || ch != '0') {
        if (++significant_digits > 9) return false;
        significand = significand * 10 + static_cast<uint32_t>(ch - '0');
      }
    } else if (ch == '.' && !has_point) {
      has_point = true;
    } else {
      break;
    }
  }
  for (; i < n; ++i) {
    if (field[i] != ' ') return false;
  }
  if (digit_count == 0) return false;
  const int power = -(has_point ? fraction_digits : implied_decimals);
  if (significant_digits == 0) {
    out = negative ? -0.0f : 0.0f;
    return true;
  }
  if (significand > kLargestExactFloatInteger || power < -kLargestExactFloatPower ||
      power > kLargestExactFloatPower) {
    return false;
  }
  float magnitude = static_cast<float>(significand);
  magnitude =
      power >= 0 ? magnitude * kFloatPowersOfTen[power] : magnitude / kFloatPowersOfTen[-power];
  out = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace

std::optional<float> ParseReal(std::string_view field, int implied_decimals) {
  if (float value; ParsePlainReal(field, implied_decimals, value)) return value;
  // The field without its blanks, in a small buffer (the string when it is long).
  char small[32];
  std::string large;
  const char* s = small;
  size_t length = 0;
  for (char ch : field) {
    if (ch == ' ') continue;
    if (length < sizeof small) {
      small[length] = ch;
    } else {
      if (large.empty()) large.assign(small, sizeof small);
      large += ch;
    }
    ++length;
  }
  if (!large.empty()) s = large.data();
  if (length == 0) return 0.0f;

  size_t i = 0;
  bool negative = false;
  if (s[i] == '+' || s[i] == '-') {
    negative = s[i] == '-';
    ++i;
  }
  const size_t digits_begin = i;
  size_t digit_count = 0;
  bool has_point = false;
  long fraction_digits = 0;
  // The value of the digits while it stays exact: at most 19 significant digits.
  uint64_t significand = 0;
  int significant_digits = 0;
  for (; i < length; ++i) {
    char ch = s[i];
    if (ch >= '0' && ch <= '9') {
      ++digit_count;
      if (has_point) ++fraction_digits;
      if (significand != 0 || ch != '0') {
        if (significant_digits < 19)
          significand = significand * 10 + static_cast<uint64_t>(ch - '0');
        ++significant_digits;
      }
    } else if (ch == '.' && !has_point) {
      has_point = true;
    } else {
      break;
    }
  }
  const size_t digits_end = i;
  if (digit_count == 0) return std::nullopt;
  long exponent = 0;
  if (i < length) {
    char ch = s[i];
    if (ch != 'E' && ch != 'e' && ch != 'D' && ch != 'd') return std::nullopt;
    ++i;
    bool negative_exponent = false;
    if (i < length && (s[i] == '+' || s[i] == '-')) {
      negative_exponent = s[i] == '-';
      ++i;
    }
    if (i == length) return std::nullopt;
    for (; i < length; ++i) {
      if (s[i] < '0' || s[i] > '9') return std::nullopt;
      if (exponent < 100000) exponent = exponent * 10 + (s[i] - '0');
    }
    if (negative_exponent) exponent = -exponent;
  }
  if (!has_point) fraction_digits = implied_decimals;
  const long power = exponent - fraction_digits;

  // The exact decimal value is sign, digits, times 10^power; it is rounded once, to the nearest
  // float. Zero is zero at any power. A significand and a power of ten that are both exact floats
  // give that rounding in one float multiplication or division.
  if (significant_digits == 0) return negative ? -0.0f : 0.0f;
  if (significant_digits <= 19 && significand <= kLargestExactFloatInteger &&
      power >= -kLargestExactFloatPower && power <= kLargestExactFloatPower) {
    float magnitude = static_cast<float>(significand);
    magnitude =
        power >= 0 ? magnitude * kFloatPowersOfTen[power] : magnitude / kFloatPowersOfTen[-power];
    return negative ? -magnitude : magnitude;
  }
  // Otherwise strtof rounds the exact decimal value; past the float range it gives inf.
  std::string decimal = negative ? "-" : "";
  for (size_t k = digits_begin; k < digits_end; ++k) {
    if (s[k] != '.') decimal += s[k];
  }
  decimal += "e" + std::to_string(power);
  return std::strtof(decimal.c_str(), nullptr);
}

std::string Columns(std::string_view record, int first_column, int width) {
  std::string out;
  size_t start = static_cast<size_t>(first_column - 1);
  if (start < record.size()) out = std::string(record.substr(start, width));
  out.resize(width, ' ');
  return out;
}

}  // namespace console
