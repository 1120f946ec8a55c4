// A race's analysis: the plain value that PACE computes from a race file and the data file, and
// that the report, the spreadsheets and the pages are written from. Every line's pace figures,
// the segment table (figures carried over to today's race length, ranks, projected times, lengths
// behind) in its order, and the averages per horse with their ranks and projected speed in theirs.
//
//   RaceAnalysis analysis = AnalyseRace(lines, data, race_length, race_class);
//   std::vector<std::string> lines = ReportLines(analysis, header);      // report.h
#ifndef PACE_ANALYSIS_H_
#define PACE_ANALYSIS_H_

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pace/pace_data.h"
#include "trans/pace_figures.h"
#include "trans/race_file_format.h"

namespace pace {

// One past performance line of the race file. Velocities in yards per second, times in seconds.
struct Line {
  trans::RaceLine input;  // Post, Horse, RLgth, T1..T3, L1..L3, Comment, Trk, S, Cd, BRIS
  trans::PaceFigures figures;
  float percent_early = 0;  // of the detail line: EP against S3
  bool new_horse = false;   // its post differs from the line before's (post 1 before the first)

  // The segment table: S1 (the reference velocity in place of the line's own when due), S3, EP
  // and SP carried over to today's race length, the % Early of these (EPA against S3A, beside the
  // detail line's percent_early) and their average velocity, and the projected time over today's
  // distance with the lengths behind the best line.
  float s1a = 0, s3a = 0, epa = 0, spa = 0, carried_percent_early = 0, avgv = 0, time = 0, bl = 0;
  int16_t r1 = 0, r2 = 0, r3 = 0;  // ranks of S1A, S2 and S3A among the race's lines
  int avg_rank = 0;                // rank of AvgV
  // The line's own projected race speed: the averages table's projected speed for today's race
  // length, from this line's EPA and SPA (S3A where the table takes S3A) in place of the
  // horse's averages (averages.h).
  float line_speed = 0;
};

// One post position of the averages table.
struct HorseAverages {
  int16_t races = 0;                                // lines of the horse
  std::string horse = " N/A      ";                 // name on its last line
  float s1 = 0, s2 = 0, s3a = 0, epa = 0, spa = 0;  // averages
  int16_t bris = 0;                                 // sum / races, fraction dropped
  float percent_early = 0;
  float proj_speed = 0;
  int16_t rank_s1 = 0, rank_s2 = 0, rank_s3a = 0, rank_epa = 0, rank_spa = 0, rank_proj = 0;
  // The peak-line speed: the highest line speed of the horse's lines (NaN when none is a
  // number), and its rank among the horses with lines. A post without lines has neither: NaN
  // and rank 0.
  float peak_speed = NAN;
  int16_t rank_peak = 0;
};

struct RaceAnalysis {
  float race_length = 0;  // today's, furlongs
  std::string race_class = std::string(trans::kRaceClassWidth, ' ');
  PaceData data;
  float reference_velocity = 0;        // of today's first segment
  std::vector<Line> lines;             // in race-file order
  std::vector<size_t> segment_order;   // indexes of `lines` in the segment table's order
  std::vector<HorseAverages> horses;   // post positions 1 to H: element 0 is post 1
  std::vector<size_t> averages_order;  // indexes of `horses` in the averages table's order
  std::vector<size_t> peak_order;      // indexes of the horses with lines, by peak-line rank
};

// `lines` are the race file's line records as PACE reads them (trans::ParseRaceLine, or
// trans::RaceLineAsRead for lines never written), in file order; `race_length` and `race_class`
// are its first two records. A line whose numbers could not be read holds 0 in those fields and
// is analysed like any other.
RaceAnalysis AnalyseRace(const std::vector<trans::RaceLine>& lines, const PaceData& data,
                         float race_length, std::string_view race_class);

}  // namespace pace

#endif  // PACE_ANALYSIS_H_
