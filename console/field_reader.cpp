// Formatted record reads (see field_reader.h).
#include "console/field_reader.h"

#include "console/fields.h"

namespace console {

void FieldReader::Int(int first_column, int width, int16_t& out) {
  if (!ok_) return;
  auto value = ParseInt(Columns(record_, first_column, width));
  if (value) {
    out = *value;
  } else {
    ok_ = false;
  }
}

void FieldReader::Real(int first_column, int width, int implied_decimals, float& out) {
  if (!ok_) return;
  auto value = ParseReal(Columns(record_, first_column, width), implied_decimals);
  if (value) {
    out = *value;
  } else {
    ok_ = false;
  }
}

void FieldReader::Text(int first_column, int width, std::string& out) {
  if (ok_) out = Columns(record_, first_column, width);
}

}  // namespace console
