// The backtest's spreadsheets (see backtest_files.h).
#include "backtest/backtest_files.h"

#include <cctype>

#include "writers/csv.h"
#include "writers/race_facts.h"

namespace backtest {

std::optional<std::string> CardNamedAsBacktest(const std::string& path, const std::string& name) {
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower != kBacktestFolder) return std::nullopt;
  return path + ": a card named " + name + " would write into the backtest's folder";
}

void RacesCsv(const Scored& scored, int npp, const Sink& sink) {
  sink(
      "card,race,date,track,distance_furlongs,surface,starters,winner,second,third,pick_program,"
      "pick,pick_place,favourite_place,power_place,peak_program,peak_pick,peak_place\n");
  std::string csv;
  for (const RaceOutcome& outcome : scored.races) {
    csv.clear();
    const CardEntry& card = *outcome.card;
    const RaceEntry& race = *outcome.race;
    const EntryHorse* pick = outcome.pick[static_cast<size_t>(npp - 1)];
    const EntryHorse* peak = outcome.peak[static_cast<size_t>(npp - 1)];
    std::vector<std::string> cells = {
        writers::CsvText(card.name),
        std::to_string(race.race),
        std::to_string(race.date),
        writers::CsvText(card.Text(race.track)),
        race.Yards() ? writers::FurlongsText(*race.Yards()) : "",
        writers::CsvText(card.Text(race.surface)),
        std::to_string(outcome.starters),
        writers::CsvText(outcome.result.names[0]),
        writers::CsvText(outcome.result.names[1]),
        writers::CsvText(outcome.result.names[2]),
        pick ? writers::CsvText(card.Program(*pick)) : "",
        pick ? writers::CsvText(card.Name(*pick)) : "",
        PlaceText(outcome.pick_place[static_cast<size_t>(npp - 1)]),
        PlaceText(outcome.favourite_place),
        PlaceText(outcome.power_place),
        peak ? writers::CsvText(card.Program(*peak)) : "",
        peak ? writers::CsvText(card.Name(*peak)) : "",
        PlaceText(outcome.peak_place[static_cast<size_t>(npp - 1)]),
    };
    for (size_t k = 0; k < cells.size(); ++k) {
      if (k > 0) csv += ',';
      csv += cells[k];
    }
    csv += '\n';
    sink(csv);
  }
}

std::string SummaryCsv(const std::vector<SummaryRow>& rows) {
  std::string csv =
      "group,npp,races,pick_win,pick_top3,favourite_win,favourite_top3,power_win,power_top3,"
      "peak_win,peak_top3\n";
  for (const SummaryRow& row : rows) {
    csv += row.group + "," + std::to_string(row.npp) + "," + std::to_string(row.races);
    for (const Hits& hits : {row.pick, row.favourite, row.power, row.peak}) {
      csv += "," + RateText(hits.win, row.races) + "," + RateText(hits.top3, row.races);
    }
    csv += '\n';
  }
  return csv;
}

}  // namespace backtest
