// The segment table's figures (see segment_table.h). Each stored value is a float; each formula
// is evaluated in double from stored floats, and the difference of race lengths and the distances
// of the projected time stay double inside their formula.
#include "pace/segment_table.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "pace/ranking.h"
#include "trans/pace_figures.h"

namespace pace {
namespace {

constexpr double kMaxUnadjustedDifference = 2;  // furlongs
// Turns seconds of projected time into lengths: 0.4 seconds behind is 2 lengths.
constexpr double kLengthsPerSecond = 5;

std::vector<int> RanksOf(const std::vector<Line>& lines, float Line::*column) {
  std::vector<float> values;
  values.reserve(lines.size());
  for (const Line& line : lines) values.push_back(line.*column);
  return Ranks(values);
}

// Separate from RanksOf because S2 sits in the nested `figures`, which a `float Line::*` cannot
// reach.
std::vector<int> RanksOfS2(const std::vector<Line>& lines) {
  std::vector<float> values;
  values.reserve(lines.size());
  for (const Line& line : lines) values.push_back(line.figures.s2);
  return Ranks(values);
}

}  // namespace

// The order of the tests matters: the rows after the first rely on today being at least 8
// furlongs, and those after the second on the line being at least 8 too. c takes what a and b
// leave of today's distance, so it is 0 for 8 furlongs after 880 + 880, and negative for a race
// under 4.
TimeDistances TimeDistancesFor(float race_length, float rlgth) {
  const double d = race_length, yards = trans::kYardsPerFurlong;
  if (d < 8) return {440, 440, yards * (d - 4)};
  if (rlgth < 8) return {660, 660, yards * (d - 6)};
  if (d <= 10 && rlgth < 10) return {880, 440, yards * (d - 6)};
  return {880, 880, yards * (d - 8)};
}

float ReferenceVelocity(const PaceData& data, float race_length) {
  return static_cast<float>(static_cast<double>(data.reference_intercept) +
                            static_cast<double>(data.reference_slope) *
                                static_cast<double>(race_length));
}

// Works in passes because a rank needs its whole column first: S1, Early and S3 for all lines,
// then their ranks and the averages, then the rank of the averages, and last the lengths behind,
// which need the best line's time.
void ComputeSegmentTable(std::vector<Line>& lines, float race_length, float reference) {
  const double d = race_length;
  for (Line& line : lines) {
    const trans::PaceFigures& f = line.figures;
    const trans::CallPoints calls = trans::CallPointsFor(line.input.rlgth);
    const double difference = d - static_cast<double>(line.input.rlgth);
    // The comparisons are strict, so an S1 equal to the reference is kept.
    const bool replace =
        std::fabs(difference) > kMaxUnadjustedDifference &&
        ((difference < 0 && f.s1 < reference) || (difference > 0 && f.s1 > reference));
    if (replace) {
      line.s1a = reference;
      // Early pace again as distance over time, with the first segment's time recomputed at the
      // reference velocity and the second segment's time kept.
      line.epa = static_cast<float>(calls.d2 /
                                    (calls.d1 / static_cast<double>(reference) +
                                     (static_cast<double>(f.ht2) - static_cast<double>(f.ht1))));
    } else {
      line.s1a = f.s1;
      line.epa = f.ep;
    }
    // AC2 times half the difference in yards: one furlong shorter adds -110 x AC2. Lines with a
    // replaced S1 are adjusted too.
    line.s3a =
        static_cast<float>(static_cast<double>(f.s3) +
                           static_cast<double>(f.ac2) * trans::kYardsPerFurlong * difference / 2);
  }
  std::vector<int> r1 = RanksOf(lines, &Line::s1a), r2 = RanksOfS2(lines),
                   r3 = RanksOf(lines, &Line::s3a);
  for (size_t i = 0; i < lines.size(); ++i) {
    Line& line = lines[i];
    line.r1 = static_cast<int16_t>(r1[i]);
    line.r2 = static_cast<int16_t>(r2[i]);
    line.r3 = static_cast<int16_t>(r3[i]);
    const double s1 = line.s1a, s2 = line.figures.s2, s3a = line.s3a;
    line.spa = static_cast<float>((s2 + s3a) / 2);
    line.carried_percent_early = trans::PercentEarly(line.epa, line.s3a);
    line.avgv = static_cast<float>((s1 + s2 + s3a) / 3);
    const TimeDistances yards = TimeDistancesFor(race_length, line.input.rlgth);
    line.time = static_cast<float>(yards.a / s1 + yards.b / s2 + yards.c / s3a);
  }
  std::vector<int> avg_ranks = RanksOf(lines, &Line::avgv);
  for (size_t i = 0; i < lines.size(); ++i) lines[i].avg_rank = avg_ranks[i];
  // Of tied lines, the first in line order sets the best time.
  auto best =
      std::find_if(lines.begin(), lines.end(), [](const Line& line) { return line.avg_rank == 1; });
  if (best == lines.end()) return;  // no lines
  const double best_time = best->time;
  for (Line& line : lines) {
    // The best line is chosen by average velocity, not time, so a line with a faster projected
    // time gets a negative value.
    line.bl = static_cast<float>((static_cast<double>(line.time) - best_time) * kLengthsPerSecond);
  }
}

std::vector<size_t> SegmentOrder(const std::vector<Line>& lines) {
  std::vector<size_t> order(lines.size());
  std::iota(order.begin(), order.end(), 0);
  // Sorts indices and leaves `lines` in place; `avg_rank` must already be set by
  // ComputeSegmentTable.
  std::stable_sort(order.begin(), order.end(),
                   [&lines](size_t a, size_t b) { return lines[a].avg_rank < lines[b].avg_rank; });
  return order;
}

}  // namespace pace
