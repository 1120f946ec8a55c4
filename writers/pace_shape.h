// The pace shape of a race, from the vendor's run styles (E, E/P, P, S) and Quirin speed points
// of its starters (the horses not scratched):
//   "lone speed"  exactly one starter is E or E/P with 5 points or more, and no other has 5 or
//   more; "speed duel"  two or more starters are E with 6 points or more; "no speed"    no starter
//   has 4 points or more; "honest"      otherwise.
// Beside it, from this program's own figures, the gap in average early pace (EPA, yards per
// second) between the best and the second-best starter with lines.
#ifndef WRITERS_PACE_SHAPE_H_
#define WRITERS_PACE_SHAPE_H_

#include <optional>
#include <string>
#include <vector>

namespace writers {

struct Starter {
  std::string run_style;      // as the vendor gives it, padding dropped
  std::optional<int> quirin;  // none when the vendor gives none
  std::optional<float> epa;   // average early pace; none for a horse without lines
};

struct PaceShape {
  std::string label;
  std::optional<float> epa_gap;  // none with fewer than two starters with lines
};

PaceShape PaceShapeOf(const std::vector<Starter>& starters);

}  // namespace writers

#endif  // WRITERS_PACE_SHAPE_H_
