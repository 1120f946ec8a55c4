// Helpers of the pages (see html.h).
#include "writers/html.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/number_text.h"
#include "writers/page_style.h"

namespace writers {
namespace {

// The entity that stands for `c` in a page's text, or none.
constexpr const char* EntityFor(char c) {
  switch (c) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '"':
      return "&quot;";
    case '\'':
      return "&#39;";
    default:
      // A control byte, which no page holds as it is (a name read from a damaged file could hold
      // a NUL or an escape), as U+FFFD.
      return static_cast<unsigned char>(c) < 0x20 || c == '\x7f' ? "\xEF\xBF\xBD" : nullptr;
  }
}

// Looked up for every byte of every text rather than worked out.
constexpr std::array<const char*, 256> kEntities = [] {
  std::array<const char*, 256> entities{};
  for (int c = 0; c < 256; ++c) entities[static_cast<size_t>(c)] = EntityFor(static_cast<char>(c));
  return entities;
}();

const char* EntityOf(char c) { return kEntities[static_cast<unsigned char>(c)]; }

// What a byte of a text becomes on a page: `size` bytes, or itself when `size` is 0.
struct Replacement {
  uint8_t size = 0;
  char bytes[7] = {};
};
using Replacements = std::array<Replacement, 256>;

// The five entities; with `latin1`, also each byte from 0x80 on as its two bytes of UTF-8.
constexpr Replacements ReplacementsOf(bool latin1) {
  Replacements replacements{};
  for (int byte = 0; byte < 256; ++byte) {
    Replacement& r = replacements[static_cast<size_t>(byte)];
    if (const char* entity = EntityFor(static_cast<char>(byte))) {
      while (entity[r.size] != '\0') {
        r.bytes[r.size] = entity[r.size];
        ++r.size;
      }
    } else if (latin1 && byte >= 0x80) {
      r.size = 2;
      r.bytes[0] = static_cast<char>(0xC0 | (byte >> 6));
      r.bytes[1] = static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return replacements;
}
constexpr Replacements kEscapes = ReplacementsOf(false);
constexpr Replacements kLatin1Escapes = ReplacementsOf(true);

// `text` with its bytes replaced, written into the room `out` gives, byte by byte (the bytes
// of a replacement copied as 7, a size that needs no call), a piece at a time that the room
// holds however much it grows.
void AppendReplaced(Appender& out, std::string_view text, const Replacements& replacements) {
  constexpr size_t kPiece = 128;  // of 7 bytes each at most: 896, within the Appender's buffer
  while (!text.empty()) {
    const std::string_view piece = text.substr(0, kPiece);
    char* at = out.Room(piece.size() * sizeof(Replacement::bytes));
    for (const char c : piece) {
      const Replacement& r = replacements[static_cast<unsigned char>(c)];
      if (r.size == 0) {
        *at++ = c;
      } else {
        std::memcpy(at, r.bytes, sizeof r.bytes);
        at += r.size;
      }
    }
    out.Keep(at);
    text.remove_prefix(piece.size());
  }
}

// The longest value SmallFixedInto writes: a sign, 16 digits and the point.
constexpr size_t kSmallFixedRoom = 32;

// `value` with `decimals` decimals as std::to_chars writes it in fixed notation (the exact
// binary value rounded to nearest, a tie to even), through integers where they hold it
// exactly: that is most of a chart's coordinates. Written at `at`, which has room for
// kSmallFixedRoom characters; returns the end, or nullptr for a value it leaves to to_chars.
char* SmallFixedInto(char* at, double value, int decimals) {
  static constexpr double kScales[] = {1, 10, 100, 1000, 10000};
  // Below 2^52 once scaled, so that the scaled value's fraction and a half are whole numbers
  // of its last place and the rounding error of the scaling is less than that place.
  if (decimals < 0 || decimals > 4 || !(std::abs(value) < 1e11)) return nullptr;
  const double scale = kScales[decimals];
  const double magnitude = std::abs(value);
  const double scaled = magnitude * scale;
  const double whole = std::floor(scaled), fraction = scaled - whole;
  auto units = static_cast<unsigned long long>(whole);
  units += fraction > 0.5 ? 1 : 0;  // no branch to mispredict
  if (fraction == 0.5) {
    // Only here does the rounding of the scaling decide, its error found exactly.
    const double error = std::fma(magnitude, scale, -scaled);  // magnitude * scale - scaled
    if (error > 0 || (error == 0 && units % 2 == 1)) ++units;
  }
  // The digits of `units` from the last, two at a time, at least one before the point (5 with 2
  // decimals is 0.05); then written from the first, the point before the last `decimals`.
  static constexpr char kPairs[] =
      "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243"
      "4445464748495051525354555657585960616263646566676869707172737475767778798081828384858687"
      "888990919293949596979899";
  if (units != 0 && std::signbit(value)) *at++ = '-';  // "-0.0" is written "0.0"
  char digits[24];
  char* const end = digits + sizeof digits;
  char* first = end;
  for (; units >= 100; units /= 100) {
    first -= 2;
    std::memcpy(first, kPairs + 2 * (units % 100), 2);
  }
  if (units >= 10) {
    first -= 2;
    std::memcpy(first, kPairs + 2 * units, 2);
  } else {
    *--first = static_cast<char>('0' + units);
  }
  while (end - first <= decimals) *--first = '0';
  const char* const point = end - decimals;
  for (const char* digit = first; digit < end; ++digit) {
    if (digit == point) *at++ = '.';
    *at++ = *digit;
  }
  return at;
}

}  // namespace

std::string Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendEscaped(out, text);
  return out;
}

void AppendEscaped(std::string& out, std::string_view text) {
  // The bytes between two that need escaping go in at once.
  size_t from = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (const char* entity = EntityOf(text[i])) {
      out.append(text.data() + from, i - from);
      out += entity;
      from = i + 1;
    }
  }
  out.append(text.data() + from, text.size() - from);
}

