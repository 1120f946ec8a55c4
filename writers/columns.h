// The columns of pacecard's spreadsheets, defined once: lines.csv has a row per past performance
// line that reached a race's analysis, in report order; horses.csv a row per horse of the card,
// in race and post order. card.json gives the same rows under the same names. A cell is a text, a
// whole number, a figure (a 32-bit value, written at full precision) or nothing (a figure that
// could not be computed, or a value a horse without lines does not have). A number the vendor
// gives (the morning line, the Quirin points, the power rating) is kept as the vendor writes it.
#ifndef WRITERS_COLUMNS_H_
#define WRITERS_COLUMNS_H_

#include <string>
#include <vector>

#include "cardrun/run_card.h"

namespace writers {

struct Cell {
  enum class Kind { kText, kInteger, kFigure, kVendorNumber, kNothing };
  Kind kind = Kind::kNothing;
  std::string text;  // UTF-8; the digits of a vendor number
  long long integer = 0;
  float figure = 0;

  static Cell Text(std::string text) { return {Kind::kText, std::move(text), 0, 0}; }
  static Cell Integer(long long value) { return {Kind::kInteger, "", value, 0}; }
  // Nothing when the value is not finite.
  static Cell Figure(float value);
  static Cell Nothing() { return {}; }
  // A vendor number as written; a text when it is not a number, nothing when it is empty.
  static Cell VendorNumber(std::string text);
};

// What a row is made from.
struct LineRow {
  const cardrun::Card* card;
  const cardrun::RaceResult* race;
  const cardrun::HorseResult* horse;
  int line_number;  // 1 = the horse's most recent past performance
  const pace::Line* line;
};
struct HorseRow {
  const cardrun::Card* card;
  const cardrun::RaceResult* race;
  const cardrun::HorseResult* horse;
  int lines;                            // that reached the analysis
  const pace::HorseAverages* averages;  // null for a horse without lines
};

std::vector<LineRow> LineRows(const cardrun::Card& card, const cardrun::RaceResult& race);
std::vector<HorseRow> HorseRows(const cardrun::Card& card, const cardrun::RaceResult& race);

// "starter", "scratched" or "no lines".
std::string HorseStatus(const HorseRow& row);
// The horse's full name from the DRF file, or the card's 10 characters when its record is unknown.
std::string FullName(const cardrun::Card& card, const cardrun::HorseResult& horse);

template <typename Row>
struct Column {
  const char* name;
  Cell (*value)(const std::string& card_name, const Row& row);
};
const std::vector<Column<LineRow>>& LineColumns();
const std::vector<Column<HorseRow>>& HorseColumns();

}  // namespace writers

#endif  // WRITERS_COLUMNS_H_
