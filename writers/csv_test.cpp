// A text cell of the spreadsheets: quoted when it holds a comma or a quote, after an apostrophe
// when a spreadsheet would take it for a formula, and no control byte in it as it is.
#include "writers/csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace writers {
namespace {

TEST(Csv, ATextCellIsQuotedAndNeverAFormula) {
  struct Case {
    std::string text, written;
  };
  for (const Case& c : std::vector<Case>{
           {"LANTERN SILVER", "LANTERN SILVER"},
           {"", ""},
           {"=1+2", "'=1+2"},
           {"+PLUS", "'+PLUS"},
           {"-MINUS", "'-MINUS"},
           {"@SUM(A1)", "'@SUM(A1)"},
           // A control byte is U+FFFD (EF BF BD): a tab or a return before a formula is no more.
           {"\tTAB", "\xEF\xBF\xBDTAB"},
           {"\rRETURN", "\xEF\xBF\xBDRETURN"},
           {"\t=1", "\xEF\xBF\xBD=1"},
           {std::string("NUL\0", 4), "NUL\xEF\xBF\xBD"},
           {"\x1b[31mRED,\x7f", "\"\xEF\xBF\xBD[31mRED,\xEF\xBF\xBD\""},
           {"CAF\xC3\x89", "CAF\xC3\x89"},  // UTF-8 beyond ASCII as it is
           {"=A1,B1", "\"'=A1,B1\""},
           {"=\"X\"", "\"'=\"\"X\"\"\""},
           {"A=B+C-D@E", "A=B+C-D@E"},
           {"'=1", "'=1"},
           {"SAY \"HI\", FRED", "\"SAY \"\"HI\"\", FRED\""},
           {"LINE\nEND",
            "LINE\xEF\xBF\xBD"
            "END"},
           {"TWO\r\nLINES", "TWO\xEF\xBF\xBD\xEF\xBF\xBDLINES"},
       }) {
    EXPECT_EQ(CsvText(c.text), c.written) << c.text;
  }
}

}  // namespace
}  // namespace writers
