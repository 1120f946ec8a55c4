// The line table of one race: a row per past performance line of the race file, in file order,
// with the columns read from the race file, the pace figures computed from them and the columns
// of the segment table. The rows of one horse are consecutive and share the same post. The table
// grows with the race file: every line record of the file has its row.
//
// Also the per-race values that the tables of the report read: today's race length and class,
// the data file name and the four values of the data file.
#ifndef PACE_LINE_TABLE_H_
#define PACE_LINE_TABLE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "trans/race_file_format.h"

namespace pace {

constexpr int kRaceClassWidth = 16;
constexpr int kDataFileNameWidth = 25;

struct Line {
  trans::RaceLine input;  // Post, Horse, RLgth, T1..T3, L1..L3, Comment, Trk, S, Cd, BRIS

  // Pace figures (velocities in yards per second, times in seconds).
  float lv1 = 0, lv2 = 0, lv3 = 0;  // the race's velocity in each segment
  float ht1 = 0, ht2 = 0, ht3 = 0;  // the horse's own times at the calls and the finish
  float s1 = 0, s2 = 0, s3 = 0;     // the horse's velocity in each segment
  float ep = 0, sp = 0, ac2 = 0;    // early pace, sustained pace, velocity change per yard

  // Segment table: figures carried over to today's race length, and their ranks.
  float s3a = 0, epa = 0, spa = 0, pcte = 0, avgv = 0, time = 0, bl = 0;
  int16_t r1 = 0, r2 = 0, r3 = 0;
  int avg_rank = 0;
};

using LineTable = std::vector<Line>;

// The four values of the data file, in file order.
struct PaceData {
  float value1 = 0, value2 = 0;   // kept, no output depends on them
  float reference_intercept = 0;  // yards per second
  float reference_slope = 0;      // yards per second per furlong of today's race length
};

struct RaceValues {
  float race_length = 0;  // today's race length D, furlongs
  std::string race_class = std::string(kRaceClassWidth, ' ');
  std::string data_file_name = std::string(kDataFileNameWidth, ' ');
  PaceData data;
};

}  // namespace pace

#endif  // PACE_LINE_TABLE_H_
