// The step kinds of the DRF field scanner (see field_steps.h).
#include "readcdf/field_steps.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cstring>

#include "console/buffers.h"

namespace readcdf {
namespace {

#if defined(__SSE2__)
// The number of bits set in each byte value.
constexpr auto kBitsSet = [] {
  std::array<unsigned char, 256> table{};
  for (int value = 0; value < 256; ++value) {
    table[value] = static_cast<unsigned char>((value & 1) + table[value >> 1]);
  }
  return table;
}();
#endif

}  // namespace

bool FieldSteps::Next(int& byte) {
  byte = drf_.Get();
  return byte != EOF;
}

void FieldSteps::PutBlanks(int count) {
  if (count > 0) console::FillBlanks(Hold(static_cast<size_t>(count)), static_cast<size_t>(count));
}

void FieldSteps::GrowHeld(size_t count) {
  size_t capacity = std::max<size_t>({2 * held_capacity_, held_size_ + count, 1024});
  auto grown = console::UninitializedBytes(capacity);
  if (held_size_ > 0) std::memcpy(grown.get(), held_.get(), held_size_);
  held_ = std::move(grown);
  held_capacity_ = capacity;
}

void FieldSteps::Flush() {
  if (held_size_ == 0) return;
  out_.Write(std::string_view(held_.get(), held_size_));
  held_size_ = 0;
}

bool FieldSteps::Ended(bool completed) {
  if (!holding_) Flush();
  return completed;
}

bool FieldSteps::ReadToComma(int window, bool inspect_quotes) {
  count_ = 0;
  comma_first_ = false;
  while (count_ < window) {
    std::string_view block = drf_.Available();
    if (block.empty()) return false;
    size_t size = std::min(block.size(), static_cast<size_t>(window - count_));
    for (size_t i = 0; i < size; ++i) {
      char byte = block[i];
      buffer_[count_++] = byte;
      if (byte == ',') {
        drf_.Take(i + 1);
        comma_first_ = count_ == 1;
        ended_by_comma_ = true;
        return true;
      }
      if (byte == '"' && inspect_quotes) Flip();
    }
    drf_.Take(size);
  }
  ended_by_comma_ = false;
  return true;
}

bool FieldSteps::SkipToLineEnd() {
  for (;;) {
    std::string_view block = drf_.Available();
    if (block.empty()) return false;
    const void* line_feed = std::memchr(block.data(), '\n', block.size());
    if (line_feed != nullptr) {
      drf_.Take(static_cast<size_t>(static_cast<const char*>(line_feed) - block.data()) + 1);
      return true;
    }
    drf_.Take(block.size());
  }
}

// Works through the block in hand, 16 bytes at a time where it can: the quote state after each
// of the 16 is the state before them flipped by the quotes up to it, so the commas outside quotes
// among them are counted at once.
bool FieldSteps::Skip(int commas, int limit) {
  int seen = 0;
  bool inside = inside_quotes_;
  size_t left = limit > 0 ? static_cast<size_t>(limit) : 0;  // bytes it may still read
  for (;;) {
    if (limit > 0 && left == 0) break;
    std::string_view block = drf_.Available();
    if (block.empty()) {
      inside_quotes_ = inside;
      return false;
    }
    const char* bytes = block.data();
    size_t size = limit > 0 && left < block.size() ? left : block.size();
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i commas16 = _mm_set1_epi8(',');
    const __m128i quotes16 = _mm_set1_epi8('"');
    for (; size - i >= 16 && commas - seen > 0; i += 16) {
      __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
      unsigned comma_bits =
          static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(sixteen, commas16)));
      unsigned quoted = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(sixteen, quotes16)));
      // Bit k: inside quotes at byte k (the quotes up to and including it counted).
      quoted ^= quoted << 1;
      quoted ^= quoted << 2;
      quoted ^= quoted << 4;
      quoted ^= quoted << 8;
      const bool odd_quotes = (quoted & 0x8000u) != 0;  // flips the state for the next 16
      if (inside) quoted = ~quoted;
      comma_bits &= ~quoted & 0xFFFFu;
      int found = kBitsSet[comma_bits & 0xFFu] + kBitsSet[comma_bits >> 8];
      int needed = commas - seen;
      if (found >= needed) {
        for (int k = 1; k < needed; ++k) comma_bits &= comma_bits - 1;
        inside_quotes_ = false;  // the comma stands outside quotes
        drf_.Take(i + static_cast<size_t>(__builtin_ctz(comma_bits)) + 1);
        return true;
      }
      seen += found;
      inside = inside != odd_quotes;
    }
