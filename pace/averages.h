// The averages of each horse of the race over its past performance lines (S1, S2, S3A, EPA and
// SPA of the segment table, the BRIS rating and % Early), their ranks among the horses, and a
// projected race speed that weights average early pace against average late pace by today's race
// length; the averages table lists the horses by that speed.
//
// The same projected speed is taken of each line alone (Line::line_speed): that line's EPA and
// SPA (S3A where the table takes S3A) in place of the horse's averages. A horse's peak-line speed
// is the highest of its lines' speeds, a speed that is not a number never beating one that is;
// its peak-line rank is 1 plus the number of horses with lines whose peak-line speed ranks above
// it (ranking.h). Posts without lines take no part.
//
// Horses are told apart by post. Counting goes through the lines in order with a current post
// (starting at 1): a line whose post is not above the current one counts with the current horse,
// a higher post becomes the current one, and the posts skipped on the way are horses without
// lines. H, the number of post positions of the table, is the highest post reached that way (the
// post of the last line when the posts ascend; 0 for a race without lines).
#ifndef PACE_AVERAGES_H_
#define PACE_AVERAGES_H_

#include <vector>

#include "pace/analysis.h"

namespace pace {

// Entries for post positions 1 to H (element 0 is post 1), from the segment-table columns of the
// lines and today's race length; each line's line_speed is set on the way.
std::vector<HorseAverages> ComputeAverages(std::vector<Line>& lines, float race_length);

// The post positions in the table's order: ascending rank of projected speed, ties in post order.
std::vector<size_t> AveragesOrder(const std::vector<HorseAverages>& horses);

// The post positions with lines in the peak-line order: ascending peak-line rank, ties in post
// order.
std::vector<size_t> PeakOrder(const std::vector<HorseAverages>& horses);

}  // namespace pace

#endif  // PACE_AVERAGES_H_
