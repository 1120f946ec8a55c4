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

// The % Early shown beside a line on the edit screen: the line's early pace against its
// final-segment velocity (pace_figures.h); 0 when the first- or second-call time is missing.
float PreviewPercentEarly(const PastLine& line);
void PreviewPercentEarly(int npp, HorseRecord& horse);

}  // namespace trans

#endif  // TRANS_LINE_CONVERSION_H_
