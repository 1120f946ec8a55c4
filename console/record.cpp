// Record builder (see record.h).
#include "console/record.h"

#include "console/fields.h"

namespace console {

Record& Record::At(int column, std::string_view text) {
  size_t start = column > 1 ? static_cast<size_t>(column - 1) : 0;
  if (text_.size() < start + text.size()) text_.resize(start + text.size(), ' ');
  std::char_traits<char>::move(text_.data() + start, text.data(), text.size());  // same length
  return *this;
}

Record& Record::Add(std::string_view text) {
  text_ += text;
  return *this;
}

Record& Record::Text(std::string_view text, int width) {
  AppendText(text_, text, width);
  return *this;
}

Record& Record::Int(long value, int width) {
  AppendInt(text_, value, width);
  return *this;
}

Record& Record::Real(float value, int width, int decimals) {
  AppendReal(text_, value, width, decimals);
  return *this;
}

Record& Record::Blanks(int count) {
  if (count > 0) text_.append(count, ' ');
  return *this;
}

Record& Record::PadTo(int length) {
  if (size() < length) text_.resize(length, ' ');
  return *this;
}

std::string AtColumn(int column, std::string_view text) {
  return Record().Blanks(1).At(column, text).Take();
}

}  // namespace console