#endif
    for (; i < size; ++i) {
      char byte = bytes[i];
      if (byte == '"') {
        inside = !inside;
      } else if (byte == ',' && !inside && ++seen == commas) {
        inside_quotes_ = false;
        drf_.Take(i + 1);
        return true;
      }
    }
    drf_.Take(size);
    left -= limit > 0 ? size : 0;
  }
  inside_quotes_ = inside;
  return true;
}

bool FieldSteps::CopyStep(int count) {
  for (int i = 0; i < count; ++i) {
    int byte;
    if (!Next(byte)) return false;
    Put(static_cast<char>(byte));
  }
  return true;
}

bool FieldSteps::Discard(int count, bool inspect_quotes) {
  for (int i = 0; i < count; ++i) {
    int byte;
    if (!Next(byte)) return false;
    if (byte == '"' && inspect_quotes) Flip();
  }
  return true;
}

bool FieldSteps::NumberStep(int window, int lead, bool minus_as_blank) {
  if (!ReadToComma(window, false)) return false;
  int c = count_ - (ended_by_comma_ ? 1 : 0);
  PutBlanks(window - c + lead);
  if (minus_as_blank) {
    for (int i = 0; i < c; ++i) {
      if (buffer_[i] == '-') buffer_[i] = ' ';
    }
  }
  PutBytes(std::string_view(buffer_, static_cast<size_t>(c)));
  return true;
}

bool FieldSteps::LetterStep(int width) {
  if (!ReadToComma(width + 1, true)) return false;
  if (comma_first_) {
    PutBlanks(width);
  } else {
    Put(' ');
    Put(buffer_[1]);
    PutBlanks(width - 2);
  }
  return true;
}

bool FieldSteps::ShortTextStep(int width) {
  if (!ReadToComma(width + 1, true)) return false;
  int c = count_ - (ended_by_comma_ ? 1 : 0);
  int kept = c > 1 ? c - 1 : 0;
  PutBytes(std::string_view(buffer_, kept));
  PutBlanks(width - kept);
  return true;
}

bool FieldSteps::TextCopyStep(int width) {
  int written = 0;
  for (int read = 0; read < width; ++read) {
    int byte;
    if (!Next(byte)) return false;
    if (byte == '"') {
      Flip();
      break;
    }
    Put(static_cast<char>(byte));
    ++written;
  }
  PutBlanks(width - written);
  return true;
}

void FieldSteps::Blank() {
  Put(' ');
  Ended(true);
}

bool FieldSteps::QuotedStep(QuotedRule rule, int width, int window) {
  int byte;
  if (!Next(byte)) return false;
  if (byte != '"') {
    PutBlanks(width);
    return true;
  }
  Flip();
  switch (rule) {
    case QuotedRule::kRightJustifiedCode:
      return RightJustifiedCode(width);
    case QuotedRule::kLeadingBytes:
      return LeadingBytes(width);
    case QuotedRule::kText:
      return Text(width, window);
  }
  return true;
}

bool FieldSteps::RightJustifiedCode(int width) {
  if (!ReadToComma(width + 1, true)) return false;
  int c = count_ - (ended_by_comma_ ? 1 : 0);
  if (c == 0) {
    PutBlanks(width);
  } else {
    PutBlanks(width + 1 - c);
    PutBytes(std::string_view(buffer_, c - 1));
  }
  return true;
}

bool FieldSteps::LeadingBytes(int width) {
  if (!ReadToComma(width + 2, true)) return false;
  if (comma_first_) {
    PutBlanks(width);
  } else {
    int kept = count_ < width ? count_ : width;
    PutBytes(std::string_view(buffer_, kept));
    PutBlanks(width - kept);
  }
  return true;
}

bool FieldSteps::Text(int width, int window) {
  count_ = 0;
  int counted = 0;
  int byte;
  while (count_ < window) {
    if (!Next(byte)) return false;
    if (byte == ',' && !inside_quotes_) break;
    buffer_[count_++] = static_cast<char>(byte);
    if (byte == '"') {
      Flip();
    } else if (byte != ',') {
      ++counted;
    }
  }
  if (counted > width) counted = width;
  PutBlanks(width - counted);
  PutBytes(std::string_view(buffer_, counted));
  return true;
}

}  // namespace readcdf
