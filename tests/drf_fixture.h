// Builds DRF records for end-to-end tests: one record per horse in the vendor's form (1435
// comma-separated fields, texts in double quotes, numbers bare, an empty field as nothing between
// two commas), with chosen values at the fields the card reader takes and filler everywhere else.
// The per-line fields of lines the horse does not have are left empty, so a record's fields are
// known exactly when a test shifts or cuts them.
#ifndef TESTS_DRF_FIXTURE_H_
#define TESTS_DRF_FIXTURE_H_

#include <string>
#include <vector>

namespace tests {

// One past performance line, as the vendor writes its values (texts without their quotes; an
// empty text gives an empty field).
struct DrfLine {
  std::string distance, surface, track, condition;
  std::string time_2f, time_4f, time_6f, time_8f, time_10f, final_time;
  std::string l1, l2, l3, bris;
  std::string comment_number, comment_words, comment_code, remark;
};

struct DrfHorse {
  std::string race, post;  // the two characters of fields 3 and 4 as they stand
  std::string distance, surface, race_type, age_sex, classification, purse, claiming, name;
  std::vector<DrfLine> lines;  // line 1 first, at most 10
};

// Fields 1 to 1435 of the horse's record (quotes included); index 0 is field 1.
std::vector<std::string> DrfFields(const DrfHorse& horse);

// The fields joined by commas, followed by `line_end`.
std::string JoinDrfFields(const std::vector<std::string>& fields,
                          const std::string& line_end = "\r\n");

std::string DrfRecord(const DrfHorse& horse, const std::string& line_end = "\r\n");

}  // namespace tests

#endif  // TESTS_DRF_FIXTURE_H_
