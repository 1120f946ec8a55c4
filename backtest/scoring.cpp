// How the picks did (see scoring.h).
#include "backtest/scoring.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "backtest/name_key.h"

namespace backtest {
namespace {

constexpr long long kSprintYards = 1540;  // 7 furlongs

RaceKey KeyOf(const CardEntry& card, const RaceEntry& race) {
  return {race.date, std::string(card.Text(race.track)), race.race};
}

int PlaceOf(const std::string& key, const RaceResultFound& result) {
  if (key.empty()) return 0;
  for (int k = 0; k < 3; ++k) {
    if (result.keys[static_cast<size_t>(k)] == key) return k + 1;
  }
  return 0;
}

// The starter of the lowest (or, with `highest`, the highest) value, the lowest post among
// equals; none when no starter has a value (NaN).
template <typename Value>
const EntryHorse* Best(const std::vector<const EntryHorse*>& starters, Value value, bool highest) {
  const EntryHorse* best = nullptr;
  for (const EntryHorse* horse : starters) {
    if (std::isnan(value(*horse))) continue;
    if (best == nullptr) {
      best = horse;
      continue;
    }
    const float a = value(*horse), b = value(*best);
    if ((highest ? a > b : a < b) || (a == b && horse->post < best->post)) best = horse;
  }
  return best;
}

void Count(const RaceOutcome& race, int npp, SummaryRow& row) {
  ++row.races;
  const auto add = [](Hits& hits, int place) {
    if (place == 1) ++hits.win;
    if (place >= 1) ++hits.top3;
  };
  add(row.pick, race.pick_place[static_cast<size_t>(npp - 1)]);
  add(row.favourite, race.favourite_place);
  add(row.power, race.power_place);
  add(row.peak, race.peak_place[static_cast<size_t>(npp - 1)]);
  if (race.starters > 0) {
    row.random_win += 1.0 / race.starters;
    row.random_top3 += (race.starters < 3 ? race.starters : 3) / static_cast<double>(race.starters);
  }
}

}  // namespace

void WantWhatCardsNeed(const std::vector<CardEntry>& cards, ResultsIndex& index) {
  for (const CardEntry& card : cards) {
    for (const RaceEntry& race : card.races) {
      if (race.date == 0) continue;
      index.WantRace(KeyOf(card, race));
      for (const EntryHorse* h = card.begin(race); h != card.end(race); ++h) {
        index.WantHorse(NameKey(card.Name(*h)), race.date);
      }
    }
  }
}

Scored Score(const std::vector<CardEntry>& cards, const ResultsIndex& index) {
  Scored scored;
  // A card that was not read, or a copy counted once, is no card of the backtest's.
  scored.cards = static_cast<size_t>(std::count_if(
      cards.begin(), cards.end(), [](const CardEntry& card) { return !card.name.empty(); }));
  for (const CardEntry& card : cards) {
    for (const RaceEntry& race : card.races) {
      RaceOutcome outcome;
      outcome.card = &card;
      outcome.race = &race;
      if (race.date == 0) continue;
      outcome.result = index.ResultOf(KeyOf(card, race));
      if (outcome.result.kind == RaceResultFound::Kind::kNone) continue;
      if (outcome.result.kind == RaceResultFound::Kind::kTie) {
        scored.ties.push_back(outcome);
        continue;
      }
      std::vector<const EntryHorse*> starters;
      bool winner_here = false;
      for (const EntryHorse* h = card.begin(race); h != card.end(race); ++h) {
        const std::string key = NameKey(card.Name(*h));
        if (!key.empty() && key == outcome.result.keys[0]) winner_here = true;
        if (!index.DidNotStart(key, race.date)) starters.push_back(h);
      }
      if (!winner_here) {
        scored.set_apart.push_back(outcome);
        continue;
      }
      outcome.starters = static_cast<int>(starters.size());
      const auto place = [&](const EntryHorse* horse) {
        return horse == nullptr ? 0 : PlaceOf(NameKey(card.Name(*horse)), outcome.result);
      };
      // The first of `posts` that started.
      const auto first_starter = [&starters](const std::vector<int16_t>& posts) {
        for (int16_t post : posts) {
          const EntryHorse* pick = nullptr;
          for (const EntryHorse* horse : starters) {
            if (horse->post == post) pick = horse;
          }
          if (pick != nullptr) return pick;
        }
        return static_cast<const EntryHorse*>(nullptr);
      };
      for (int npp = 1; npp <= kMostNpp; ++npp) {
        const size_t at = static_cast<size_t>(npp - 1);
        outcome.pick[at] = first_starter(OrderAt(card, race, npp));
        outcome.pick_place[at] = place(outcome.pick[at]);
        outcome.peak[at] = first_starter(PeakOrderAt(card, race, npp));
        outcome.peak_place[at] = place(outcome.peak[at]);
      }
      outcome.favourite_place = place(Best(
          starters, [](const EntryHorse& h) { return h.morning_line; }, false));
      outcome.power_place = place(Best(
          starters, [](const EntryHorse& h) { return h.power; }, true));
      outcome.result.keys = {};  // matched: only the names are written
      scored.races.push_back(std::move(outcome));
    }
  }
  return scored;
}

std::vector<SummaryRow> Summarize(const Scored& scored, int npp) {
  std::vector<SummaryRow> rows;
  for (int n = 1; n <= kMostNpp; ++n) {
    SummaryRow& row = rows.emplace_back();
    row.group = "all";
    row.npp = n;
    for (const RaceOutcome& race : scored.races) Count(race, n, row);
  }
  struct Group {
    const char* name;
    bool (*holds)(std::string_view surface, std::optional<long long> yards);
  };
  static const Group kGroups[] = {
      {"dirt", [](std::string_view s, std::optional<long long>) { return s == "D" || s == "d"; }},
      {"turf", [](std::string_view s, std::optional<long long>) { return s == "T" || s == "t"; }},
      {"sprint",
       [](std::string_view, std::optional<long long> y) { return y && *y <= kSprintYards; }},
      {"route",
       [](std::string_view, std::optional<long long> y) { return y && *y > kSprintYards; }},
  };
  for (const Group& group : kGroups) {
    SummaryRow& row = rows.emplace_back();
    row.group = group.name;
    row.npp = npp;
    for (const RaceOutcome& race : scored.races) {
      if (group.holds(race.card->Text(race.race->surface), race.race->Yards())) {
        Count(race, npp, row);
      }
    }
  }
  return rows;
}

std::string PlaceText(int place) { return place == 0 ? "" : std::to_string(place); }

std::string RateText(int hits, int races) {
  if (races <= 0) return "";
  // Tenths of a percent, rounded half away from zero in whole numbers: (2000 h + r) / 2r.
  const long long tenths = (2000LL * hits + races) / (2LL * races);
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

Interval WilsonInterval(int hits, int races) {
  if (races <= 0) return {0, 1};
  constexpr double z = 1.959963984540054;
  const double n = races, p = hits / n, z2 = z * z;
  const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
  const double half = z / (1 + z2 / n) * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
  return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

}  // namespace backtest
