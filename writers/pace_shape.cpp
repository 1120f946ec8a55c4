// The pace shape of a race (see pace_shape.h).
#include "writers/pace_shape.h"

#include <charconv>
#include <cmath>

#include "writers/columns.h"
#include "writers/race_facts.h"
#include "writers/text.h"

namespace writers {
namespace {

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

std::optional<EarlyPaceLead> BestEarlyPace(const std::vector<Starter>& starters) {
  const Starter *best = nullptr, *next = nullptr;
  for (const Starter& s : starters) {
    if (!s.epa || !std::isfinite(*s.epa)) continue;
    if (best == nullptr || *s.epa > *best->epa) {
      next = best;
      best = &s;
    } else if (next == nullptr || *s.epa > *next->epa) {
      next = &s;
    }
  }
  if (best == nullptr) return std::nullopt;
  EarlyPaceLead lead{best->horse, *best->epa, std::nullopt, std::nullopt};
  if (next != nullptr) {
    lead.next = next->horse;
    lead.lead = static_cast<float>(static_cast<double>(*best->epa) - *next->epa);
  }
  return lead;
}

}  // namespace

PaceShape PaceShapeOf(const std::vector<Starter>& starters, std::string_view breed) {
  PaceShape shape;
  if (!IsThoroughbred(breed)) {
    shape.label = "not rated";
    shape.breed_name = BreedName(breed);
    return shape;
  }
  std::vector<ShapeHorse> early_with_five, e_with_six;
  int with_five = 0, with_four = 0;
  for (const Starter& s : starters) {
    const int points = s.quirin.value_or(-1);
    const bool early = s.run_style == "E", early_presser = s.run_style == "E/P";
    if (points >= 5) ++with_five;
    if (points >= 5 && (early || early_presser)) early_with_five.push_back(s.horse);
    if (points >= 6 && early) e_with_six.push_back(s.horse);
    if (points >= 4) ++with_four;
  }
  if (early_with_five.size() == 1 && with_five == 1) {
    shape.label = "lone speed";
    shape.horses = std::move(early_with_five);
  } else if (e_with_six.size() >= 2) {
    shape.label = "speed duel";
    shape.horses = std::move(e_with_six);
  } else if (with_four == 0) {
    shape.label = "no speed";
  } else {
    shape.label = "honest";
  }
  shape.best_early = BestEarlyPace(starters);
  return shape;
}

PaceShape PaceShapeOfRace(const cardrun::Card& card, const cardrun::RaceResult& race) {
  std::vector<Starter> starters;
  for (const HorseRow& row : HorseRows(card, race)) {
    if (row.horse->scratched) continue;
    Starter s;
    if (row.horse->record >= 0) {
      const readcdf::VendorRecord& r = card.records[static_cast<size_t>(row.horse->record)];
      s.run_style = CleanText(r.run_style);
      s.quirin = QuirinPoints(CleanText(r.quirin));
      s.horse.program = CleanText(r.program);
    }
    if (row.averages != nullptr) s.epa = row.averages->epa;
    s.horse.post = row.horse->horse.post_position;
    s.horse.name = FullName(card, *row.horse);
    starters.push_back(std::move(s));
  }
  return PaceShapeOf(starters, FactsOf(card, race).breed);
}

bool IsThoroughbred(std::string_view breed) { return breed.empty() || Upper(breed) == "TB"; }

std::string BreedName(std::string_view breed) {
  const std::string code = Upper(breed);
  if (code.empty() || code == "TB") return "thoroughbred";
  if (code == "QH") return "Quarter Horse";
  if (code == "AR") return "Arabian";
  return "breed " + std::string(breed);
}

std::string ShapeLabel(const PaceShape& shape) {
  return shape.breed_name.empty() ? shape.label : shape.label + ": " + shape.breed_name + " race";
}

std::string ShapeHorseText(const ShapeHorse& horse) {
  return (horse.program.empty() ? std::to_string(horse.post) : horse.program) + " " + horse.name;
}

std::optional<int> QuirinPoints(std::string_view vendor_text) {
  int value = 0;
  const char* const end = vendor_text.data() + vendor_text.size();
  const auto [stop, error] = std::from_chars(vendor_text.data(), end, value);
  if (vendor_text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace writers
