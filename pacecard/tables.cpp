// The spreadsheets of a card (see tables.h).
#include "pacecard/tables.h"

#include "pacecard/columns.h"
#include "pacecard/text.h"

namespace pacecard {
namespace {

void AppendCell(const Cell& cell, std::string& out) {
  switch (cell.kind) {
    case Cell::Kind::kText:
      if (cell.text.find_first_of(",\"\r\n") == std::string::npos) {
        out += cell.text;
      } else {
        out += '"';
        for (char c : cell.text) {
          if (c == '"') out += '"';
          out += c;
        }
        out += '"';
      }
      break;
    case Cell::Kind::kVendorNumber:
      out += cell.text;
      break;
    case Cell::Kind::kInteger:
      out += std::to_string(cell.integer);
      break;
    case Cell::Kind::kFigure:
      out += FigureText(cell.figure);
      break;
    case Cell::Kind::kNothing:
      break;
  }
}

template <typename Row>
std::string Table(const std::string& card_name, const std::vector<Column<Row>>& columns,
                  const std::vector<Row>& rows) {
  std::string out;
  for (size_t c = 0; c < columns.size(); ++c) {
    if (c > 0) out += ',';
    out += columns[c].name;
  }
  out += '\n';
  for (const Row& row : rows) {
    for (size_t c = 0; c < columns.size(); ++c) {
      if (c > 0) out += ',';
      AppendCell(columns[c].value(card_name, row), out);
    }
    out += '\n';
  }
  return out;
}

}  // namespace

std::string LinesCsv(const std::string& card_name, const CardResult& card) {
  std::vector<LineRow> rows;
  for (const RaceResult& race : card.races) {
    for (const LineRow& row : LineRows(card, race)) rows.push_back(row);
  }
  return Table(card_name, LineColumns(), rows);
}

std::string HorsesCsv(const std::string& card_name, const CardResult& card) {
  std::vector<HorseRow> rows;
  for (const RaceResult& race : card.races) {
    for (const HorseRow& row : HorseRows(card, race)) rows.push_back(row);
  }
  return Table(card_name, HorseColumns(), rows);
}

}  // namespace pacecard
