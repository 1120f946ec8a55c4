// The segment table's figures: every line's segment velocities carried over to today's race
// length, their ranks among the lines of the race, a projected time over today's distance, the
// lengths behind the best line, and early pace, sustained pace and % Early from the carried-over
// figures. The table lists the lines fastest average velocity first.
//
// A line whose race length differs from today's by more than 2 furlongs has its first-segment
// velocity replaced by the reference velocity (reference intercept + slope x today's length) when
// the change would favour it unduly: today shorter and S1 below the reference, or today longer
// and S1 above it. The replaced S1 is the one printed and averaged.
#ifndef PACE_SEGMENT_TABLE_H_
#define PACE_SEGMENT_TABLE_H_

#include <vector>

#include "pace/analysis.h"

namespace pace {

// Yards of the three terms of the projected time (a / S1 + b / S2 + c / S3A); a + b + c is
// today's distance in yards.
struct TimeDistances {
  double a, b, c;
};
TimeDistances TimeDistancesFor(float race_length, float rlgth);

// reference intercept + reference slope x today's race length.
float ReferenceVelocity(const PaceData& data, float race_length);

// Fills the segment-table columns of every line, whose pace figures are computed.
void ComputeSegmentTable(std::vector<Line>& lines, float race_length, float reference_velocity);

// The lines in the table's order: ascending rank of average velocity, ties in line order.
std::vector<size_t> SegmentOrder(const std::vector<Line>& lines);

}  // namespace pace

#endif  // PACE_SEGMENT_TABLE_H_
