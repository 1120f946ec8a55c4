// Ranking with the NaN rule (see ranking.h).
#include "pace/ranking.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace pace {
namespace {

// Up to this many entries, counting is quicker than sorting.
constexpr size_t kCountedAtMost = 64;

// An integer that orders values as RanksAbove does: a NaN below every number, -0 equal to +0,
// a negative number below zero by its magnitude.
int32_t RankKey(float value) {
  if (std::isnan(value)) return std::numeric_limits<int32_t>::min();
  if (value == 0) return 0;
  int32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits >= 0 ? bits : -(bits & 0x7FFFFFFF);
}

}  // namespace

std::vector<int> Ranks(const std::vector<float>& values) {
  std::vector<int> ranks;
  ranks.reserve(values.size());
  if (values.size() <= kCountedAtMost) {
    // A race's column: the entries above each one are counted, on integer keys that order as
    // RanksAbove does, without a branch to mispredict.
    int32_t keys[kCountedAtMost];
    for (size_t i = 0; i < values.size(); ++i) keys[i] = RankKey(values[i]);
    for (size_t i = 0; i < values.size(); ++i) {
      int above = 0;
      for (size_t j = 0; j < values.size(); ++j) above += keys[j] > keys[i] ? 1 : 0;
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
