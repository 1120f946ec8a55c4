// The averages of each horse of the race over its past performance lines (S1, S2, S3A, EPA and
// SPA of the segment table, the BRIS rating and % Early), their ranks among the horses, and a
// projected race speed that weights average early pace against average late pace by today's race
// length; the averages table lists the horses by that speed.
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
// lines and today's race length.
std::vector<HorseAverages> ComputeAverages(const std::vector<Line>& lines, float race_length);

// The post positions in the table's order: ascending rank of projected speed, ties in post order.
std::vector<size_t> AveragesOrder(const std::vector<HorseAverages>& horses);

}  // namespace pace

#endif  // PACE_AVERAGES_H_
