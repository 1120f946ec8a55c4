// Pace figures of one past performance line: from the race's times at the two calls and the
// finish, the horse's lengths behind there and the distance of that race, the race's and the
// horse's velocity in each of the three segments, the horse's own times, its early pace (start to
// second call), sustained pace (mean of segments 2 and 3) and the change of velocity from
// segment 2 to the final segment per yard. The call distances come from the line's own race
// length. Every result is stored as a float before the next step reads it; a zero divisor gives
// the IEEE result, which is carried on.
#ifndef PACE_PACE_FIGURES_H_
#define PACE_PACE_FIGURES_H_

#include "pace/line_table.h"

namespace pace {

// Fills the pace-figure columns of `line` from its input columns.
void ComputePaceFigures(Line& line);

// The share of the early pace in early pace plus final-segment velocity, in percent:
// (ep x 100) / (s3 + ep).
float PercentEarly(float ep, float s3);

}  // namespace pace

#endif  // PACE_PACE_FIGURES_H_
