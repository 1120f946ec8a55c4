// For tests: a DRF record of the expected form, with the fields the card uses set to known values
// (four past performance lines, each kind of value different), and the horse data block it gives,
// worked out item by item from the scanner's rules.
#ifndef READCDF_TEST_DRF_RECORD_H_
#define READCDF_TEST_DRF_RECORD_H_

#include <string>
#include <vector>

#include "readcdf/drf_format.h"
#include "readcdf/drf_record.h"

namespace readcdf::test_drf {

// The fields of a line of the vendor's file: commas separate fields except inside double quotes;
// the quotes are not part of a field. Index 0 is field 1.
inline std::vector<std::string> SplitDrfFields(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// The fields of the card set to known values over fields of filler; lines 1 to 4.
inline DrfRecord TypicalRecord() {
  DrfRecord r = DrfRecord::WithFiller();
  auto set = [&r](int field, std::vector<std::string> values) {
    for (size_t i = 0; i < values.size(); ++i) r.Set(field + static_cast<int>(i), values[i]);
  };
  set(drf::kTrack, {"\"GP \"", "\"20251227\"", " 1", " 2", "", "1320", "\"D\"", "", "\"C\"",
                    "\"3U\"", "\"Clm 16000\"", "25000", "16000"});
  set(drf::kHorseName, {"\"MOTOWN DIVA\""});
  set(drf::kDaysSinceLastRace, {"30"});
  set(drf::kDaysBetweenRaces, {"27", "14", ""});
  set(drf::kPastTrack, {"\"GP\"", "\"PEN\"", "\"AQU\"", ""});
  set(drf::kPastCondition, {"\"FT\"", "\"F\"", "\"SY\"", "\"\""});
  set(drf::kPastDistance, {"1100", "-1320", "1760", ""});
  set(drf::kPastSurface, {"\"D\"", "\"\"", "\"T\"", ""});
  set(drf::kTripComment, {"\"4w1/4;bid; outfinished\"", "\"A,B\"", "\"inside, tired\"", ""});
  set(drf::kPastClassification,
      {"\"fMdSpWt\"", "", "\"ABCDEFGHIJKLMNOPQRST\"", "\"ABCDEFGHIJKLMNOP\""});
  set(drf::kFinishPosition, {"\"3\"", "\"12\"", "\"\"", ""});
  set(drf::kLengthsFirstCall, {"2.50", "10.25", "0", ""});
  set(drf::kLengthsSecondCall, {"1.00", "", "3.5", "12.75"});
  set(drf::kLengthsFinish, {"1.00", "0.13", "", "1"});
  set(drf::kSpeedRating, {"77", "104", "", "5"});
  set(drf::kTime2f, {"21.37", "22.97", "23.1", "24"});
  set(drf::kTime4f, {"44.55", "47.08", "46.2", ""});
  set(drf::kTime6f, {"", "72.08", "", ""});
  set(drf::kTime8f, {"", "97.60", "", ""});
  set(drf::kTime10f, {"", "123.4", "", ""});
  set(drf::kFinalTime, {"56.76", "101.55", "70.11", "71.3"});
  return r;
}

// Fields 1 to 1435 of TypicalRecord() as they stand in the file; index 0 is field 1.
inline std::vector<std::string> TypicalFields() { return TypicalRecord().fields(); }

inline std::string JoinRecord(const std::vector<std::string>& fields,
                              const std::string& line_end = "\r\n") {
  return DrfRecord::JoinFields(fields, line_end);
}

// The horse data block of TypicalFields() for `npp` lines.
inline std::string ExpectedBlock(int npp) {
  std::string b = std::string(" 1") + " 2" + "  1320" + " D " + "C  " + "3U  " + "    25000" +
                  "   16000" + " " + "MOTOWN DIV" + "   30";
  // Per line, lines 1 to 4.
  const std::vector<std::vector<std::string>> groups = {
      {"", "    27", "    14", "      "},  // comment numbers of lines 2 to 4
      {"  GP", " PEN", " AQU", "    "},
      {"FT", "F\"", "SY", "\","},
      {"   1100", "   1320", "   1760", "       "},
      {"D", "\"", "T", " "},
      {std::string(8, ' ') + "4w1/4;bid; outfinished", std::string(28, ' ') + "A,",
       std::string(18, ' ') + "inside, tire", std::string(30, ' ')},
      {std::string(9, ' ') + "fMdSpWt", std::string(16, ' '), "ABCDEFGHIJKLMNOP",
       "ABCDEFGHIJKLMNOP"},
      {"  3", " 12", "   ", "   "},
      {"   2.50", "  10.25", "      0", "       "},
      {"   1.00", "       ", "    3.5", "  12.75"},
      {"   1.00", "   0.13", "       ", "      1"},
      {"  77", " 104", "    ", "   5"},
      {"   21.37", "   22.97", "    23.1", "      24"},
      {"   44.55", "   47.08", "    46.2", "        "},
      {"        ", "   72.08", "        ", "        "},
      {"        ", "   97.60", "        ", "        "},
      {"        ", "   123.4", "        ", "        "},
      {"   56.76", "  101.55", "   70.11", "    71.3"},
  };
  for (const auto& group : groups) {
    for (int line = 1; line <= npp; ++line) b += group[line - 1];
  }
  return b;
}

}  // namespace readcdf::test_drf

#endif  // READCDF_TEST_DRF_RECORD_H_
