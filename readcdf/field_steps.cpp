// The step kinds of the DRF field scanner (see field_steps.h).
#include "readcdf/field_steps.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>

namespace readcdf {
namespace {

// The number of bits set in a 16-bit mask, without a call into the runtime library.
inline int BitsSet16(unsigned bits) {
  bits = bits - ((bits >> 1) & 0x5555u);
  bits = (bits & 0x3333u) + ((bits >> 2) & 0x3333u);
  bits = (bits + (bits >> 4)) & 0x0F0Fu;
  return static_cast<int>((bits + (bits >> 8)) & 0x1Fu);
}

}  // namespace

bool FieldSteps::Next(int& byte) {
  byte = drf_.Get();
  return byte != EOF;
}

void FieldSteps::PutBlanks(int count) {
  if (count > 0) held_.append(static_cast<size_t>(count), ' ');
}

void FieldSteps::Flush() {
  if (held_.empty()) return;
  out_.Write(held_);
  held_.clear();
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
    const void* comma = std::memchr(block.data(), ',', size);
    size_t taken = comma == nullptr
                       ? size
                       : static_cast<size_t>(static_cast<const char*>(comma) - block.data()) + 1;
    std::memcpy(buffer_ + count_, block.data(), taken);
    if (inspect_quotes) {
      for (size_t i = 0; i < taken; ++i) {
        if (block[i] == '"') Flip();
      }
    }
    count_ += static_cast<int>(taken);
    drf_.Take(taken);
    if (comma != nullptr) {
      comma_first_ = count_ == 1;
      ended_by_comma_ = true;
      return true;
    }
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
  size_t left = limit > 0 ? static_cast<size_t>(limit) : 0;  // bytes it may still read
  for (;;) {
    if (limit > 0 && left == 0) return true;
    std::string_view block = drf_.Available();
    if (block.empty()) return false;
    const char* bytes = block.data();
    size_t size = limit > 0 && left < block.size() ? left : block.size();
    size_t i = 0;
#if defined(__SSE2__)
    for (; size - i >= 16 && commas - seen > 0; i += 16) {
      __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
      unsigned comma_bits =
          static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(sixteen, _mm_set1_epi8(','))));
      unsigned quote_bits =
          static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(sixteen, _mm_set1_epi8('"'))));
      // Bit k: inside quotes at byte k (the quotes up to and including it counted).
      unsigned inside = quote_bits;
      inside ^= inside << 1;
      inside ^= inside << 2;
      inside ^= inside << 4;
      inside ^= inside << 8;
      const bool odd_quotes = (inside & 0x8000u) != 0;  // the state after all 16
      if (inside_quotes_) inside = ~inside;
      comma_bits &= ~inside & 0xFFFFu;
      int found = BitsSet16(comma_bits);
      int needed = commas - seen;
      if (found >= needed) {
        for (int k = 1; k < needed; ++k) comma_bits &= comma_bits - 1;
        inside_quotes_ = false;  // the comma stands outside quotes
        drf_.Take(i + static_cast<size_t>(__builtin_ctz(comma_bits)) + 1);
        return true;
      }
      seen += found;
      if (odd_quotes) Flip();
    }
#endif
    for (; i < size; ++i) {
      char byte = bytes[i];
      if (byte == '"') {
        Flip();
      } else if (byte == ',' && !inside_quotes_ && ++seen == commas) {
        drf_.Take(i + 1);
        return true;
      }
    }
    drf_.Take(size);
    left -= limit > 0 ? size : 0;
  }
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
  for (int i = 0; i < c; ++i) {
    char byte = buffer_[i];
    Put(minus_as_blank && byte == '-' ? ' ' : byte);
  }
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
