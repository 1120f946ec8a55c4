// The last table of the report: each horse of the race summed up over its past performance
// lines (averages of S1, S2, S3A, EPA and SPA, the average BRIS rating and % Early), ranked among
// the horses, and listed in order of a projected race speed that weights average early pace
// against average late pace by today's race length.
//
// Horses are told apart by post. Counting goes through the lines in order with a current post
// (starting at 1): a line whose post is not above the current one counts with the current horse,
// a higher post becomes the current one, and the posts skipped on the way are horses without
// lines. H, the number of post positions of the table, is the highest post reached that way (the
// post of the last line when the posts ascend; 0 for a race without lines).
#ifndef PACE_AVERAGES_H_
#define PACE_AVERAGES_H_

#include <cstdint>
#include <string>
#include <vector>

#include "console/line_device.h"
#include "pace/line_table.h"

namespace pace {

struct HorseAverages {
  int16_t races = 0;                                // lines of the horse
  std::string horse = " N/A      ";                 // name on its last line
  float s1 = 0, s2 = 0, s3a = 0, epa = 0, spa = 0;  // averages
  int16_t bris = 0;                                 // sum / races, fraction dropped
  float percent_early = 0;
  float proj_speed = 0;
  int16_t rank_s1 = 0, rank_s2 = 0, rank_s3a = 0, rank_epa = 0, rank_spa = 0, rank_proj = 0;
};

// Entries for post positions 1 to H (element 0 is post 1), from the segment-table columns of the
// lines and today's race length.
std::vector<HorseAverages> ComputeAverages(const LineTable& lines, float race_length);

// Writes the table of `horses` (post positions 1 to H).
void WriteAveragesTable(const std::vector<HorseAverages>& horses, float race_length,
                        console::LineSink& report);

void RunAverages(const LineTable& lines, const RaceValues& race, console::LineSink& report);

}  // namespace pace

#endif  // PACE_AVERAGES_H_
