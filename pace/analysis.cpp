// A race's analysis (see analysis.h): the lines read, their pace figures, the segment table and
// the averages.
#include "pace/analysis.h"

#include "pace/averages.h"
#include "pace/segment_table.h"

namespace pace {

RaceAnalysis AnalyseRace(const std::vector<trans::RaceLine>& lines, const PaceData& data,
                         float race_length, std::string_view race_class) {
  RaceAnalysis race;
  race.race_length = race_length;
  race.race_class = std::string(race_class);
  race.data = data;
  race.lines.reserve(lines.size());
  int16_t previous_post = 1;
  for (const trans::RaceLine& read : lines) {
    Line& line = race.lines.emplace_back();
    line.input = read;
    const trans::RaceLine& in = line.input;
    line.new_horse = in.post != previous_post;
    previous_post = in.post;
    line.figures = trans::ComputePaceFigures({.rlgth = in.rlgth,
                                              .t1 = in.t1,
                                              .t2 = in.t2,
                                              .t3 = in.t3,
                                              .l1 = in.l1,
                                              .l2 = in.l2,
                                              .l3 = in.l3});
    line.percent_early = trans::PercentEarly(line.figures.ep, line.figures.s3);
  }
  race.reference_velocity = ReferenceVelocity(data, race_length);
  ComputeSegmentTable(race.lines, race_length, race.reference_velocity);
  race.segment_order = SegmentOrder(race.lines);
  race.horses = ComputeAverages(race.lines, race_length);
  race.averages_order = AveragesOrder(race.horses);
  race.peak_order = PeakOrder(race.horses);
  return race;
}

}  // namespace pace
