// FieldReader: the fields of one fixed-column record, read in order. When a field is not a number,
// that field and every later field of the record keep the values they had (the caller's cleared
// values), and ok() turns false; the caller goes on with its next record.
#ifndef CONSOLE_FIELD_READER_H_
#define CONSOLE_FIELD_READER_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace console {

class FieldReader {
 public:
  explicit FieldReader(std::string_view record) : record_(record) {}

  void Int(int first_column, int width, int16_t& out);
  void Real(int first_column, int width, int implied_decimals, float& out);
  void Text(int first_column, int width, std::string& out);

  bool ok() const { return ok_; }

 private:
  std::string_view record_;
  bool ok_ = true;
};

}  // namespace console

#endif  // CONSOLE_FIELD_READER_H_
