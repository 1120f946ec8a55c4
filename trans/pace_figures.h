// Pace figures of one past performance line, the one place of their formulas. From the race's
// times at the two calls and the finish, the horse's lengths behind there and the distance of
// that race: the race's velocity in each of the three segments, the horse's own times, its
// velocity in each segment, its early pace (start to second call), its sustained pace (mean of
// segments 2 and 3), the change of its velocity from segment 2 to the final segment per yard, and
// its % Early. TRANS's preview on the edit screen and PACE's report both compute them here.
//
// Call points, by the past race's length in furlongs (220 yards each), tested in this order:
//   band 4: 12 or more    first call 880 yards, second call 2200
//   band 3: 10 or more    first call 880 yards, second call 1760
//   band 2: above 7.5     first call 880 yards, second call 1320
//   band 1: otherwise     first call 440 yards, second call  880
// A length behind at a call costs 0.3617 - 0.01 x V seconds, V the race's velocity (yards per
// second) in the segment that ends at the call; both constants are the nearest 32-bit floats.
//
// Every result is stored as a float before the next step reads it, each formula evaluated in double
// from stored floats; a zero divisor gives the IEEE result, which is carried on.
#ifndef TRANS_PACE_FIGURES_H_
#define TRANS_PACE_FIGURES_H_

namespace trans {

constexpr double kYardsPerFurlong = 220;

struct CallPoints {
  int band;   // 1 to 4
  double d1;  // yards from the start to the first call
  double d2;  // yards from the start to the second call
};

CallPoints CallPointsFor(float race_length);

// What a past performance line gives: the past race's length in furlongs, the race's times at the
// first call, the second call and the finish (seconds), the horse's lengths behind at each.
struct PaceInputs {
  float rlgth = 0;
  float t1 = 0, t2 = 0, t3 = 0;
  float l1 = 0, l2 = 0, l3 = 0;
};

// Velocities in yards per second, times in seconds.
struct PaceFigures {
  float lv1 = 0, lv2 = 0, lv3 = 0;  // the race's velocity in each segment
  float ht1 = 0, ht2 = 0, ht3 = 0;  // the horse's own times at the calls and the finish
  float s1 = 0, s2 = 0, s3 = 0;     // the horse's velocity in each segment
  float ep = 0;                     // early pace: start to the second call
  float sp = 0;                     // sustained pace: (S2 + S3) / 2
  float ac2 = 0;                    // (S3 - S2) per yard between the middles of the two segments
};

PaceFigures ComputePaceFigures(const PaceInputs& line);

// The horse's own time at a call: the race's time there plus what its lengths behind cost.
float HorseTime(float race_time, float lengths, float race_velocity);

// The share of an early pace in itself plus a final-segment velocity, in percent:
// (ep x 100) / (s3 + ep).
float PercentEarly(float ep, float s3);

}  // namespace trans

#endif  // TRANS_PACE_FIGURES_H_
