// The pace shape of a race (see pace_shape.h).
#include "writers/pace_shape.h"

#include <algorithm>
#include <cmath>

namespace writers {

PaceShape PaceShapeOf(const std::vector<Starter>& starters) {
  int early_with_five = 0, with_five = 0, e_with_six = 0, with_four = 0;
  for (const Starter& s : starters) {
    const int points = s.quirin.value_or(-1);
    const bool early = s.run_style == "E", early_presser = s.run_style == "E/P";
    if (points >= 5) ++with_five;
    if (points >= 5 && (early || early_presser)) ++early_with_five;
    if (points >= 6 && early) ++e_with_six;
    if (points >= 4) ++with_four;
  }
  PaceShape shape;
  if (early_with_five == 1 && with_five == 1) {
    shape.label = "lone speed";
  } else if (e_with_six >= 2) {
    shape.label = "speed duel";
  } else if (with_four == 0) {
    shape.label = "no speed";
  } else {
    shape.label = "honest";
  }
  std::vector<float> epas;
  for (const Starter& s : starters) {
    if (s.epa && std::isfinite(*s.epa)) epas.push_back(*s.epa);
  }
  if (epas.size() >= 2) {
    std::partial_sort(epas.begin(), epas.begin() + 2, epas.end(), std::greater<float>());
    shape.epa_gap = static_cast<float>(static_cast<double>(epas[0]) - epas[1]);
  }
  return shape;
}

}  // namespace writers
