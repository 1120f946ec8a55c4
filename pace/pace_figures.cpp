// Pace figures (see pace_figures.h). Each formula is evaluated in double from stored floats and
// rounded to float once, when stored.
#include "pace/pace_figures.h"

#include "trans/call_points.h"

namespace pace {

void ComputePaceFigures(Line& line) {
  const trans::RaceLine& in = line.input;
  const trans::CallPoints calls = trans::CallPointsFor(in.rlgth);
  const double d1 = calls.d1, d2 = calls.d2;
  const double finish = trans::kYardsPerFurlong * static_cast<double>(in.rlgth);
  const double t1 = in.t1, t2 = in.t2, t3 = in.t3;

  line.lv1 = static_cast<float>(d1 / t1);
  line.lv2 = static_cast<float>((d2 - d1) / (t2 - t1));
  line.lv3 = static_cast<float>((finish - d2) / (t3 - t2));
  line.ht1 = trans::HorseTime(in.t1, in.l1, line.lv1);
  line.s1 = static_cast<float>(d1 / static_cast<double>(line.ht1));
  line.ht2 = trans::HorseTime(in.t2, in.l2, line.lv2);
  line.s2 = static_cast<float>((d2 - d1) /
                               (static_cast<double>(line.ht2) - static_cast<double>(line.ht1)));
  line.ht3 = trans::HorseTime(in.t3, in.l3, line.lv3);
  line.s3 = static_cast<float>((finish - d2) /
                               (static_cast<double>(line.ht3) - static_cast<double>(line.ht2)));
  line.ep = static_cast<float>(d2 / static_cast<double>(line.ht2));
  line.sp = static_cast<float>((static_cast<double>(line.s2) + static_cast<double>(line.s3)) / 2);
  line.ac2 = static_cast<float>((static_cast<double>(line.s3) - static_cast<double>(line.s2)) /
                                ((finish - d1) / 2));
}

float PercentEarly(float ep, float s3) {
  return static_cast<float>((static_cast<double>(ep) * 100) /
                            (static_cast<double>(s3) + static_cast<double>(ep)));
}

}  // namespace pace
