// Record: builds one line record column by column. Column 1 is the carriage-control character on
// a device and the first stored character in a file. Placing a value at column N tabulates to N:
// the gap is filled with blanks, and a value placed over earlier characters replaces them.
#ifndef CONSOLE_RECORD_H_
#define CONSOLE_RECORD_H_

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace console {

class Record {
 public:
  Record() = default;
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;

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

  const std::string& str() const;
  // Hands the text over; the record is left empty.
  std::string Take();
  int size() const { return static_cast<int>(size_); }

 private:
  // A report line fits in the record itself; a longer record moves to the heap.
  static constexpr size_t kInlineCapacity = 192;

  // Room past the end that may be written over (blanks go 8 at a time).
  static constexpr size_t kSlack = 16;

  // Lengthens the record by `count` characters, not yet written; returns where they begin.
  char* Extend(size_t count) {
    if (size_ + count + kSlack > capacity_) Grow(count);
    char* at = data_ + size_;
    size_ += count;
    return at;
  }
  void Grow(size_t count);
  static size_t Columns(int width) { return width > 0 ? static_cast<size_t>(width) : 0; }

  char inline_[kInlineCapacity];
  std::unique_ptr<char[]> heap_;
  char* data_ = inline_;
  size_t size_ = 0;
  size_t capacity_ = kInlineCapacity;
  mutable std::string text_;  // what str() returns
};

// A record holding `text` at column `column`, blanks before it.
std::string AtColumn(int column, std::string_view text);

}  // namespace console

#endif  // CONSOLE_RECORD_H_
