// docs/formats.md describes the report's tables column by column: its tables must say what the
// one definition (report_tables.cpp) says, heading, first column, width and decimals, in order.
#include "pace/report_tables.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace pace {
namespace {

struct DocumentedColumn {
  std::string heading;
  int first_column = 0, width = 0, decimals = 0;
};

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" `");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" `") - first + 1);
}

// The rows of the table under the heading `section` of docs/formats.md.
std::vector<DocumentedColumn> DocumentedTable(const std::string& section) {
  std::ifstream file(std::string(SOURCE_DIR) + "/docs/formats.md");
  std::vector<DocumentedColumn> columns;
  bool in_section = false;
  for (std::string line; std::getline(file, line);) {
    if (line.rfind("#", 0) == 0) in_section = line == section;
    if (!in_section || line.rfind("| ", 0) != 0 || line.rfind("| heading", 0) == 0) continue;
    std::vector<std::string> cells;
    std::stringstream row(line.substr(1));
    for (std::string cell; std::getline(row, cell, '|');) cells.push_back(Trim(cell));
    if (cells.size() < 4) continue;
    columns.push_back({cells[0], std::stoi(cells[1]), std::stoi(cells[2]),
                       cells[3].empty() ? 0 : std::stoi(cells[3])});
  }
  return columns;
}

// The table's columns as the documentation gives them: where each value begins in the report
// file's line (its carriage-control character in column 1; a detail line is a copied record,
// after one blank more).
template <typename Row>
std::vector<DocumentedColumn> Defined(std::span<const Column<Row>> columns, int copied_blank) {
  std::vector<DocumentedColumn> out;
  int next = 1 + copied_blank;
  for (const Column<Row>& column : columns) {
    const int first = next + column.blanks;
    out.push_back({Trim(column.heading), first, column.width,
                   column.kind == Column<Row>::Kind::kFigure ? column.decimals : 0});
    next = first + column.width + static_cast<int>(std::string(column.unit).size());
  }
  return out;
}

void ExpectSame(const std::vector<DocumentedColumn>& documented,
                const std::vector<DocumentedColumn>& defined, const std::string& table) {
  ASSERT_EQ(documented.size(), defined.size()) << table;
  for (size_t i = 0; i < defined.size(); ++i) {
    EXPECT_EQ(documented[i].heading, defined[i].heading) << table << " column " << i + 1;
    EXPECT_EQ(documented[i].first_column, defined[i].first_column)
        << table << " " << defined[i].heading;
    EXPECT_EQ(documented[i].width, defined[i].width) << table << " " << defined[i].heading;
    EXPECT_EQ(documented[i].decimals, defined[i].decimals) << table << " " << defined[i].heading;
  }
}

TEST(ReportTables, TheFormatsDocumentDescribesEachTableAsDefined) {
  ExpectSame(DocumentedTable("### Detail table"), Defined(DetailColumns(), 1), "detail");
  ExpectSame(DocumentedTable("### Segment table"), Defined(SegmentColumns(), 0), "segment");
  ExpectSame(DocumentedTable("### Averages table"), Defined(AveragesColumns(), 0), "averages");
}

}  // namespace
}  // namespace pace
