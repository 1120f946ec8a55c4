// The spreadsheets of a card: lines.csv and horses.csv, RFC 4180 (a text holding a comma, a
// double quote or a line end is quoted, its quotes doubled), LF line ends, UTF-8, a header row of
// the column names (columns.h), then the rows of each race in turn.
#ifndef PACECARD_TABLES_H_
#define PACECARD_TABLES_H_

#include <string>

#include "pacecard/card.h"

namespace pacecard {

std::string LinesCsvHeader();
std::string LinesCsvRows(const std::string& card_name, const CardResult& card,
                         const RaceResult& race);
std::string HorsesCsvHeader();
std::string HorsesCsvRows(const std::string& card_name, const CardResult& card,
                          const RaceResult& race);

}  // namespace pacecard

#endif  // PACECARD_TABLES_H_
