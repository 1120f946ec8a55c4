// A text cell of the spreadsheets: quoted when it holds a comma, a quote or a line end, and
// after an apostrophe when a spreadsheet would take it for a formula.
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
           {"\tTAB", "'\tTAB"},
           {"\rRETURN", "\"'\rRETURN\""},
           {"=A1,B1", "\"'=A1,B1\""},
           {"=\"X\"", "\"'=\"\"X\"\"\""},
           {"A=B+C-D@E", "A=B+C-D@E"},
           {"'=1", "'=1"},
           {"SAY \"HI\", FRED", "\"SAY \"\"HI\"\", FRED\""},
           {"LINE\nEND", "\"LINE\nEND\""},
       }) {
    EXPECT_EQ(CsvText(c.text), c.written) << c.text;
  }
}

}  // namespace
}  // namespace writers
