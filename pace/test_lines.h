// For tests: lines of a race with their pace figures, as PACE reads them from a race file, and
// the two worked examples of the pace figures. Race-file lines, not DRF records: those come from
// readcdf/test_drf_record.h. Used by PACE's unit tests (averages, segment table, report format).
#ifndef PACE_TEST_LINES_H_
#define PACE_TEST_LINES_H_

#include <cstdint>

#include "pace/analysis.h"
#include "trans/pace_figures.h"

namespace pace::testing {

inline constexpr char kComment[] = "A23456789B123456789C12345";  // 25 characters

// A line of horse ALPHA with the given times and lengths and its pace figures.
inline Line ExampleLine(int post, float rlgth, float t1, float t2, float t3, float l1, float l2,
                        float l3) {
  Line line;
  trans::RaceLine& in = line.input;
  in.post = static_cast<int16_t>(post);
  in.horse = "ALPHA     ";
  in.rlgth = rlgth;
  in.t1 = t1;
  in.t2 = t2;
  in.t3 = t3;
  in.l1 = l1;
  in.l2 = l2;
  in.l3 = l3;
  in.comment = kComment;
  in.trk = "CD  ";
  in.s = "D";
  in.cd = "FT";
  in.bris = 85;
  line.figures = trans::ComputePaceFigures(
      {.rlgth = rlgth, .t1 = t1, .t2 = t2, .t3 = t3, .l1 = l1, .l2 = l2, .l3 = l3});
  line.percent_early = trans::PercentEarly(line.figures.ep, line.figures.s3);
  return line;
}

// The two worked examples of the pace figures.
inline Line SixFurlongExample() {
  return ExampleLine(1, 6.0f, 22.40f, 45.60f, 70.80f, 2, 1.5f, 0.5f);
}
inline Line EightAndAHalfExample() {
  return ExampleLine(1, 8.5f, 47.20f, 71.60f, 103.40f, 3, 2.25f, 1);
}

}  // namespace pace::testing

#endif  // PACE_TEST_LINES_H_
