// The backtest's page, DIR/backtest/index.html, standing alone like the other pages: the summary
// as a table (each rate with its 95 % interval, Wilson's), a bar chart of the rates of group all
// at the run's NPP beside a pick drawn at random, then the races, each linked to its race page
// where the card's folder has one, and the races counted apart or left out.
//
// The chart's bars are <rect class="bar KIND" data-group="win|top3" data-rate="R"> (KIND pick,
// favourite, power or random; R the rate as the table shows it) and each interval a
// <g class="interval" data-low="L" data-high="H">.
#ifndef BACKTEST_BACKTEST_PAGE_H_
#define BACKTEST_BACKTEST_PAGE_H_

#include <functional>
#include <string>
#include <vector>

#include "backtest/scoring.h"

namespace backtest {

using HasPage = std::function<bool(const CardEntry& card, const RaceEntry& race)>;

std::string BacktestPage(const Scored& scored, const std::vector<SummaryRow>& rows, int npp,
                         const HasPage& has_page);

}  // namespace backtest

#endif  // BACKTEST_BACKTEST_PAGE_H_
