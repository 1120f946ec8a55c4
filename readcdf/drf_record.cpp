// DRF records built field by field (see drf_record.h).
#include "readcdf/drf_record.h"

namespace readcdf {

DrfRecord DrfRecord::WithFiller() {
  DrfRecord record;
  for (int field = 1; field <= drf::kFieldCount; ++field) {
    if (field % 5 == 0) {
      record.Text(field, "t,x");
    } else if (field % 3 == 0) {
      record.Text(field, "q");
    } else {
      record.Number(field, field % 10);
    }
  }
  return record;
}

void DrfRecord::TextOrEmpty(int field, std::string_view text) {
  if (text.empty()) {
    Set(field, "");
  } else {
    Text(field, text);
  }
}

std::string DrfRecord::JoinFields(const std::vector<std::string>& fields,
                                  std::string_view line_end) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    line += fields[i];
  }
  line += line_end;
  return line;
}

}  // namespace readcdf
