// The step kinds of the DRF field scanner (see field_steps.h).
#include "readcdf/field_steps.h"

namespace readcdf {

bool FieldSteps::Next(int& byte) {
  byte = drf_.Get();
  return byte != EOF;
}

void FieldSteps::PutBlanks(int count) {
  for (int i = 0; i < count; ++i) out_.Put(' ');
}

bool FieldSteps::ReadToComma(int window, bool inspect_quotes) {
  count_ = 0;
  comma_first_ = false;
  int byte;
  while (count_ < window) {
    if (!Next(byte)) return false;
    buffer_[count_++] = static_cast<char>(byte);
    if (byte == ',') {
      comma_first_ = count_ == 1;
      ended_by_comma_ = true;
      return true;
    }
    if (byte == '"' && inspect_quotes) Flip();
  }
  ended_by_comma_ = false;
  return true;
}

bool FieldSteps::SkipToLineEnd() {
  int byte;
  do {
    if (!Next(byte)) return false;
  } while (byte != '\n');
  return true;
}

bool FieldSteps::Skip(int commas, int limit) {
  int seen = 0;
  for (int read = 0; limit <= 0 || read < limit; ++read) {
    int byte;
    if (!Next(byte)) return false;
    if (byte == '"') {
      Flip();
    } else if (byte == ',' && !inside_quotes_ && ++seen == commas) {
      return true;
    }
  }
  return true;
}

bool FieldSteps::Copy(int count) {
  for (int i = 0; i < count; ++i) {
    int byte;
    if (!Next(byte)) return false;
    out_.Put(static_cast<char>(byte));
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

bool FieldSteps::Number(int window, int lead, bool minus_as_blank) {
  if (!ReadToComma(window, false)) return false;
  int c = count_ - (ended_by_comma_ ? 1 : 0);
  PutBlanks(window - c + lead);
  for (int i = 0; i < c; ++i) {
    char byte = buffer_[i];
    out_.Put(minus_as_blank && byte == '-' ? ' ' : byte);
  }
  return true;
}

bool FieldSteps::Letter(int width) {
  if (!ReadToComma(width + 1, true)) return false;
  if (comma_first_) {
    PutBlanks(width);
  } else {
    out_.Put(' ');
    out_.Put(buffer_[1]);
    PutBlanks(width - 2);
  }
  return true;
}

bool FieldSteps::ShortText(int width) {
  if (!ReadToComma(width + 1, true)) return false;
  int c = count_ - (ended_by_comma_ ? 1 : 0);
  int kept = c > 1 ? c - 1 : 0;
  out_.Write(std::string_view(buffer_, kept));
  PutBlanks(width - kept);
  return true;
}

bool FieldSteps::TextCopy(int width) {
  int written = 0;
  for (int read = 0; read < width; ++read) {
    int byte;
    if (!Next(byte)) return false;
    if (byte == '"') {
      Flip();
      break;
    }
    out_.Put(static_cast<char>(byte));
    ++written;
  }
  PutBlanks(width - written);
  return true;
}

void FieldSteps::Blank() { out_.Put(' '); }

bool FieldSteps::Quoted(QuotedRule rule, int width, int window) {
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
    out_.Write(std::string_view(buffer_, c - 1));
  }
  return true;
}

bool FieldSteps::LeadingBytes(int width) {
  if (!ReadToComma(width + 2, true)) return false;
  if (comma_first_) {
    PutBlanks(width);
  } else {
    int kept = count_ < width ? count_ : width;
    out_.Write(std::string_view(buffer_, kept));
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
  out_.Write(std::string_view(buffer_, counted));
  return true;
}

}  // namespace readcdf
