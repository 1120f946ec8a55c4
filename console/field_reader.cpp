// Formatted record reads (see field_reader.h).
#include "console/field_reader.h"

#include "console/fields.h"

namespace console {
namespace {

// The field's columns that lie within the record. The columns past its end read as blanks, which
// a number ignores, so a number is parsed from these alone.
std::string_view ColumnsWithin(std::string_view record, int first_column, int width) {
  size_t start = static_cast<size_t>(first_column - 1);
  if (start >= record.size()) return {};
  return record.substr(start, static_cast<size_t>(width));
}

}  // namespace

void FieldReader::Int(int first_column, int width, int16_t& out) {
  if (!ok_) return;
  auto value = width > 0 ? ParseInt(ColumnsWithin(record_, first_column, width))
                         : ParseInt(Columns(record_, first_column, width));
  if (value) {
    out = *value;
  } else {
    ok_ = false;
  }
}

void FieldReader::Real(int first_column, int width, int implied_decimals, float& out) {
  if (!ok_) return;
  auto value = width > 0 ? ParseReal(ColumnsWithin(record_, first_column, width), implied_decimals)
                         : ParseReal(Columns(record_, first_column, width), implied_decimals);
  if (value) {
    out = *value;
  } else {
    ok_ = false;
  }
}

void FieldReader::Text(int first_column, int width, std::string& out) {
  if (!ok_) return;
  if (width <= 0) {
    out = Columns(record_, first_column, width);
    return;
  }
  out.assign(ColumnsWithin(record_, first_column, width));
  out.resize(static_cast<size_t>(width), ' ');
}

}  // namespace console
