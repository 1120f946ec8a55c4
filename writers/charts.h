// The two charts of a race page, as inline SVG that needs no script: "Early pace against
// sustained pace" (each horse with lines a point at its average EPA and SPA, coloured by the
// vendor's run style, labelled with its program number and name, dashed lines at the race's
// medians, the three best by projected race speed standing out) and "Segment velocities" (each
// horse's average S1, S2 and S3A as a line across the three segments, the first four by
// projected speed strong, each with a colour and a dash of its own and labelled with its rank,
// program number and name, the rest faint). No text of a chart overlaps another or a marker:
// a label that finds no room beside its point, nor farther off with a leader line, leaves its
// program number there and its name in a key below the chart (with the figures, when even the
// number finds no room); a chart grows taller for its key. Every point of the first chart is
// an element of class "horse" with its post in data-post, and every text of a horse carries
// its post in data-post too; texts are escaped.
#ifndef WRITERS_CHARTS_H_
#define WRITERS_CHARTS_H_

#include <string>
#include <vector>

namespace writers {

struct ChartHorse {
  int post = 0;
  std::string program;    // the program number; empty for none (the horse goes by its post)
  std::string name;       // UTF-8, not escaped
  std::string run_style;  // E, E/P, P, S, or anything else for none
  int proj_rank = 0;      // 1 = the best projected race speed
  float epa = 0, spa = 0, s1 = 0, s2 = 0, s3a = 0;
};

// The run styles' colours and names, in legend order; the last is for none (drawn as a ring of
// its colour). `ink` is the colour of a text on `colour`.
struct RunStyle {
  const char* code;
  const char* name;
  const char* colour;
  const char* ink;
};
const std::vector<RunStyle>& RunStyles();
const RunStyle& RunStyleOf(const std::string& code);

std::string EarlyAgainstSustainedChart(const std::vector<ChartHorse>& horses);
std::string SegmentVelocityChart(const std::vector<ChartHorse>& horses);
// The same, appended to `out`.
void AppendEarlyAgainstSustainedChart(std::string& out, const std::vector<ChartHorse>& horses);
void AppendSegmentVelocityChart(std::string& out, const std::vector<ChartHorse>& horses);

}  // namespace writers

#endif  // WRITERS_CHARTS_H_
