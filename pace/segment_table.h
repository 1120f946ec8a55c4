// The second table of the report: every line's segment velocities carried over to today's race
// length, their ranks among the lines of the race, a projected time over today's distance, the
// lengths behind the best line, and early pace, sustained pace and % Early from the carried-over
// figures. Lines are listed fastest average velocity first.
//
// A line whose race length differs from today's by more than 2 furlongs has its first-segment
// velocity replaced by the reference velocity (reference intercept + slope x today's length) when
// the change would favour it unduly: today shorter and S1 below the reference, or today longer
// and S1 above it. The replaced S1 is the one printed and averaged.
#ifndef PACE_SEGMENT_TABLE_H_
#define PACE_SEGMENT_TABLE_H_

#include "console/line_device.h"
#include "pace/line_table.h"

namespace pace {

// Yards of the three terms of the projected time (a / S1 + b / S2 + c / S3A); a + b + c is
// today's distance in yards.
struct TimeDistances {
  double a, b, c;
};
TimeDistances TimeDistancesFor(float race_length, float rlgth);

// reference intercept + reference slope x today's race length.
float ReferenceVelocity(const RaceValues& race);

// Fills the segment-table columns of every row (and replaces S1 where due).
void ComputeSegmentTable(LineTable& lines, const RaceValues& race);

// Writes the computed table: an empty line, the race length line, the class line, the column
// heading, and a line per row in ascending order of average-velocity rank (ties in line order).
void WriteSegmentTable(const LineTable& lines, const RaceValues& race, console::LineSink& report);

// The whole operation: computes and writes the segment table, then the averages table.
void RunSegmentTable(LineTable& lines, const RaceValues& race, console::LineSink& report);

}  // namespace pace

#endif  // PACE_SEGMENT_TABLE_H_
