// DrfRecord builds one DRF record as the vendor writes it (drf_format.h): fields 1 to 1435, each
// held as it stands in the file, a text with its double quotes and a number bare, joined by
// commas into one line. It is the one builder of DRF records in C++: the sample-card generator
// (tools/make_sample_card.cpp) and every test make their records with it, the tests mostly
// starting from the records of readcdf/test_drf_record.h. The Python tests and tools read and
// build theirs with tests/drf_records.py.
#ifndef READCDF_DRF_RECORD_H_
#define READCDF_DRF_RECORD_H_

#include <string>
#include <string_view>
#include <vector>

#include "readcdf/drf_format.h"

namespace readcdf {

class DrfRecord {
 public:
  // Every field empty.
  DrfRecord() : fields_(drf::kFieldCount) {}

  // Every field filled the way the vendor fills the fields nothing reads: quoted texts with a
  // comma inside (every fifth field), quoted texts (every third) and one-digit numbers.
  static DrfRecord WithFiller();

  // Field `field` (1 to 1435) exactly as it stands in the file.
  void Set(int field, std::string as_written) { fields_[field - 1] = std::move(as_written); }
  void Text(int field, std::string_view text) { Set(field, "\"" + std::string(text) + "\""); }
  // A text, or an empty field when the text is empty.
  void TextOrEmpty(int field, std::string_view text);
  void Number(int field, long long number) { Set(field, std::to_string(number)); }
  const std::string& Get(int field) const { return fields_[field - 1]; }

  // Fields 1 to 1435 as written (element 0 is field 1), for a test that shifts or cuts them.
  const std::vector<std::string>& fields() const { return fields_; }

  // The record as a line of the file: the fields joined by commas, then `line_end`.
  std::string Line(std::string_view line_end = "\r\n") const {
    return JoinFields(fields_, line_end);
  }

  static std::string JoinFields(const std::vector<std::string>& fields,
                                std::string_view line_end = "\r\n");

 private:
  std::vector<std::string> fields_;
};

}  // namespace readcdf

#endif  // READCDF_DRF_RECORD_H_
