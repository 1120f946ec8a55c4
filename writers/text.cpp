// Texts of the spreadsheets and pages (see text.h).
#include "writers/text.h"

#include <algorithm>
#include <cmath>

#include "platform/number_text.h"

namespace writers {

std::string Latin1ToUtf8(std::string_view latin1) {
  // Most texts of a DRF file are ASCII, the same bytes in UTF-8.
  if (std::all_of(latin1.begin(), latin1.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return std::string(latin1);
  }
  std::string utf8;
  utf8.reserve(latin1.size());
  for (char c : latin1) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      utf8 += c;
    } else {
      utf8 += static_cast<char>(0xC0 | (byte >> 6));
      utf8 += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return utf8;
}

std::string CleanText(std::string_view text) { return Latin1ToUtf8(Trimmed(text)); }

std::string FigureText(float value) {
  if (!std::isfinite(value)) return "";
  return platform::ShortestText(value);
}

}  // namespace writers
