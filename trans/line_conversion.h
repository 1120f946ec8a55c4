// Past performance lines in the terms of the race file: the line conversion (distance in
// furlongs, the comment text, the race's times at the first call, the second call and the
// finish, picked by the distance band) and the % Early preview shown when editing. Neither does
// any input or output; both work on lines 1 to NPP of the horse record.
#ifndef TRANS_LINE_CONVERSION_H_
#define TRANS_LINE_CONVERSION_H_

#include "trans/horse_record.h"

namespace trans {

// Fills `rlgth`, `comment`, `t1`, `t2` and `t3` of line `line_number` (1 to 4).
void ConvertLine(int line_number, PastLine& line);
void ConvertLines(int npp, HorseRecord& horse);

// The steps of the % Early preview, each stored as a float before the next step reads it.
struct EarlyFigures {
  float lv2 = 0;  // the race's velocity from the first to the second call
  float lv3 = 0;  // the race's velocity from the second call to the finish
  float ht2 = 0;  // the horse's time at the second call
  float ht3 = 0;  // the horse's final time
  float ep = 0;   // the horse's early pace: start to second call
  float s3 = 0;   // the horse's velocity from the second call to the finish
  float percent_early = 0;
};

// The horse's early pace as a percentage of early pace plus final-segment velocity; all 0 when the
// first- or second-call time is missing. A zero divisor gives the IEEE result.
EarlyFigures EarlyFiguresOf(const PastLine& line);
void PreviewPercentEarly(int npp, HorseRecord& horse);

}  // namespace trans

#endif  // TRANS_LINE_CONVERSION_H_
