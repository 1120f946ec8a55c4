// Ranking with the NaN rule (see ranking.h).
#include "pace/ranking.h"

#include <cmath>

namespace pace {

bool RanksAbove(float a, float b) {
  if (std::isnan(a)) return false;
  if (std::isnan(b)) return true;
  return a > b;
}

std::vector<int> Ranks(const std::vector<float>& values) {
  std::vector<int> ranks(values.size(), 1);
  for (size_t j = 0; j < values.size(); ++j) {
    for (float other : values) {
      if (RanksAbove(other, values[j])) ++ranks[j];
    }
  }
  return ranks;
}

}  // namespace pace
