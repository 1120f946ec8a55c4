// Call points of a past race: where the first and the second call stand for a race of a given
// length, and what a length behind costs at a call. TRANS's % Early preview and PACE's pace figures
// both use these, so the bands exist once.
//
// Bands, by the race length in furlongs (220 yards each), tested in this order:
//   4: 12 or more        first call 880 yards, second call 2200
//   3: 10 or more        first call 880 yards, second call 1760
//   2: above 7.5         first call 880 yards, second call 1320
//   1: otherwise         first call 440 yards, second call  880
// A length behind at a call costs 0.3617 - 0.01 x V seconds, V being the race's velocity (yards per
// second) in the segment that ends at the call; both constants are the nearest 32-bit floats.
#ifndef TRANS_CALL_POINTS_H_
#define TRANS_CALL_POINTS_H_

namespace trans {

constexpr double kYardsPerFurlong = 220;

struct CallPoints {
  int band;   // 1 to 4
  double d1;  // yards from the start to the first call
  double d2;  // yards from the start to the second call
};

inline CallPoints CallPointsFor(float rlgth) {
  double furlongs = rlgth;
  if (furlongs - 12 >= 0) return {4, 880, 2200};
  if (furlongs - 10 >= 0) return {3, 880, 1760};
  if (furlongs - 7.5 > 0) return {2, 880, 1320};
  return {1, 440, 880};
}

// The horse's own time at a call: the race's time there plus what its lengths behind cost,
// evaluated in double and stored as a float.
inline float HorseTime(float race_time, float lengths, float race_velocity) {
  constexpr double kSecondsPerLength = 0.3617f;
  constexpr double kSecondsPerVelocity = 0.01f;
  double per_length = kSecondsPerLength - kSecondsPerVelocity * static_cast<double>(race_velocity);
  return static_cast<float>(static_cast<double>(race_time) +
                            static_cast<double>(lengths) * per_length);
}

}  // namespace trans

#endif  // TRANS_CALL_POINTS_H_
