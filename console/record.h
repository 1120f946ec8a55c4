// Record: builds one line record column by column. Column 1 is the carriage-control character on
// a device and the first stored character in a file. Placing a value at column N tabulates to N:
// the gap is filled with blanks, and a value placed over earlier characters replaces them.
#ifndef CONSOLE_RECORD_H_
#define CONSOLE_RECORD_H_

#include <string>
#include <string_view>
#include <utility>

namespace console {

class Record {
 public:
  // Room for the widest report line is made at once.
  Record() { text_.reserve(kTypicalCapacity); }

  // The text, starting in record column `column` (1-based).
  Record& At(int column, std::string_view text);
  // Appends after the last character.
  Record& Add(std::string_view text);
  Record& Text(std::string_view text, int width);
  Record& Int(long value, int width);
  Record& Real(float value, int width, int decimals);
  Record& Blanks(int count);
  // Pads with blanks to `length` characters (never shortens).
  Record& PadTo(int length);

  const std::string& str() const { return text_; }
  // Hands the text over, without a copy; the record is left empty.
  std::string Take() { return std::move(text_); }
  int size() const { return static_cast<int>(text_.size()); }

 private:
  static constexpr size_t kTypicalCapacity = 160;

  std::string text_;
};

// A record holding `text` at column `column`, blanks before it.
std::string AtColumn(int column, std::string_view text);

}  // namespace console

#endif  // CONSOLE_RECORD_H_
