// Ranking of a column: an entry's rank is 1 plus the number of entries strictly greater, so the
// highest value ranks 1 and equal values share a rank (17.5, 17.5, 16.9 rank 1, 1, 3). A NaN
// counts as lower than every number and equal to any other NaN: its rank is 1 plus the number of
// entries that are numbers. Infinities compare as usual.
#ifndef PACE_RANKING_H_
#define PACE_RANKING_H_

#include <cmath>
#include <vector>

namespace pace {

// Whether `a` ranks strictly above `b` under the rule above.
inline bool RanksAbove(float a, float b) {
  if (std::isnan(a)) return false;
  if (std::isnan(b)) return true;
  return a > b;
}

// The rank of every entry of `values`, in their order.
std::vector<int> Ranks(const std::vector<float>& values);

}  // namespace pace

#endif  // PACE_RANKING_H_
