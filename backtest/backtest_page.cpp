// The backtest's page (see backtest_page.h).
#include "backtest/backtest_page.h"

#include <algorithm>
#include <array>

#include "writers/html.h"
#include "writers/race_facts.h"

namespace backtest {
namespace {

using writers::Escape;
using writers::Fixed;

// What the page adds to the pages' style.
constexpr char kBacktestStyle[] =
    ".ci { color: var(--muted); font-size: 0.85em; margin-left: 4px; }\n"
    ".note { color: var(--muted); margin: 2px 0; max-width: 60em; }\n"
    ".rates figure { margin: 8px 0; max-width: 760px; }\n"
    // The names and headings of the races' table wrap, so that the table fits a 1280-pixel page.
    "table.backtest-races td.text.name { white-space: normal; min-width: 8em; }\n"
    "table.backtest-races { font-size: 12px; }\n"
    "table.backtest-races th, table.backtest-races td { padding: 3px 5px; }\n"
    "table.backtest-races th { white-space: normal; }\n"
    // The summary's headings wrap too: a pick's two rates beside each of the others'.
    "table.backtest-summary th { white-space: normal; }\n"
    "svg .bar.pick { fill: #2e86c1; }\n"
    "svg .bar.peak { fill: #17a589; }\n"
    "svg .bar.favourite { fill: #d68910; }\n"
    "svg .bar.power { fill: #7d3c98; }\n"
    "svg .bar.random { fill: #aab7b8; }\n"
    "svg .interval line { stroke: #1c2833; stroke-width: 1.5; }\n"
    "svg .value { font-size: 11px; fill: var(--ink); text-anchor: middle; }\n"
    "svg .bar-name { font-size: 11px; fill: var(--muted); text-anchor: middle; }\n"
    "svg .group-name { font-size: 12px; fill: var(--ink); text-anchor: middle; "
    "font-weight: 600; }\n"
    // On a narrow screen the chart keeps a width at which its texts stay readable (9 pixels and
    // more, as the race pages' charts) and scrolls in its own box, not the page.
    "@media (max-width: 700px) {\n"
    "  .rates figure { overflow-x: auto; }\n"
    "  svg.chart.rates { min-width: 630px; }\n"
    "}\n";

std::string Td(const std::string& markup, bool text = false) {
  return text ? "<td class=\"text\">" + markup + "</td>" : "<td>" + markup + "</td>";
}

// A horse's name in the races' table: a text that may wrap.
std::string NameTd(const std::string& markup) {
  return "<td class=\"text name\">" + markup + "</td>";
}

std::string Th(const char* heading, bool text = false) {
  return std::string(text ? "<th class=\"text\">" : "<th>") + heading + "</th>";
}

std::string IntervalText(int hits, int races) {
  const Interval ci = WilsonInterval(hits, races);
  return Fixed(100 * ci.low, 1) + "\u2013" + Fixed(100 * ci.high, 1);
}

// A rate and its interval, as the summary's cell holds them.
std::string RateCell(int hits, int races) {
  if (races == 0) return Td("");
  return Td(RateText(hits, races) + "<span class=\"ci\">" + IntervalText(hits, races) + "</span>");
}

std::string RandomText(double sum, int races) {
  return races == 0 ? "" : Fixed(100 * sum / races, 1);
}

void AppendSummary(std::string& body, const std::vector<SummaryRow>& rows) {
  body +=
      "<section class=\"summary-section\">\n<h2>Summary</h2>\n<div class=\"table-box\">"
      "<table class=\"backtest-summary\"><thead><tr>" +
      Th("Group", true) + Th("NPP") + Th("Races") + Th("Pick win %") + Th("Pick top 3 %") +
      Th("Peak line win %") + Th("Peak line top 3 %") + Th("Favourite win %") +
      Th("Favourite top 3 %") + Th("Power win %") + Th("Power top 3 %") + Th("Random win %") +
      Th("Random top 3 %") + "</tr></thead><tbody>";
  for (const SummaryRow& row : rows) {
    body += "<tr>" + Td(Escape(row.group), true) + Td(std::to_string(row.npp)) +
            Td(std::to_string(row.races));
    for (const Hits& hits : {row.pick, row.peak, row.favourite, row.power}) {
      body += RateCell(hits.win, row.races) + RateCell(hits.top3, row.races);
    }
    body += Td(RandomText(row.random_win, row.races)) + Td(RandomText(row.random_top3, row.races)) +
            "</tr>";
  }
  body += "</tbody></table></div>\n</section>\n";
}

// The bar chart of a row: for the win and the first three, the pick's, the peak-line pick's, the
// favourite's, the power rating's and a random pick's rate, each but the random with its
// interval.
void AppendChart(std::string& body, const SummaryRow& row) {
  constexpr double kWidth = 760, kHeight = 330, kLeft = 52, kRight = 16, kTop = 28, kBottom = 64;
  constexpr double kBar = 40, kGap = 28;
  const double plot_width = kWidth - kLeft - kRight, plot_height = kHeight - kTop - kBottom;
  const auto y_of = [&](double percent) { return kTop + plot_height * (1 - percent / 100); };
  std::string svg = "<svg class=\"chart rates\" viewBox=\"0 0 " + Fixed(kWidth, 0) + " " +
                    Fixed(kHeight, 0) +
                    "\" role=\"img\" aria-label=\"Rates of the pick, the peak-line pick, the "
                    "favourite, the power rating and a random pick\">";
  for (int percent = 0; percent <= 100; percent += 25) {
    const std::string y = Fixed(y_of(percent), 1);
    svg += "<line class=\"grid\" x1=\"" + Fixed(kLeft, 1) + "\" y1=\"" + y + "\" x2=\"" +
           Fixed(kWidth - kRight, 1) + "\" y2=\"" + y + "\"/><text class=\"tick\" x=\"" +
           Fixed(kLeft - 6, 1) + "\" y=\"" + Fixed(y_of(percent) + 4, 1) +
           "\" text-anchor=\"end\">" + std::to_string(percent) + "%</text>";
  }
  struct Bar {
    const char* kind;
    const char* name;
    Hits hits;
    double random;
  };
  const std::array<Bar, 5> bars = {
      Bar{"pick", "Pick", row.pick, 0}, Bar{"peak", "Peak line", row.peak, 0},
      Bar{"favourite", "Favourite", row.favourite, 0}, Bar{"power", "Power rating", row.power, 0},
      Bar{"random", "Random", {}, 0}};
  const double group_width = plot_width / 2;
  const double inner =
      static_cast<double>(bars.size()) * kBar + static_cast<double>(bars.size() - 1) * kGap;
  for (int group = 0; group < 2; ++group) {
    const bool win = group == 0;
    const double x0 = kLeft + group * group_width + (group_width - inner) / 2;
    for (size_t b = 0; b < bars.size(); ++b) {
      const Bar& bar = bars[b];
      const bool random = std::string_view(bar.kind) == "random";
      const int hits = win ? bar.hits.win : bar.hits.top3;
      const double percent = row.races == 0 ? 0
                             : random ? 100 * (win ? row.random_win : row.random_top3) / row.races
                                      : 100.0 * hits / row.races;
      const std::string shown = row.races == 0 ? ""
                                : random
                                    ? RandomText(win ? row.random_win : row.random_top3, row.races)
                                    : RateText(hits, row.races);
      const double x = x0 + static_cast<double>(b) * (kBar + kGap);
      const double centre = x + kBar / 2;
      svg += "<rect class=\"bar " + std::string(bar.kind) + "\" data-group=\"" +
             (win ? "win" : "top3") + "\" data-rate=\"" + shown + "\" x=\"" + Fixed(x, 1) +
             "\" y=\"" + Fixed(y_of(percent), 1) + "\" width=\"" + Fixed(kBar, 1) + "\" height=\"" +
             Fixed(y_of(0) - y_of(percent), 1) + "\"/>";
      double label_above = percent;
      if (!random && row.races > 0) {
        const Interval ci = WilsonInterval(hits, row.races);
        const std::string low = Fixed(y_of(100 * ci.low), 1), high = Fixed(y_of(100 * ci.high), 1);
        const std::string left = Fixed(centre - 6, 1), right = Fixed(centre + 6, 1),
                          middle = Fixed(centre, 1);
        svg += "<g class=\"interval\" data-low=\"" + Fixed(100 * ci.low, 1) + "\" data-high=\"" +
               Fixed(100 * ci.high, 1) + "\"><line x1=\"" + middle + "\" y1=\"" + low + "\" x2=\"" +
               middle + "\" y2=\"" + high + "\"/><line x1=\"" + left + "\" y1=\"" + high +
               "\" x2=\"" + right + "\" y2=\"" + high + "\"/><line x1=\"" + left + "\" y1=\"" +
               low + "\" x2=\"" + right + "\" y2=\"" + low + "\"/></g>";
        label_above = std::max(label_above, 100 * ci.high);
      }
      if (!shown.empty()) {
        svg += "<text class=\"value\" x=\"" + Fixed(centre, 1) + "\" y=\"" +
               Fixed(y_of(label_above) - 5, 1) + "\">" + shown + "%</text>";
      }
      svg += "<text class=\"bar-name\" x=\"" + Fixed(centre, 1) + "\" y=\"" +
             Fixed(y_of(0) + 16, 1) + "\">" + bar.name + "</text>";
    }
    svg += "<text class=\"group-name\" x=\"" + Fixed(x0 + inner / 2, 1) + "\" y=\"" +
           Fixed(y_of(0) + 38, 1) + "\">" + (win ? "Won" : "In the first three") + "</text>";
  }
  svg += "<line class=\"frame\" x1=\"" + Fixed(kLeft, 1) + "\" y1=\"" + Fixed(y_of(0), 1) +
         "\" x2=\"" + Fixed(kWidth - kRight, 1) + "\" y2=\"" + Fixed(y_of(0), 1) + "\"/></svg>";
  body += "<section class=\"rates\">\n<figure><figcaption>All races, at " +
          std::to_string(row.npp) +
          " lines per horse: how often each won and finished in the first three (bars: 95 % "
          "intervals)</figcaption>" +
          svg + "</figure>\n</section>\n";
}

void WriteRaces(const Scored& scored, int npp, const HasPage& has_page, const Sink& sink) {
  std::string body;
  body +=
      "<section class=\"races-section\">\n<h2>Races</h2>\n<div class=\"table-box\">"
      "<table class=\"backtest-races\"><thead><tr>" +
      Th("Card", true) + Th("Race") + Th("Date", true) + Th("Track", true) + Th("Furlongs") +
      Th("Surface", true) + Th("Starters") + Th("Winner", true) + Th("Second", true) +
      Th("Third", true) + Th("Pick", true) + Th("Pick's place") + Th("Favourite's place") +
      Th("Power's place") + Th("Peak line", true) + Th("Peak line's place") +
      "</tr></thead><tbody>";
  sink(body);
  for (const RaceOutcome& outcome : scored.races) {
    body.clear();
    const CardEntry& card = *outcome.card;
    const RaceEntry& race = *outcome.race;
    std::string number = std::to_string(race.race);
    if (has_page && has_page(card, race)) {
      number = "<a href=\"../" + writers::UrlPath(card.name) + "/" +
               writers::UrlPath(card.Text(race.page)) + "\">" + number + "</a>";
    }
    const auto horse_text = [&card](const EntryHorse* horse) {
      return horse == nullptr
                 ? std::string()
                 : Escape(std::string(card.Program(*horse)) + " " + std::string(card.Name(*horse)));
    };
    const size_t at = static_cast<size_t>(npp - 1);
    body += "<tr>" + Td(Escape(card.name), true) + Td(number) +
            Td(writers::IsoDate(std::to_string(race.date)), true) +
            Td(Escape(card.Text(race.track)), true) +
            Td(race.Yards() ? writers::FurlongsText(*race.Yards()) : "") +
            Td(Escape(card.Text(race.surface)), true) + Td(std::to_string(outcome.starters)) +
            NameTd(Escape(outcome.result.names[0])) + NameTd(Escape(outcome.result.names[1])) +
            NameTd(Escape(outcome.result.names[2])) + NameTd(horse_text(outcome.pick[at])) +
            Td(PlaceText(outcome.pick_place[at])) + Td(PlaceText(outcome.favourite_place)) +
            Td(PlaceText(outcome.power_place)) + NameTd(horse_text(outcome.peak[at])) +
            Td(PlaceText(outcome.peak_place[at])) + "</tr>";
    sink(body);
  }
  sink("</tbody></table></div>\n</section>\n");
}

void AppendApart(std::string& body, const Scored& scored) {
  if (!scored.set_apart.empty()) {
    body +=
        "<section class=\"apart-section\">\n<h2>Counted apart: the winner is not among the "
        "race's horses</h2>\n<ul>";
    for (const RaceOutcome& outcome : scored.set_apart) {
      body += "<li>" + Escape(outcome.card->name) + " race " + std::to_string(outcome.race->race) +
              ": won by " + Escape(outcome.result.names[0]) + "</li>";
    }
    body += "</ul>\n</section>\n";
  }
  if (!scored.ties.empty()) {
    body +=
        "<section class=\"ties-section\">\n<h2>Left out: the past lines disagree on the "
        "result</h2>\n<ul>";
    for (const RaceOutcome& outcome : scored.ties) {
      body += "<li>" + Escape(outcome.card->name) + " race " + std::to_string(outcome.race->race) +
              ": " + std::to_string(outcome.result.votes) + " lines for each result</li>";
    }
    body += "</ul>\n</section>\n";
  }
}

// Which of the two orders placed its first horse in the first three more often over the races of
// `row`, and whether their intervals overlap.
std::string OrdersCompared(const SummaryRow& row) {
  if (row.races == 0) return "";
  const int pick = row.pick.top3, peak = row.peak.top3;
  const bool peak_more = peak > pick;
  const int more = peak_more ? peak : pick, less = peak_more ? pick : peak;
  const std::string of = " of " + std::to_string(row.races) + (row.races == 1 ? " race" : " races");
  std::string text = "<p class=\"note compare\">On this archive the ";
  if (peak == pick) {
    text +=
        "peak-line order placed its first horse in the first three as often as the averages "
        "order (" +
        RateText(peak, row.races) + " %" + of + "): their 95 % intervals are the same.";
  } else {
    const Interval a = WilsonInterval(pick, row.races), b = WilsonInterval(peak, row.races);
    const bool overlap = a.low <= b.high && b.low <= a.high;
    text += std::string(peak_more ? "peak-line" : "averages") +
            " order placed its first horse in the first three more often than the " +
            (peak_more ? "averages" : "peak-line") + " order (" + RateText(more, row.races) +
            " % against " + RateText(less, row.races) + " %" + of + "); " +
            (overlap ? "their 95 % intervals overlap, so the difference may be chance."
                     : "their 95 % intervals do not overlap.");
  }
  return text + "</p>\n";
}

}  // namespace

void BacktestPage(const Scored& scored, const std::vector<SummaryRow>& rows, int npp,
                  const HasPage& has_page, const Sink& sink) {
  std::string body = writers::PageHead("Backtest", kBacktestStyle);
  body += "<h1>Backtest</h1>\n<p class=\"facts\">" + std::to_string(scored.races.size()) +
          " races of " + std::to_string(scored.cards) +
          " cards found their result in the past lines of the cards given; the picks are those "
          "at " +
          std::to_string(npp) + " lines per horse.</p>\n";
  body +=
      "<p class=\"note\">The pick is the first starter of the averages order (projected race "
      "speed), the peak-line pick the first of the peak-line order (each horse's best line's "
      "projected race speed), the favourite the lowest morning line, the power rating's horse "
      "the highest rating. Beside each rate stands its 95 % interval (Wilson's): over few races "
      "it is wide, and two rates whose intervals overlap may not differ at all.</p>\n";
  for (const SummaryRow& row : rows) {
    if (row.group == "all" && row.npp == npp) {
      AppendChart(body, row);
      body += OrdersCompared(row);
    }
  }
  AppendSummary(body, rows);
  sink(body);
  WriteRaces(scored, npp, has_page, sink);
  body.clear();
  AppendApart(body, scored);
  body += writers::PageFoot("Made by pacecard from the past performance lines of the cards given.");
  sink(body);
}

}  // namespace backtest
