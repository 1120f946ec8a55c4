// The spreadsheets of a card: lines.csv and horses.csv, RFC 4180 (a text holding a comma or a
// double quote is quoted, its quotes doubled), LF line ends, UTF-8, a header row of the column
// names (columns.h), then the rows of each race in turn. A control byte of a text (below a space,
// a tab and line ends among them, and DEL) is written as U+FFFD, so that no cell holds a NUL, an
// escape or a line break. A text that a spreadsheet would take for a formula (one beginning with
// =, +, - or @) is written after an apostrophe, which the spreadsheet shows as text and does not
// run.
#ifndef WRITERS_CSV_H_
#define WRITERS_CSV_H_

#include <string>
#include <string_view>

#include "cardrun/run_card.h"

namespace writers {

// A text cell as the spreadsheets write it.
std::string CsvText(std::string_view text);

std::string LinesCsvHeader();
std::string LinesCsvRows(const std::string& card_name, const cardrun::Card& card,
                         const cardrun::RaceResult& race);
std::string HorsesCsvHeader();
std::string HorsesCsvRows(const std::string& card_name, const cardrun::Card& card,
                          const cardrun::RaceResult& race);

}  // namespace writers

#endif  // WRITERS_CSV_H_
