// The spreadsheets of a card (see csv.h).
#include "writers/csv.h"

#include <algorithm>

#include "writers/columns.h"
#include "writers/text.h"

namespace writers {
namespace {

// A control byte (below a space, and DEL), which no cell holds as it is: a name read from a
// damaged file could hold a NUL or an escape.
bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == '\x7f'; }
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

void AppendText(std::string_view text, std::string& out) {
  if (std::find_if(text.begin(), text.end(), IsControl) != text.end()) {
    std::string replaced;
    for (const char c : text) {
      if (IsControl(c)) {
        replaced += kReplacement;
      } else {
        replaced += c;
      }
    }
    AppendText(replaced, out);
    return;
  }
  const bool formula = !text.empty() && std::string_view("=+-@").find(text[0]) != text.npos;
  if (text.find_first_of(",\"") == std::string_view::npos) {
    if (formula) out += '\'';
    out += text;
  } else {
    out += '"';
    if (formula) out += '\'';
    for (char c : text) {
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
}

void AppendCell(const Cell& cell, std::string& out) {
  switch (cell.kind) {
    case Cell::Kind::kText:
      AppendText(cell.text, out);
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
std::string Header(const std::vector<Column<Row>>& columns) {
  std::string out;
  for (size_t c = 0; c < columns.size(); ++c) {
    if (c > 0) out += ',';
    out += columns[c].name;
  }
  out += '\n';
  return out;
}

template <typename Row>
std::string Rows(const std::string& card_name, const std::vector<Column<Row>>& columns,
                 const std::vector<Row>& rows) {
  std::string out;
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

std::string CsvText(std::string_view text) {
  std::string out;
  AppendText(text, out);
  return out;
}

std::string LinesCsvHeader() { return Header(LineColumns()); }

std::string LinesCsvRows(const std::string& card_name, const cardrun::Card& card,
                         const cardrun::RaceResult& race) {
  return Rows(card_name, LineColumns(), LineRows(card, race));
}

std::string HorsesCsvHeader() { return Header(HorseColumns()); }

std::string HorsesCsvRows(const std::string& card_name, const cardrun::Card& card,
                          const cardrun::RaceResult& race) {
  return Rows(card_name, HorseColumns(), HorseRows(card, race));
}

}  // namespace writers
