// Ranking with the NaN rule (see ranking.h).
#include "pace/ranking.h"

#include <algorithm>
#include <cmath>

namespace pace {
namespace {

// Up to this many entries, counting is quicker than sorting.
constexpr size_t kCountedAtMost = 64;

}  // namespace

std::vector<int> Ranks(const std::vector<float>& values) {
  std::vector<int> ranks;
  ranks.reserve(values.size());
  if (values.size() <= kCountedAtMost) {
    // A race's column: the entries above each one are counted, without a branch to mispredict.
    for (float value : values) {
      int above = 0;
      for (float other : values) above += RanksAbove(other, value) ? 1 : 0;
      ranks.push_back(above + 1);
    }
    return ranks;
  }
  // Sorted best first, the entries that rank strictly above a value are the ones before the first
  // entry that does not: a race file of any length is ranked in N log N, not N x N.
  std::vector<float> sorted(values);
  std::sort(sorted.begin(), sorted.end(), [](float a, float b) { return RanksAbove(a, b); });
  for (float value : values) {
    auto first_not_above = std::partition_point(
        sorted.begin(), sorted.end(), [value](float other) { return RanksAbove(other, value); });
    ranks.push_back(static_cast<int>(first_not_above - sorted.begin()) + 1);
  }
  return ranks;
}

}  // namespace pace
