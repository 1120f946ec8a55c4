// Averages and rankings per horse (see averages.h). Sums are taken in double and each average
// rounded to float once.
#include "pace/averages.h"

#include <algorithm>
#include <numeric>

#include "pace/ranking.h"
#include "trans/pace_figures.h"

namespace pace {
namespace {

// The number of lines of every post position 1 to H (element 0 is post 1).
std::vector<int> CountRaces(const std::vector<Line>& lines) {
  std::vector<int> races;
  int current = 1, count = 0;
  for (const Line& line : lines) {
    ++count;
    if (races.size() < static_cast<size_t>(current)) races.resize(current, 0);
    if (line.input.post <= current) {
      races[current - 1] = count;
    } else {
      current = line.input.post;
      count = 1;
      races.resize(current, 0);
      races[current - 1] = 1;
    }
  }
  return races;
}

std::vector<int16_t> RanksOf(const std::vector<HorseAverages>& horses,
                             float HorseAverages::*column) {
  std::vector<float> values;
  values.reserve(horses.size());
  for (const HorseAverages& horse : horses) values.push_back(horse.*column);
  std::vector<int> ranks = Ranks(values);
  return std::vector<int16_t>(ranks.begin(), ranks.end());
}

// The projected race speed of an early pace and a late velocity, at `weight` = c / D, rounded
// to float once.
float ProjectedSpeed(double weight, float epa, float late) {
  return static_cast<float>(weight * static_cast<double>(epa) +
                            (1 - weight) * static_cast<double>(late));
}

}  // namespace

std::vector<HorseAverages> ComputeAverages(std::vector<Line>& lines, float race_length) {
  std::vector<int> races = CountRaces(lines);
  std::vector<HorseAverages> horses(races.size());
  const trans::CallPoints race_class = trans::CallPointsFor(race_length);
  const double weight = race_class.d2 / trans::kYardsPerFurlong / race_length;  // c / D
  const bool late_is_s3a = race_class.band == 1;
  size_t next_line = 0;
  for (size_t h = 0; h < horses.size(); ++h) {
    HorseAverages& horse = horses[h];
    horse.races = static_cast<int16_t>(races[h]);
    if (horse.races == 0) continue;
    double s1 = 0, s2 = 0, s3a = 0, epa = 0, spa = 0;
    long bris = 0;
    for (int k = 0; k < horse.races; ++k) {
      Line& line = lines[next_line++];
      line.line_speed = ProjectedSpeed(weight, line.epa, late_is_s3a ? line.s3a : line.spa);
      if (RanksAbove(line.line_speed, horse.peak_speed)) horse.peak_speed = line.line_speed;
      s1 += line.s1a;
      s2 += line.figures.s2;
      s3a += line.s3a;
      epa += line.epa;
      spa += line.spa;
      bris += line.input.bris;
      horse.horse = line.input.horse;
    }
    horse.s1 = static_cast<float>(s1 / horse.races);
    horse.s2 = static_cast<float>(s2 / horse.races);
    horse.s3a = static_cast<float>(s3a / horse.races);
    horse.epa = static_cast<float>(epa / horse.races);
    horse.spa = static_cast<float>(spa / horse.races);
    horse.bris = static_cast<int16_t>(bris / horse.races);
    horse.percent_early = trans::PercentEarly(horse.epa, horse.s3a);
    horse.proj_speed = ProjectedSpeed(weight, horse.epa, late_is_s3a ? horse.s3a : horse.spa);
  }
  std::vector<int16_t> r1 = RanksOf(horses, &HorseAverages::s1),
                       r2 = RanksOf(horses, &HorseAverages::s2),
                       r3 = RanksOf(horses, &HorseAverages::s3a),
                       repa = RanksOf(horses, &HorseAverages::epa),
                       rspa = RanksOf(horses, &HorseAverages::spa),
                       rproj = RanksOf(horses, &HorseAverages::proj_speed);
  for (size_t h = 0; h < horses.size(); ++h) {
    horses[h].rank_s1 = r1[h];
    horses[h].rank_s2 = r2[h];
    horses[h].rank_s3a = r3[h];
    horses[h].rank_epa = repa[h];
    horses[h].rank_spa = rspa[h];
    horses[h].rank_proj = rproj[h];
  }
  for (HorseAverages& horse : horses) {
    if (horse.races == 0) continue;
    horse.rank_peak = 1;
    for (const HorseAverages& other : horses) {
      if (other.races > 0 && RanksAbove(other.peak_speed, horse.peak_speed)) ++horse.rank_peak;
    }
  }
  return horses;
}

std::vector<size_t> AveragesOrder(const std::vector<HorseAverages>& horses) {
  std::vector<size_t> order(horses.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&horses](size_t a, size_t b) {
    return horses[a].rank_proj < horses[b].rank_proj;
  });
  return order;
}

std::vector<size_t> PeakOrder(const std::vector<HorseAverages>& horses) {
  std::vector<size_t> order;
  for (size_t h = 0; h < horses.size(); ++h) {
    if (horses[h].races > 0) order.push_back(h);
  }
  std::stable_sort(order.begin(), order.end(), [&horses](size_t a, size_t b) {
    return horses[a].rank_peak < horses[b].rank_peak;
  });
  return order;
}

}  // namespace pace
