// Fixed-column number and text fields (see fields.h for the rules).
#include "console/fields.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace console {
namespace {

std::string Asterisks(int width) { return std::string(width > 0 ? width : 0, '*'); }

std::string RightAligned(const std::string& digits, int width) {
  if (static_cast<int>(digits.size()) > width) return Asterisks(width);
  return std::string(width - digits.size(), ' ') + digits;
}

}  // namespace

std::string FormatInt(long value, int width) { return RightAligned(std::to_string(value), width); }

std::string FormatReal(float value, int width, int decimals) {
  if (!std::isfinite(value)) return Asterisks(width);
  // A float times a power of ten up to 10^9 is exact in long double (24 + 30 bits < 64), so the
  // rounding below sees the exact binary value: 5.25 with one decimal is 5.3.
  long double scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  long double scaled = std::roundl(std::fabs(static_cast<long double>(value)) * scale);
  if (scaled >= 1e18L) return Asterisks(width);
  auto units = static_cast<unsigned long long>(scaled);
  auto divisor = static_cast<unsigned long long>(scale);
  unsigned long long whole = units / divisor;
  std::string text = whole == 0 ? (decimals == 0 ? "0" : "") : std::to_string(whole);
  text += '.';
  if (decimals > 0) {
    std::string fraction = std::to_string(units % divisor);
    text += std::string(decimals - fraction.size(), '0') + fraction;
  }
  if (value < 0 && units != 0) text.insert(text.begin(), '-');
  return RightAligned(text, width);
}

std::string FormatText(std::string_view text, int width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

std::optional<int16_t> ParseInt(std::string_view field) {
  std::string s;
  for (char ch : field) {
    if (ch != ' ') s += ch;
  }
  if (s.empty()) return 0;
  size_t i = 0;
  bool negative = false;
  if (s[0] == '+' || s[0] == '-') {
    negative = s[0] == '-';
    i = 1;
  }
  if (i == s.size()) return std::nullopt;
  long value = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
    value = value * 10 + (s[i] - '0');
    if (value > 32768) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < -32768 || value > 32767) return std::nullopt;
  return static_cast<int16_t>(value);
}

std::optional<float> ParseReal(std::string_view field, int implied_decimals) {
  std::string s;
  for (char ch : field) {
    if (ch != ' ') s += ch;
  }
  if (s.empty()) return 0.0f;
  size_t i = 0;
  std::string sign;
  if (s[i] == '+' || s[i] == '-') {
    if (s[i] == '-') sign = "-";
    ++i;
  }
  std::string digits;
  bool has_point = false;
  long fraction_digits = 0;
  for (; i < s.size(); ++i) {
    char ch = s[i];
    if (ch >= '0' && ch <= '9') {
      digits += ch;
      if (has_point) ++fraction_digits;
    } else if (ch == '.' && !has_point) {
      has_point = true;
    } else {
      break;
    }
  }
  if (digits.empty()) return std::nullopt;
  long exponent = 0;
  if (i < s.size()) {
    char ch = s[i];
    if (ch != 'E' && ch != 'e' && ch != 'D' && ch != 'd') return std::nullopt;
    ++i;
    bool negative_exponent = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
      negative_exponent = s[i] == '-';
      ++i;
    }
    if (i == s.size()) return std::nullopt;
    for (; i < s.size(); ++i) {
      if (s[i] < '0' || s[i] > '9') return std::nullopt;
      if (exponent < 100000) exponent = exponent * 10 + (s[i] - '0');
    }
    if (negative_exponent) exponent = -exponent;
  }
  if (!has_point) fraction_digits = implied_decimals;
  // strtof rounds the exact decimal value once, to the nearest float; past the float range it
  // gives inf.
  std::string decimal = sign + digits + "e" + std::to_string(exponent - fraction_digits);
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
