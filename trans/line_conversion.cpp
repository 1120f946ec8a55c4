// Line conversion and % Early preview (see line_conversion.h).
#include "trans/line_conversion.h"

#include "console/fields.h"
#include "console/record.h"
#include "trans/call_points.h"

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
  return text.str();
}

}  // namespace

void ConvertLine(int line_number, PastLine& line) {
  line.rlgth = static_cast<float>(static_cast<double>(line.distance) / kYardsPerFurlong);
  line.comment = CommentText(line_number, line);
  const auto& times = line.fractional_times;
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
  for (int i = 1; i <= npp && i <= kMaxLines; ++i) ConvertLine(i, horse.lines[i - 1]);
}

EarlyFigures EarlyFiguresOf(const PastLine& line) {
  EarlyFigures f;
  if (line.t1 <= 0 || line.t2 <= 0) return f;
  CallPoints calls = CallPointsFor(line.rlgth);
  double finish = kYardsPerFurlong * static_cast<double>(line.rlgth);
  double t1 = line.t1, t2 = line.t2, t3 = line.t3;
  f.lv2 = static_cast<float>((calls.d2 - calls.d1) / (t2 - t1));
  f.lv3 = static_cast<float>((finish - calls.d2) / (t3 - t2));
  f.ht2 = HorseTime(line.t2, line.l2, f.lv2);
  f.ht3 = HorseTime(line.t3, line.l3, f.lv3);
  f.ep = static_cast<float>(calls.d2 / static_cast<double>(f.ht2));
  f.s3 = static_cast<float>((finish - calls.d2) /
                            (static_cast<double>(f.ht3) - static_cast<double>(f.ht2)));
  f.percent_early = static_cast<float>(100.0 * static_cast<double>(f.ep) /
                                       (static_cast<double>(f.ep) + static_cast<double>(f.s3)));
  return f;
}

void PreviewPercentEarly(int npp, HorseRecord& horse) {
  for (int i = 1; i <= npp && i <= kMaxLines; ++i) {
    horse.lines[i - 1].percent_early = EarlyFiguresOf(horse.lines[i - 1]).percent_early;
  }
}

}  // namespace trans
