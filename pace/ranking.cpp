// Ranking with the NaN rule (see ranking.h).
#include "pace/ranking.h"

#include <algorithm>
#include <cmath>

namespace pace {

std::vector<int> Ranks(const std::vector<float>& values) {
  // Sorted best first, the entries that rank strictly above a value are the ones before the first
  // entry that does not: a race file of any length is ranked in N log N, not N x N.
  std::vector<float> sorted(values);
  std::sort(sorted.begin(), sorted.end(), [](float a, float b) { return RanksAbove(a, b); });
  std::vector<int> ranks;
  ranks.reserve(values.size());
  for (float value : values) {
    auto first_not_above = std::partition_point(
        sorted.begin(), sorted.end(), [value](float other) { return RanksAbove(other, value); });
    ranks.push_back(static_cast<int>(first_not_above - sorted.begin()) + 1);
  }
  return ranks;
}

}  // namespace pace
