// For tests: a DRF record of the expected form, with the fields the card uses set to known values
// (four past performance lines, each kind of value different), and the horse data block it gives,
// worked out item by item from the scanner's rules.
#ifndef READCDF_TEST_DRF_RECORD_H_
#define READCDF_TEST_DRF_RECORD_H_

#include <string>
#include <vector>

namespace readcdf::test_drf {

constexpr int kDrfFields = 1435;

// Fields 1 to 1435 as they stand in the file (quotes included); index 0 is field 1.
inline std::vector<std::string> TypicalFields() {
  std::vector<std::string> f(kDrfFields);
  // Fields the card does not use: numbers, quoted texts and quoted texts with commas inside.
  for (int i = 1; i <= kDrfFields; ++i) {
    f[i - 1] = i % 5 == 0 ? "\"t,x\"" : (i % 3 == 0 ? "\"q\"" : std::to_string(i % 10));
  }
  auto set = [&f](int field, std::vector<std::string> values) {
    for (size_t i = 0; i < values.size(); ++i) f[field - 1 + i] = values[i];
  };
  set(1, {"\"GP \"", "\"20251227\"", " 1", " 2", "", "1320", "\"D\"", "", "\"C\"", "\"3U\"",
          "\"Clm 16000\"", "25000", "16000"});
  set(45, {"\"MOTOWN DIVA\""});
  set(224, {"30"});
  set(266, {"27", "14", ""});
  set(286, {"\"GP\"", "\"PEN\"", "\"AQU\"", ""});
  set(306, {"\"FT\"", "\"F\"", "\"SY\"", "\"\""});
  set(316, {"1100", "-1320", "1760", ""});
  set(326, {"\"D\"", "\"\"", "\"T\"", ""});
  set(396, {"\"4w1/4;bid; outfinished\"", "\"A,B\"", "\"inside, tired\"", ""});
  set(536, {"\"fMdSpWt\"", "", "\"ABCDEFGHIJKLMNOPQRST\"", "\"ABCDEFGHIJKLMNOP\""});
  set(616, {"\"3\"", "\"12\"", "\"\"", ""});
  set(666, {"2.50", "10.25", "0", ""});
  set(686, {"1.00", "", "3.5", "12.75"});
  set(746, {"1.00", "0.13", "", "1"});
  set(846, {"77", "104", "", "5"});
  set(876, {"21.37", "22.97", "23.1", "24"});
  set(896, {"44.55", "47.08", "46.2", ""});
  set(916, {"", "72.08", "", ""});
  set(936, {"", "97.60", "", ""});
  set(946, {"", "123.4", "", ""});
  set(1036, {"56.76", "101.55", "70.11", "71.3"});
  return f;
}

inline std::string JoinRecord(const std::vector<std::string>& fields,
                              const std::string& line_end = "\r\n") {
  std::string record;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) record += ',';
    record += fields[i];
  }
  return record + line_end;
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