std::string UrlPath(std::string_view path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
  return out;
}

std::string PageHead(std::string_view title, std::string_view more_style) {
  std::string head =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  head.reserve(head.size() + title.size() + std::string_view(kPageStyle).size() +
               more_style.size() + 64);
  AppendEscaped(head, title);
  head += "</title>\n<style>";
  head += kPageStyle;
  head += more_style;
  head += "</style>\n</head>\n<body>\n";
  return head;
}

std::string PageFoot(std::string_view footer) {
  return "<footer>" + std::string(footer) + "</footer>\n</body>\n</html>\n";
}

std::string PageDocument(std::string_view title, std::string_view body, std::string_view footer,
                         std::string_view more_style) {
  std::string page = PageHead(title, more_style);
  const std::string foot = PageFoot(footer);
  page.reserve(page.size() + body.size() + foot.size());
  page += body;
  page += foot;
  return page;
}

void AppendFixed(std::string& out, double value, int decimals) {
  if (!std::isfinite(value)) {
    out += '0';
    return;
  }
  char small[kSmallFixedRoom];
  if (const char* end = SmallFixedInto(small, value, decimals)) {
    out.append(small, static_cast<size_t>(end - small));
    return;
  }
  const std::string fixed = platform::FixedText(value, decimals);
  std::string_view text(fixed);
  if (text.starts_with("-") && text.find_first_not_of("-0.") == std::string_view::npos) {
    text.remove_prefix(1);
  }
  out += text;
}

std::string Fixed(double value, int decimals) {
  std::string text;
  AppendFixed(text, value, decimals);
  return text;
}

Appender& Appender::AppendPastBuffer(std::string_view text) {
  Flush();
  if (text.size() > sizeof buffer_) {
    out_ += text;
  } else {
    std::memcpy(buffer_, text.data(), text.size());
    used_ = text.size();
  }
  return *this;
}

Appender& Appender::Fixed(double value, int decimals) {
  if (std::isfinite(value)) {
    if (sizeof buffer_ - used_ < kSmallFixedRoom) Flush();
    if (const char* end = SmallFixedInto(buffer_ + used_, value, decimals)) {
      used_ = static_cast<size_t>(end - buffer_);
      return *this;
    }
  }
  Flush();
  AppendFixed(out_, value, decimals);
  return *this;
}

Appender& Appender::Escaped(std::string_view text) {
  AppendReplaced(*this, text, kEscapes);
  return *this;
}

Appender& Appender::EscapedLatin1(std::string_view latin1) {
  AppendReplaced(*this, latin1, kLatin1Escapes);
  return *this;
}

}  // namespace writers
