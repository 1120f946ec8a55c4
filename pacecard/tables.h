// The spreadsheets of a card: lines.csv and horses.csv, RFC 4180 (a text holding a comma, a
// double quote or a line end is quoted, its quotes doubled), LF line ends, UTF-8, a header row of
// the column names (columns.h).
#ifndef PACECARD_TABLES_H_
#define PACECARD_TABLES_H_

#include <string>

#include "pacecard/card.h"

namespace pacecard {

std::string LinesCsv(const std::string& card_name, const CardResult& card);
std::string HorsesCsv(const std::string& card_name, const CardResult& card);

}  // namespace pacecard

#endif  // PACECARD_TABLES_H_
