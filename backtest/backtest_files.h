// The backtest's spreadsheets, written as pacecard's other CSV files are (writers/csv.h):
// races.csv, a row per race with a result, and summary.csv, a row per group of races and NPP.
// Their columns are described in docs/formats.md.
#ifndef BACKTEST_BACKTEST_FILES_H_
#define BACKTEST_BACKTEST_FILES_H_

#include <string>
#include <vector>

#include "backtest/scoring.h"

namespace backtest {

inline constexpr char kBacktestFolder[] = "backtest";  // DIR/backtest/
inline constexpr char kRacesFile[] = "races.csv";
inline constexpr char kSummaryFile[] = "summary.csv";
inline constexpr char kBacktestPage[] = "index.html";

// races.csv, with the picks at `npp`.
std::string RacesCsv(const Scored& scored, int npp);
std::string SummaryCsv(const std::vector<SummaryRow>& rows);

}  // namespace backtest

#endif  // BACKTEST_BACKTEST_FILES_H_
