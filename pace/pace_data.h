// The data file (PACE.DAT or the user's alternate): four lines, line k holding value k in its
// first 6 columns as a real with 3 implied decimals (1725 reads 1.725). Later columns and later
// lines are not read; a value that is not a number reads as 0.
#ifndef PACE_PACE_DATA_H_
#define PACE_PACE_DATA_H_

#include <string>
#include <string_view>

#include "platform/result.h"

namespace pace {

constexpr int kPaceDataLines = 4;

// The four values of the data file, in file order.
struct PaceData {
  float value1 = 0, value2 = 0;   // kept, no output depends on them
  float reference_intercept = 0;  // yards per second
  float reference_slope = 0;      // yards per second per furlong of today's race length
};

// The value of one line of the data file.
float ParsePaceDataLine(std::string_view line);

// Reads the data file named by `name_field` (trailing blanks are not part of the name). Fails for
// a file that cannot be opened, or holds fewer than four lines (too short).
platform::Result<PaceData> ReadPaceData(std::string_view name_field);

}  // namespace pace

#endif  // PACE_PACE_DATA_H_
