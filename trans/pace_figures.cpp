// Pace figures (see pace_figures.h).
#include "trans/pace_figures.h"

namespace trans {

CallPoints CallPointsFor(float race_length) {
  const double furlongs = race_length;
  // Each test relies on the longer races having returned already. Exactly 12 and 10 belong to the
  // longer band, exactly 7.5 to the shorter one.
  if (furlongs - 12 >= 0) return {4, 880, 2200};
  if (furlongs - 10 >= 0) return {3, 880, 1760};
  if (furlongs - 7.5 > 0) return {2, 880, 1320};
  return {1, 440, 880};
}

float HorseTime(float race_time, float lengths, float race_velocity) {
  constexpr double kSecondsPerLength = 0.3617f;
  constexpr double kSecondsPerVelocity = 0.01f;
  // The faster the race, the less a length costs: at 20 yards per second it is 0.3617 - 0.2 =
  // 0.1617 seconds.
  const double per_length =
      kSecondsPerLength - kSecondsPerVelocity * static_cast<double>(race_velocity);
  return static_cast<float>(static_cast<double>(race_time) +
                            static_cast<double>(lengths) * per_length);
}

PaceFigures ComputePaceFigures(const PaceInputs& in) {
  const CallPoints calls = CallPointsFor(in.rlgth);
  const double d1 = calls.d1, d2 = calls.d2;
  const double finish = kYardsPerFurlong * static_cast<double>(in.rlgth);
  const double t1 = in.t1, t2 = in.t2, t3 = in.t3;
  PaceFigures f;
  f.lv1 = static_cast<float>(d1 / t1);
  f.lv2 = static_cast<float>((d2 - d1) / (t2 - t1));
  f.lv3 = static_cast<float>((finish - d2) / (t3 - t2));
  // Each horse time needs the race's velocity in the segment ending there, and S2 and S3 need the
  // horse times at both ends of their segment, which fixes the order of these steps.
  f.ht1 = HorseTime(in.t1, in.l1, f.lv1);
  f.s1 = static_cast<float>(d1 / static_cast<double>(f.ht1));
  f.ht2 = HorseTime(in.t2, in.l2, f.lv2);
  f.s2 = static_cast<float>((d2 - d1) / (static_cast<double>(f.ht2) - static_cast<double>(f.ht1)));
  f.ht3 = HorseTime(in.t3, in.l3, f.lv3);
  f.s3 =
      static_cast<float>((finish - d2) / (static_cast<double>(f.ht3) - static_cast<double>(f.ht2)));
  f.ep = static_cast<float>(d2 / static_cast<double>(f.ht2));
  f.sp = static_cast<float>((static_cast<double>(f.s2) + static_cast<double>(f.s3)) / 2);
  // The middles of the two segments lie (finish - d1) / 2 yards apart, since d2 cancels out. At 6
  // furlongs that is (1320 - 440) / 2 = 440 yards.
  f.ac2 = static_cast<float>((static_cast<double>(f.s3) - static_cast<double>(f.s2)) /
                             ((finish - d1) / 2));
  return f;
}

float PercentEarly(float ep, float s3) {
  return static_cast<float>((static_cast<double>(ep) * 100) /
                            (static_cast<double>(s3) + static_cast<double>(ep)));
}

}  // namespace trans
