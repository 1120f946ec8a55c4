// The segment table (see segment_table.h). Each stored value is a float; each formula is
// evaluated in double from stored floats, and the difference of race lengths and the distances
// of the projected time stay double inside their formula.
#include "pace/segment_table.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "console/fields.h"
#include "console/record.h"
#include "pace/averages.h"
#include "pace/pace_figures.h"
#include "pace/ranking.h"
#include "trans/call_points.h"

namespace pace {
namespace {

constexpr double kMaxUnadjustedDifference = 2;  // furlongs
constexpr double kLengthsPerSecond = 5;

std::vector<int> RanksOf(const LineTable& lines, float Line::*column) {
  std::vector<float> values;
  values.reserve(lines.size());
  for (const Line& line : lines) values.push_back(line.*column);
  return Ranks(values);
}

std::string ColumnHeadingLine() {
  return console::Record()
      .At(1, " Post")
      .At(7, "  Horse  ")
      .At(19, "S1")
      .At(25, "S2")
      .At(31, "S3")
      .At(35, "R1")
      .At(38, " R2")
      .At(42, " R3")
      .At(47, "Trk")
      .At(51, "S")
      .At(53, "Cd")
      .At(57, "Lgth.")
      .At(70, "Comment")
      .At(88, "Time ")
      .At(95, " BL ")
      .At(101, "Early")
      .At(108, "Sus't'd")
      .At(117, "% Early")
      .At(125, "BRIS")
      .str();
}

std::string TableLine(const Line& line) {
  const trans::RaceLine& in = line.input;
  return console::Record()
      .Blanks(1)
      .Int(in.post, 2)
      .Blanks(2)
      .Text(in.horse, 10)
      .Real(line.s1, 6, 2)
      .Real(line.s2, 6, 2)
      .Real(line.s3a, 6, 2)
      .Blanks(1)
      .Int(line.r1, 2)
      .Blanks(2)
      .Int(line.r2, 2)
      .Blanks(2)
      .Int(line.r3, 2)
      .Blanks(1)
      .Text(in.trk, 4)
      .Blanks(1)
      .Text(in.s, 1)
      .Blanks(1)
      .Text(in.cd, 2)
      .Blanks(1)
      .Real(in.rlgth, 4, 1)
      .Blanks(1)
      .Text(in.comment, 25)
      .Blanks(1)
      .Real(line.time, 6, 2)
      .Blanks(1)
      .Real(line.bl, 5, 2)
      .Blanks(1)
      .Real(line.epa, 6, 2)
      .Blanks(1)
      .Real(line.spa, 6, 2)
      .Blanks(3)
      .Real(line.pcte, 6, 2)
      .Add(" %")
      .Blanks(1)
      .Int(in.bris, 3)
      .str();
}

}  // namespace

TimeDistances TimeDistancesFor(float race_length, float rlgth) {
  const double d = race_length, yards = trans::kYardsPerFurlong;
  if (d < 8) return {440, 440, yards * (d - 4)};
  if (rlgth < 8) return {660, 660, yards * (d - 6)};
  if (d <= 10 && rlgth < 10) return {880, 440, yards * (d - 6)};
  return {880, 880, yards * (d - 8)};
}

float ReferenceVelocity(const RaceValues& race) {
  return static_cast<float>(static_cast<double>(race.data.reference_intercept) +
                            static_cast<double>(race.data.reference_slope) *
                                static_cast<double>(race.race_length));
}

void ComputeSegmentTable(LineTable& lines, const RaceValues& race) {
  const float reference = ReferenceVelocity(race);
  const double d = race.race_length;
  for (Line& line : lines) {
    const trans::CallPoints calls = trans::CallPointsFor(line.input.rlgth);
    const double difference = d - static_cast<double>(line.input.rlgth);
    bool replace =
        std::fabs(difference) > kMaxUnadjustedDifference &&
        ((difference < 0 && line.s1 < reference) || (difference > 0 && line.s1 > reference));
    if (replace) {
      line.s1 = reference;
      line.epa = static_cast<float>(
          calls.d2 / (calls.d1 / static_cast<double>(reference) +
                      (static_cast<double>(line.ht2) - static_cast<double>(line.ht1))));
    } else {
      line.epa = line.ep;
    }
    line.s3a = static_cast<float>(static_cast<double>(line.s3) + static_cast<double>(line.ac2) *
                                                                     trans::kYardsPerFurlong *
                                                                     difference / 2);
  }
  std::vector<int> r1 = RanksOf(lines, &Line::s1), r2 = RanksOf(lines, &Line::s2),
                   r3 = RanksOf(lines, &Line::s3a);
  for (size_t i = 0; i < lines.size(); ++i) {
    Line& line = lines[i];
    line.r1 = static_cast<int16_t>(r1[i]);
    line.r2 = static_cast<int16_t>(r2[i]);
    line.r3 = static_cast<int16_t>(r3[i]);
    const double s1 = line.s1, s2 = line.s2, s3a = line.s3a;
    line.spa = static_cast<float>((s2 + s3a) / 2);
    line.pcte = PercentEarly(line.epa, line.s3a);
    line.avgv = static_cast<float>((s1 + s2 + s3a) / 3);
    const TimeDistances yards = TimeDistancesFor(race.race_length, line.input.rlgth);
    line.time = static_cast<float>(yards.a / s1 + yards.b / s2 + yards.c / s3a);
  }
  std::vector<int> avg_ranks = RanksOf(lines, &Line::avgv);
  for (size_t i = 0; i < lines.size(); ++i) lines[i].avg_rank = avg_ranks[i];
  auto best =
      std::find_if(lines.begin(), lines.end(), [](const Line& line) { return line.avg_rank == 1; });
  if (best == lines.end()) return;  // no lines
  const double best_time = best->time;
  for (Line& line : lines) {
    line.bl = static_cast<float>((static_cast<double>(line.time) - best_time) * kLengthsPerSecond);
  }
}

void WriteSegmentTable(const LineTable& lines, const RaceValues& race, console::LineSink& report) {
  report.WriteLine(" ");
  report.WriteLine(console::Record()
                       .Add(" Today's Race Length = ")
                       .Real(race.race_length, 4, 1)
                       .Add(" Furlongs")
                       .str());
  report.WriteLine(console::Record()
                       .Add(" Class Is: ")
                       .Text(race.race_class, kRaceClassWidth)
                       .Blanks(6)
                       .Add(" ; Data File Is: ")
                       .Text(race.data_file_name, kDataFileNameWidth)
                       .str());
  report.WriteLine(ColumnHeadingLine());
  std::vector<size_t> order(lines.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&lines](size_t a, size_t b) { return lines[a].avg_rank < lines[b].avg_rank; });
  for (size_t i : order) report.WriteLine(TableLine(lines[i]));
}

void RunSegmentTable(LineTable& lines, const RaceValues& race, console::LineSink& report) {
  ComputeSegmentTable(lines, race);
  WriteSegmentTable(lines, race, report);
  RunAverages(lines, race, report);
}

}  // namespace pace
