// Characters of UTF-8 text (see characters.h).
#include "console/characters.h"

namespace console {
namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

size_t CharacterSize(std::string_view text, size_t at) {
  if (at >= text.size()) return 0;
  const auto lead = static_cast<unsigned char>(text[at]);
  size_t size = 1;
  unsigned char low = 0x80, high = 0xBF;  // the range of the byte after the lead
  if (lead >= 0xC2 && lead <= 0xDF) {
    size = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    size = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong form
    if (lead == 0xED) high = 0x9F;  // no surrogate
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    size = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 1;  // ASCII, or a byte that begins no sequence
  }
  if (at + size > text.size()) return 1;
  const auto second = static_cast<unsigned char>(text[at + 1]);
  if (second < low || second > high) return 1;
  for (size_t i = 2; i < size; ++i) {
    if (!IsContinuation(static_cast<unsigned char>(text[at + i]))) return 1;
  }
  return size;
}

std::string_view FirstCharacters(std::string_view text, size_t count) {
  size_t end = 0;
  for (size_t taken = 0; taken < count && end < text.size(); ++taken) {
    end += CharacterSize(text, end);
  }
  return text.substr(0, end);
}

std::string_view WholeCharacters(std::string_view text, size_t bytes) {
  size_t end = 0;
  while (end < text.size()) {
    const size_t next = end + CharacterSize(text, end);
    if (next > bytes) break;
    end = next;
  }
  return text.substr(0, end);
}

std::string FormatCharacters(std::string_view text, size_t count) {
  std::string out(FirstCharacters(text, count));
  size_t characters = 0;
  for (size_t at = 0; at < out.size(); at += CharacterSize(out, at)) ++characters;
  out.append(count - characters, ' ');
  return out;
}

}  // namespace console
