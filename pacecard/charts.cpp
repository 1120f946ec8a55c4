// The charts of a race page (see charts.h). Both are drawn in a 600 x 420 view box that the page
// scales to its width.
#include "pacecard/charts.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "pacecard/html.h"

namespace pacecard {
namespace {

constexpr double kWidth = 600, kHeight = 420;
constexpr double kLeft = 62, kRight = 586, kTop = 34, kBottom = 352;  // the plot area
constexpr double kLabelHeight = 13, kCharacterWidth = 6.4;            // of 11-pixel labels

struct Axis {
  double low, high, step;
  double At(double value, double from, double to) const {
    return from + (value - low) / (high - low) * (to - from);
  }
};

// An axis over [low, high] with a margin, its ticks at a round step, four to eight of them.
Axis AxisOver(double low, double high) {
  if (!(high > low)) {
    low -= 0.5;
    high += 0.5;
  }
  const double margin = (high - low) * 0.12;
  low -= margin;
  high += margin;
  double step = 0.05;
  for (double s : {0.05, 0.1, 0.2, 0.25, 0.5, 1.0, 2.0, 5.0, 10.0}) {
    step = s;
    if ((high - low) / s <= 8) break;
  }
  return {std::floor(low / step) * step, std::ceil(high / step) * step, step};
}

int Decimals(double step) { return step >= 1 ? 0 : (step >= 0.1 && step != 0.25 ? 1 : 2); }

std::string Line(double x1, double y1, double x2, double y2, const std::string& attributes) {
  return "<line x1=\"" + Fixed(x1, 1) + "\" y1=\"" + Fixed(y1, 1) + "\" x2=\"" + Fixed(x2, 1) +
         "\" y2=\"" + Fixed(y2, 1) + "\" " + attributes + "/>";
}

std::string Text(double x, double y, const std::string& text, const std::string& attributes) {
  return "<text x=\"" + Fixed(x, 1) + "\" y=\"" + Fixed(y, 1) + "\" " + attributes + ">" +
         Escape(text) + "</text>";
}

std::string Open(const std::string& title, const std::string& label) {
  return "<svg class=\"chart\" viewBox=\"0 0 " + Fixed(kWidth, 0) + " " + Fixed(kHeight, 0) +
         "\" role=\"img\" aria-label=\"" + Escape(label) +
         "\" xmlns=\"http://www.w3.org/2000/svg\"><title>" + Escape(title) + "</title>";
}

// The frame, the grid and the ticks of the y axis, with its label.
std::string YAxis(const Axis& axis, const std::string& label) {
  std::string svg;
  for (double v = axis.low; v <= axis.high + axis.step / 2; v += axis.step) {
    const double y = axis.At(v, kBottom, kTop);
    svg += Line(kLeft, y, kRight, y, "class=\"grid\"");
    svg +=
        Text(kLeft - 6, y + 4, Fixed(v, Decimals(axis.step)), "class=\"tick\" text-anchor=\"end\"");
  }
  svg += Text(16, (kTop + kBottom) / 2, label,
              "class=\"axis-label\" text-anchor=\"middle\" transform=\"rotate(-90 16 " +
                  Fixed((kTop + kBottom) / 2, 1) + ")\"");
  return svg;
}

std::string Frame() {
  return "<rect x=\"" + Fixed(kLeft, 1) + "\" y=\"" + Fixed(kTop, 1) + "\" width=\"" +
         Fixed(kRight - kLeft, 1) + "\" height=\"" + Fixed(kBottom - kTop, 1) +
         "\" class=\"frame\"/>";
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Box {
  double x1, y1, x2, y2;
  bool Overlaps(const Box& other) const {
    return x1 < other.x2 && other.x1 < x2 && y1 < other.y2 && other.y1 < y2;
  }
};

bool Finite(const ChartHorse& h, bool segments) {
  return segments ? std::isfinite(h.s1) && std::isfinite(h.s2) && std::isfinite(h.s3a)
                  : std::isfinite(h.epa) && std::isfinite(h.spa);
}

// The horses that can be drawn, best projected speed last, so that the best are drawn on top.
std::vector<ChartHorse> Drawable(const std::vector<ChartHorse>& horses, bool segments) {
  std::vector<ChartHorse> drawn;
  for (const ChartHorse& h : horses) {
    if (Finite(h, segments)) drawn.push_back(h);
  }
  std::stable_sort(drawn.begin(), drawn.end(), [](const ChartHorse& a, const ChartHorse& b) {
    return a.proj_rank > b.proj_rank;
  });
  return drawn;
}

}  // namespace

const std::vector<RunStyle>& RunStyles() {
  static const std::vector<RunStyle> styles = {
      {"E", "E: early", "#c0392b"},    {"E/P", "E/P: early presser", "#e67e22"},
      {"P", "P: presser", "#2471a3"},  {"S", "S: sustained", "#1e8449"},
      {"", "no run style", "#7f8c8d"},
  };
  return styles;
}

const RunStyle& RunStyleOf(const std::string& code) {
  for (const RunStyle& style : RunStyles()) {
    if (style.code == code) return style;
  }
  return RunStyles().back();
}

std::string EarlyAgainstSustainedChart(const std::vector<ChartHorse>& horses) {
  const std::vector<ChartHorse> drawn = Drawable(horses, false);
  std::string svg = Open("Early pace against sustained pace",
                         "Each horse's average early pace against its average sustained pace");
  if (drawn.empty()) {
    return svg + Text(kWidth / 2, kHeight / 2, "No horse with figures", "text-anchor=\"middle\"") +
           "</svg>";
  }
  std::vector<double> epas, spas;
  for (const ChartHorse& h : drawn) {
    epas.push_back(h.epa);
    spas.push_back(h.spa);
  }
  const Axis x = AxisOver(*std::min_element(epas.begin(), epas.end()),
                          *std::max_element(epas.begin(), epas.end()));
  const Axis y = AxisOver(*std::min_element(spas.begin(), spas.end()),
                          *std::max_element(spas.begin(), spas.end()));
  svg += YAxis(y, "Average sustained pace SPA (yards per second)");
  for (double v = x.low; v <= x.high + x.step / 2; v += x.step) {
    const double px = x.At(v, kLeft, kRight);
    svg += Line(px, kTop, px, kBottom, "class=\"grid\"");
    svg +=
        Text(px, kBottom + 16, Fixed(v, Decimals(x.step)), "class=\"tick\" text-anchor=\"middle\"");
  }
  svg += Text((kLeft + kRight) / 2, kBottom + 34, "Average early pace EPA (yards per second)",
              "class=\"axis-label\" text-anchor=\"middle\"");
  svg += Frame();
  const double median_x = x.At(Median(epas), kLeft, kRight);
  const double median_y = y.At(Median(spas), kBottom, kTop);
  svg += Line(median_x, kTop, median_x, kBottom, "class=\"median\"");
  svg += Line(kLeft, median_y, kRight, median_y, "class=\"median\"");
  svg += Text(median_x + 4, kTop + 12, "median EPA", "class=\"median-label\"");
  svg += Text(kRight - 4, median_y - 5, "median SPA", "class=\"median-label\" text-anchor=\"end\"");

  // Labels beside their points, where they overlap no other label or point.
  std::vector<Box> taken;
  for (const ChartHorse& h : drawn) {
    const double px = x.At(h.epa, kLeft, kRight), py = y.At(h.spa, kBottom, kTop);
    taken.push_back({px - 8, py - 8, px + 8, py + 8});
  }
  std::string points, labels;
  for (const ChartHorse& h : drawn) {
    const double px = x.At(h.epa, kLeft, kRight), py = y.At(h.spa, kBottom, kTop);
    const bool best = h.proj_rank >= 1 && h.proj_rank <= 3;
    const RunStyle& style = RunStyleOf(h.run_style);
    points += "<g class=\"horse" + std::string(best ? " best" : "") + "\" data-post=\"" +
              std::to_string(h.post) + "\"><circle cx=\"" + Fixed(px, 1) + "\" cy=\"" +
              Fixed(py, 1) + "\" r=\"" + (best ? "9" : "6") + "\" fill=\"" + style.colour + "\"/>" +
              (best ? Text(px, py + 3.5, std::to_string(h.proj_rank), "class=\"rank\"") : "") +
              "<title>" +
              Escape(std::to_string(h.post) + " " + h.name + ": EPA " + Fixed(h.epa, 2) + ", SPA " +
                     Fixed(h.spa, 2)) +
              "</title></g>";
    const std::string label = std::to_string(h.post) + " " + h.name;
    const double w = static_cast<double>(label.size()) * kCharacterWidth;
    struct Place {
      double dx, dy;
      const char* anchor;
    };
    const Place places[] = {{11, 4, "start"},  {-11, 4, "end"},   {0, -12, "middle"},
                            {0, 20, "middle"}, {11, -9, "start"}, {11, 16, "start"},
                            {-11, -9, "end"},  {-11, 16, "end"}};
    int chosen = -1;
    Box chosen_box{};
    for (int i = 0; i < static_cast<int>(std::size(places)) && chosen < 0; ++i) {
      const Place& p = places[i];
      const double left = p.anchor[0] == 's'   ? px + p.dx
                          : p.anchor[0] == 'e' ? px + p.dx - w
                                               : px - w / 2;
      const Box box{left, py + p.dy - kLabelHeight + 2, left + w, py + p.dy + 2};
      if (box.x1 < kLeft || box.x2 > kRight || box.y1 < kTop || box.y2 > kBottom) continue;
      bool clear = true;
      for (const Box& other : taken) {
        // A label may touch its own point's box only.
        if (box.Overlaps(other) && !(other.x1 == px - 8 && other.y1 == py - 8)) clear = false;
      }
      if (clear) {
        chosen = i;
        chosen_box = box;
      }
    }
    if (chosen < 0) continue;  // no free place: the point's title still names the horse
    taken.push_back(chosen_box);
    labels += Text(px + places[chosen].dx, py + places[chosen].dy, label,
                   std::string("class=\"label") + (best ? " best" : "") + "\" text-anchor=\"" +
                       places[chosen].anchor + "\"");
  }
  svg += points + labels;

  // The legend: the run styles, and what marks the best three.
  double lx = kLeft;
  const double ly = kHeight - 14;
  for (const RunStyle& style : RunStyles()) {
    svg += "<circle cx=\"" + Fixed(lx + 5, 1) + "\" cy=\"" + Fixed(ly - 4, 1) +
           "\" r=\"5\" fill=\"" + style.colour + "\"/>" +
           Text(lx + 14, ly, style.name, "class=\"legend\"");
    lx += 14 + static_cast<double>(std::string(style.name).size()) * 6.1 + 14;
  }
  svg += "<circle cx=\"" + Fixed(lx + 7, 1) + "\" cy=\"" + Fixed(ly - 4, 1) +
         "\" r=\"7\" class=\"legend-best\"/>" +
         Text(lx + 18, ly, "1-3: best projected speed", "class=\"legend\"");
  return svg + "</svg>";
}

std::string SegmentVelocityChart(const std::vector<ChartHorse>& horses) {
  const std::vector<ChartHorse> drawn = Drawable(horses, true);
  std::string svg =
      Open("Segment velocities", "Each horse's average velocity in the three segments of the race");
  if (drawn.empty()) {
    return svg + Text(kWidth / 2, kHeight / 2, "No horse with figures", "text-anchor=\"middle\"") +
           "</svg>";
  }
  double low = drawn.front().s1, high = low;
  for (const ChartHorse& h : drawn) {
    for (float v : {h.s1, h.s2, h.s3a}) {
      low = std::min<double>(low, v);
      high = std::max<double>(high, v);
    }
  }
  const Axis y = AxisOver(low, high);
  svg += YAxis(y, "Average velocity (yards per second)");
  const double plot_right = kRight - 150;  // room for the labels of the strong lines
  const char* segments[] = {"S1: start to first call", "S2: first to second call",
                            "S3A: second call to finish"};
  double xs[3];
  for (int i = 0; i < 3; ++i) {
    xs[i] = kLeft + 40 + i * (plot_right - kLeft - 80) / 2;
    svg += Line(xs[i], kTop, xs[i], kBottom, "class=\"grid\"");
    svg += Text(xs[i], kBottom + 16, segments[i], "class=\"tick\" text-anchor=\"middle\"");
  }
  svg += Frame();
  static const char* const kStrong[] = {"#1b4f72", "#b9770e", "#7d3c98", "#117864"};
  std::string faint, strong, labels;
  std::vector<Box> taken;
  for (const ChartHorse& h : drawn) {
    const bool top = h.proj_rank >= 1 && h.proj_rank <= 4;
    const double ys[3] = {y.At(h.s1, kBottom, kTop), y.At(h.s2, kBottom, kTop),
                          y.At(h.s3a, kBottom, kTop)};
    std::string points;
    for (int i = 0; i < 3; ++i) points += (i ? " " : "") + Fixed(xs[i], 1) + "," + Fixed(ys[i], 1);
    const std::string colour = top ? kStrong[h.proj_rank - 1] : "#aab2b9";
    std::string trace = "<g class=\"trace" + std::string(top ? " strong" : " faint") +
                        "\" data-post=\"" + std::to_string(h.post) + "\"><polyline points=\"" +
                        points + "\" stroke=\"" + colour + "\"/>";
    if (top) {
      for (int i = 0; i < 3; ++i) {
        trace += "<circle cx=\"" + Fixed(xs[i], 1) + "\" cy=\"" + Fixed(ys[i], 1) +
                 "\" r=\"3.5\" fill=\"" + colour + "\"/>";
      }
    }
    trace += "<title>" +
             Escape(std::to_string(h.post) + " " + h.name + ": S1 " + Fixed(h.s1, 2) + ", S2 " +
                    Fixed(h.s2, 2) + ", S3A " + Fixed(h.s3a, 2)) +
             "</title></g>";
    (top ? strong : faint) += trace;
    if (top) {
      // The label at the line's end, moved down past the labels already there.
      double ly = ys[2] + 4;
      for (bool moved = true; moved;) {
        moved = false;
        for (const Box& b : taken) {
          if (ly - kLabelHeight + 2 < b.y2 && b.y1 < ly + 2) {
            ly = b.y2 + kLabelHeight - 2;
            moved = true;
          }
        }
      }
      const std::string label =
          std::to_string(h.proj_rank) + ". " + std::to_string(h.post) + " " + h.name;
      taken.push_back({xs[2] + 8, ly - kLabelHeight + 2, kRight, ly + 2});
      labels += Text(xs[2] + 10, ly, label, "class=\"label best\" fill=\"" + colour + "\"");
    }
  }
  svg += faint + strong + labels;
  svg += Text(kLeft, kHeight - 14,
              "Strong lines: the first four by projected race speed; faint: the others",
              "class=\"legend\"");
  return svg + "</svg>";
}

}  // namespace pacecard
