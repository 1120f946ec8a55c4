// Line conversion and % Early preview (see line_conversion.h).
#include "trans/line_conversion.h"

#include "console/fields.h"
#include "console/record.h"
#include "trans/pace_figures.h"

namespace trans {
namespace {

// Indexes into PastLine::fractional_times.
constexpr int k2f = 0, k4f = 1, k6f = 2, k8f = 3, k10f = 4;

std::string CommentText(int line_number, const PastLine& line) {
  console::Record text;
  text.Int(line_number, 2)
      .Add("-")
      .Text(line.comment_code, 2)
      .Add("-")
      .Int(line.comment_number, 3)
      .Add("-")
      .Blanks(3)
      .Text(line.comment_words, 12);
  return text.Take();
}

}  // namespace

void ConvertLine(int line_number, PastLine& line) {
  line.rlgth = static_cast<float>(static_cast<double>(line.distance) / kYardsPerFurlong);
  line.comment = CommentText(line_number, line);
  const auto& times = line.fractional_times;
  // The band is taken from the float just stored, the same value ComputePaceFigures gets later, so
  // the times picked here belong to the yards it uses. 1650 yards is exactly 7.5 furlongs, band 1:
  // the first two times, for calls at 440 and 880 yards.
  switch (CallPointsFor(line.rlgth).band) {
    case 1:
      line.t1 = times[k2f];
      line.t2 = times[k4f];
      break;
    case 2:
      line.t1 = times[k4f];
      line.t2 = times[k6f];
      break;
    case 3:
      line.t1 = times[k4f];
      line.t2 = times[k8f];
      break;
    default:
      line.t1 = times[k4f];
      line.t2 = times[k10f];
      break;
  }
  line.t3 = line.final_time;
}

void ConvertLines(int npp, HorseRecord& horse) {
  // Lines count from 1, the array from 0. A count above kMostLinesPerHorse is cut there; zero or
  // less converts nothing.
  for (int i = 1; i <= npp && i <= readcdf::kMostLinesPerHorse; ++i)
    ConvertLine(i, horse.lines[i - 1]);
}

float PreviewPercentEarly(const PastLine& line) {
  // The final time is not tested, so a line without one still gets a figure.
  if (line.t1 <= 0 || line.t2 <= 0) return 0;
  PaceFigures figures = ComputePaceFigures({.rlgth = line.rlgth,
                                            .t1 = line.t1,
                                            .t2 = line.t2,
                                            .t3 = line.t3,
                                            .l1 = line.l1,
                                            .l2 = line.l2,
                                            .l3 = line.l3});
  return PercentEarly(figures.ep, figures.s3);
}

void PreviewPercentEarly(int npp, HorseRecord& horse) {
  // Reads what ConvertLines stored, so that runs first; lines above `npp` keep their old
  // percentage.
  for (int i = 1; i <= npp && i <= readcdf::kMostLinesPerHorse; ++i) {
    horse.lines[i - 1].percent_early = PreviewPercentEarly(horse.lines[i - 1]);
  }
}

}  // namespace trans
