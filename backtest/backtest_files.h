// The backtest's spreadsheets, written as pacecard's other CSV files are (writers/csv.h):
// races.csv, a row per race with a result, and summary.csv, a row per group of races and NPP.
// Their columns are described in docs/formats.md. The name of the backtest's folder, and the
// refusal of a card whose own folder it would be.
#ifndef BACKTEST_BACKTEST_FILES_H_
#define BACKTEST_BACKTEST_FILES_H_

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backtest/scoring.h"

namespace backtest {

inline constexpr char kBacktestFolder[] = "backtest";  // DIR/backtest/
inline constexpr char kRacesFile[] = "races.csv";
inline constexpr char kSummaryFile[] = "summary.csv";
inline constexpr char kBacktestPage[] = "index.html";

// The message refusing a card of the DRF file `path` whose folder, `name`, would be the backtest's
// (in any case, as on a system that ignores it), or nullopt. Each card face refuses it where the
// backtest is asked for or its folder already stands in DIR.
std::optional<std::string> CardNamedAsBacktest(const std::string& path, const std::string& name);

// Where a file's bytes go, piece by piece.
using Sink = std::function<void(std::string_view bytes)>;

// races.csv, with the picks at `npp`, a row at a time.
void RacesCsv(const Scored& scored, int npp, const Sink& sink);
std::string SummaryCsv(const std::vector<SummaryRow>& rows);

}  // namespace backtest

#endif  // BACKTEST_BACKTEST_FILES_H_
