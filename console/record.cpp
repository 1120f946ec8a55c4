// Record builder (see record.h).
#include "console/record.h"

#include <algorithm>
#include <cstring>

#include "console/buffers.h"
#include "console/fields.h"
#include "console/small_bytes.h"

namespace console {

void Record::Grow(size_t count) {
  size_t capacity = std::max(2 * capacity_, size_ + count + kSlack);
  auto grown = console::UninitializedBytes(capacity);
  std::memcpy(grown.get(), data_, size_);
  heap_ = std::move(grown);
  data_ = heap_.get();
  capacity_ = capacity;
}

Record& Record::At(int column, std::string_view text) {
  size_t start = column > 1 ? static_cast<size_t>(column - 1) : 0;
  size_t end = start + text.size();
  if (size_ < end) {
    Blanks(static_cast<int>(end - size_));
  }
  if (!text.empty()) std::memmove(data_ + start, text.data(), text.size());  // may overlap
  return *this;
}

Record& Record::Add(std::string_view text) {
  CopyBytes(Extend(text.size()), text.data(), text.size());
  return *this;
}

Record& Record::Text(std::string_view text, int width) {
  TextInto(Extend(Columns(width)), text, width);
  return *this;
}

Record& Record::Int(long value, int width) {
  IntInto(Extend(Columns(width)), value, width);
  return *this;
}

Record& Record::Real(float value, int width, int decimals) {
  RealInto(Extend(Columns(width)), value, width, decimals);
  return *this;
}

Record& Record::Blanks(int count) {
  if (count <= 0) return *this;
  char* at = Extend(static_cast<size_t>(count));
  if (count <= 16) {  // two stores of 8 blanks, into the slack past the end when fewer
    std::memcpy(at, "        ", 8);
    std::memcpy(at + 8, "        ", 8);
  } else {
    std::memset(at, ' ', static_cast<size_t>(count));
  }
  return *this;
}

Record& Record::PadTo(int length) {
  if (size() < length) Blanks(length - size());
  return *this;
}

const std::string& Record::str() const {
  text_.assign(data_, size_);
  return text_;
}

std::string Record::Take() {
  std::string text(data_, size_);
  size_ = 0;
  return text;
}

std::string AtColumn(int column, std::string_view text) {
  return Record().Blanks(1).At(column, text).Take();
}

}  // namespace console
