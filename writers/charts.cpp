// The charts of a race page (see charts.h). Both are drawn in a 600 x 430 view box that the page
// scales to its width. Labels are placed where the estimated extent of their text overlaps no
// other label, point or mark; the estimate is on the side of the wide sans-serif fonts.
#include "writers/charts.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "writers/html.h"

namespace writers {
namespace {

constexpr double kWidth = 600, kHeight = 430;
constexpr double kLeft = 62, kRight = 578, kTop = 16, kBottom = 340;  // the plot area
constexpr double kLabelSize = 11;                                     // labels and legends

// The advance of a character in ems, near the widest common sans-serif fonts.
double Advance(unsigned char c) {
  if (c >= 0x80) return c >= 0xC0 ? 0.72 : 0;  // a UTF-8 character counts once
  if (c == ' ') return 0.32;
  if (c == 'I' || c == 'J' || c == 'i' || c == 'j' || c == 'l' || c == '\'' || c == '|') {
    return 0.30;
  }
  if (c == 'M' || c == 'W' || c == 'm' || c == 'w' || c == '@') return 1.0;
  if (c == '.' || c == ',' || c == ':' || c == ';') return 0.34;
  if (c == '-' || c == '(' || c == ')' || c == '/' || c == 'f' || c == 't' || c == 'r') {
    return 0.42;
  }
  if (c >= 'A' && c <= 'Z') return 0.74;
  if (c == '&' || c == '%') return 0.86;
  return 0.64;  // digits, other lower-case letters and signs
}

// The estimated width of `text` at `size` pixels.
double TextWidth(std::string_view text, double size, bool bold) {
  double ems = 0;
  for (char c : text) ems += Advance(static_cast<unsigned char>(c));
  return ems * size * (bold ? 1.1 : 1.0);
}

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

std::string Circle(double x, double y, double r, const std::string& attributes) {
  return "<circle cx=\"" + Fixed(x, 1) + "\" cy=\"" + Fixed(y, 1) + "\" r=\"" + Fixed(r, 1) +
         "\" " + attributes + "/>";
}

std::string Open(const std::string& title, const std::string& label) {
  return "<svg class=\"chart\" viewBox=\"0 0 " + Fixed(kWidth, 0) + " " + Fixed(kHeight, 0) +
         "\" role=\"img\" aria-label=\"" + Escape(label) +
         "\" xmlns=\"http://www.w3.org/2000/svg\"><title>" + Escape(title) + "</title>";
}

// The grid and the ticks of the y axis, with its label.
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
  double Overlap(const Box& other) const {
    const double w = std::min(x2, other.x2) - std::max(x1, other.x1);
    const double h = std::min(y2, other.y2) - std::max(y1, other.y1);
    return w > 0 && h > 0 ? w * h : 0;
  }
};

// The box of a text of width `w` whose baseline starts at (x, y).
Box TextBox(double x, double y, double w) {
  return {x - 1, y - 0.8 * kLabelSize - 1, x + w + 1, y + 0.22 * kLabelSize + 1};
}

bool Finite(const ChartHorse& h, bool segments) {
  return segments ? std::isfinite(h.s1) && std::isfinite(h.s2) && std::isfinite(h.s3a)
                  : std::isfinite(h.epa) && std::isfinite(h.spa);
}

bool Before(const ChartHorse& a, const ChartHorse& b) {
  const int ra = a.proj_rank > 0 ? a.proj_rank : 1 << 20,
            rb = b.proj_rank > 0 ? b.proj_rank : 1 << 20;
  return ra != rb ? ra < rb : a.post < b.post;
}

// The horses that can be drawn, best projected speed first.
std::vector<ChartHorse> Drawable(const std::vector<ChartHorse>& horses, bool segments) {
  std::vector<ChartHorse> drawn;
  for (const ChartHorse& h : horses) {
    if (Finite(h, segments)) drawn.push_back(h);
  }
  std::stable_sort(drawn.begin(), drawn.end(), Before);
  return drawn;
}

std::string NoFigures(std::string svg) {
  return svg + Text(kWidth / 2, kHeight / 2, "No horse with figures", "text-anchor=\"middle\"") +
         "</svg>";
}

// Where a label goes beside its point: the first place in order of preference that overlaps
// nothing taken, else the one that overlaps least; far places get a leader line. The text is
// anchored on the side of its box next to the point (`side` 1: it starts there, -1: it ends
// there, 0: centred), as the estimate of its width errs on the wide side.
struct Placed {
  Box box;
  int side;
  bool far;
};
Placed PlaceLabel(double px, double py, double r, double w, const std::vector<Box>& taken) {
  struct Offset {
    double dx, dy;  // of the text's box centre from the point
    int side;
    bool far;
  };
  const double h = 0.8 * kLabelSize + 0.22 * kLabelSize;
  const double near_x = r + 4 + w / 2, near_y = r + 2 + h / 2;
  std::vector<Offset> offsets = {{near_x, 0, 1, false},
                                 {-near_x, 0, -1, false},
                                 {0, -near_y, 0, false},
                                 {0, near_y, 0, false},
                                 {near_x - 4, -near_y + 2, 1, false},
                                 {near_x - 4, near_y - 2, 1, false},
                                 {-near_x + 4, -near_y + 2, -1, false},
                                 {-near_x + 4, near_y - 2, -1, false}};
  for (double step : {1.0, 2.0, 3.0, 4.0}) {
    const double far_x = near_x + 10 * step, far_y = near_y + h * step;
    for (const Offset& o :
         {Offset{far_x, -h * step, 1, true}, Offset{far_x, h * step, 1, true},
          Offset{-far_x, -h * step, -1, true}, Offset{-far_x, h * step, -1, true},
          Offset{0, -far_y, 0, true}, Offset{0, far_y, 0, true}, Offset{w / 2 + 2, -far_y, 1, true},
          Offset{w / 2 + 2, far_y, 1, true}, Offset{-w / 2 - 2, -far_y, -1, true},
          Offset{-w / 2 - 2, far_y, -1, true}}) {
      offsets.push_back(o);
    }
  }
  Placed best{{}, 1, false};
  double least = -1;
  for (const Offset& o : offsets) {
    const double cx = px + o.dx, cy = py + o.dy;
    const Box box{cx - w / 2 - 1, cy - h / 2 - 1, cx + w / 2 + 1, cy + h / 2 + 1};
    if (box.x1 < kLeft + 1 || box.x2 > kRight - 1 || box.y1 < kTop + 1 || box.y2 > kBottom - 1) {
      continue;
    }
    double overlap = 0;
    for (const Box& other : taken) overlap += box.Overlap(other);
    if (overlap == 0) return {box, o.side, o.far};
    // Among places that all overlap something, a far one must overlap less by its distance.
    const double cost = overlap + (o.far ? 4 * std::hypot(o.dx, o.dy) : 0);
    if (least < 0 || cost < least) {
      least = cost;
      best = {box, o.side, o.far};
    }
  }
  if (least < 0) best = {TextBox(px + r + 4, py + 4, w), 1, false};  // no room in the frame
  return best;
}

}  // namespace

const std::vector<RunStyle>& RunStyles() {
  static const std::vector<RunStyle> styles = {
      {"E", "E: early", "#d55e00", "#fff"},    {"E/P", "E/P: early presser", "#e69f00", "#1c2833"},
      {"P", "P: presser", "#0072b2", "#fff"},  {"S", "S: sustained", "#009e73", "#fff"},
      {"", "no run style", "#7f8c8d", "#fff"},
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
  if (drawn.empty()) return NoFigures(svg);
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

  // The medians, their labels inside the frame at the top and at the right.
  std::vector<Box> taken;
  const double median_x = x.At(Median(epas), kLeft, kRight);
  const double median_y = y.At(Median(spas), kBottom, kTop);
  svg += Line(median_x, kTop, median_x, kBottom, "class=\"median\"");
  svg += Line(kLeft, median_y, kRight, median_y, "class=\"median\"");
  const double epa_label_w = TextWidth("median EPA", 10, false);
  const bool epa_label_left = median_x + 4 + epa_label_w > kRight - 2;
  const double epa_label_x = epa_label_left ? median_x - 4 - epa_label_w : median_x + 4;
  svg += Text(epa_label_x, kTop + 12, "median EPA", "class=\"median-label\"");
  taken.push_back({epa_label_x - 1, kTop, epa_label_x + epa_label_w + 1, kTop + 15});
  const double spa_label_w = TextWidth("median SPA", 10, false);
  const bool spa_label_below = median_y - 5 - 10 < kTop;
  const double spa_label_y = spa_label_below ? median_y + 13 : median_y - 5;
  svg += Text(kRight - 4, spa_label_y, "median SPA", "class=\"median-label\" text-anchor=\"end\"");
  taken.push_back({kRight - 5 - spa_label_w, spa_label_y - 10, kRight, spa_label_y + 3});

  // The points, the best drawn last so that they are on top; their boxes are taken first.
  struct Point {
    const ChartHorse* horse;
    double x, y, r;
    bool best;
  };
  std::vector<Point> points;
  for (const ChartHorse& h : drawn) {
    const bool best = h.proj_rank >= 1 && h.proj_rank <= 3;
    const Point p{&h, x.At(h.epa, kLeft, kRight), y.At(h.spa, kBottom, kTop), best ? 9.0 : 6.0,
                  best};
    points.push_back(p);
    taken.push_back({p.x - p.r - 2, p.y - p.r - 2, p.x + p.r + 2, p.y + p.r + 2});
  }
  std::string marks, leaders, labels;
  for (auto p = points.rbegin(); p != points.rend(); ++p) {
    const ChartHorse& h = *p->horse;
    const RunStyle& style = RunStyleOf(h.run_style);
    const bool none = style.code[0] == '\0';
    const std::string fill = none ? "#fff" : style.colour;
    marks += "<g class=\"horse" + std::string(p->best ? " best" : "") + "\" data-post=\"" +
             std::to_string(h.post) + "\">" +
             Circle(p->x, p->y, p->r,
                    "fill=\"" + fill + "\"" +
                        (none && !p->best
                             ? " class=\"ring\" style=\"stroke:" + std::string(style.colour) + "\""
                             : "")) +
             (p->best ? Text(p->x, p->y + 3.5, std::to_string(h.proj_rank),
                             none ? std::string("class=\"rank on-white\"")
                                  : "class=\"rank\" style=\"fill:" + std::string(style.ink) + "\"")
                      : "") +
             "<title>" +
             Escape(std::to_string(h.post) + " " + h.name + ": EPA " + Fixed(h.epa, 2) + ", SPA " +
                    Fixed(h.spa, 2)) +
             "</title></g>";
  }
  // The labels, the best placed first.
  for (const Point& p : points) {
    const ChartHorse& h = *p.horse;
    const std::string label = std::to_string(h.post) + " " + h.name;
    const double w = TextWidth(label, kLabelSize, p.best);
    const Placed placed = PlaceLabel(p.x, p.y, p.r, w, taken);
    taken.push_back(placed.box);
    const double baseline = placed.box.y2 - 1 - 0.22 * kLabelSize;
    const double text_x = placed.side > 0   ? placed.box.x1 + 1
                          : placed.side < 0 ? placed.box.x2 - 1
                                            : (placed.box.x1 + placed.box.x2) / 2;
    const char* anchor = placed.side > 0   ? ""
                         : placed.side < 0 ? " text-anchor=\"end\""
                                           : " text-anchor=\"middle\"";
    labels += Text(text_x, baseline, label,
                   std::string("class=\"label") + (p.best ? " best" : "") + "\"" + anchor);
    if (placed.far) {
      // From the point's edge towards the nearest side of the label.
      const double lx = std::clamp(p.x, placed.box.x1, placed.box.x2);
      const double ly = std::clamp(p.y, placed.box.y1, placed.box.y2);
      const double d = std::hypot(lx - p.x, ly - p.y);
      if (d > p.r + 2) {
        leaders += Line(p.x + (lx - p.x) * p.r / d, p.y + (ly - p.y) * p.r / d, lx, ly,
                        "class=\"leader\"");
      }
    }
  }
  svg += leaders + marks + labels;

  // The legend: the run styles on one row, what marks the best three on the next.
  double lx = kLeft;
  const double ly = kBottom + 58;
  for (const RunStyle& style : RunStyles()) {
    const bool none = style.code[0] == '\0';
    svg += Circle(lx + 5, ly - 4, 5,
                  "fill=\"" + std::string(none ? "#fff" : style.colour) + "\"" +
                      (none ? " stroke=\"" + std::string(style.colour) + "\" stroke-width=\"1.5\""
                            : "")) +
           Text(lx + 14, ly, style.name, "class=\"legend\"");
    lx += 14 + TextWidth(style.name, kLabelSize, false) + 16;
  }
  svg += Circle(kLeft + 7, ly + 16, 8, "class=\"legend-best\"") +
         Text(kLeft + 7, ly + 19.5, "1", "class=\"rank on-white\"") +
         Text(kLeft + 22, ly + 20,
              "ringed and numbered 1 to 3: the three best by projected race speed",
              "class=\"legend\"");
  return svg + "</svg>";
}

std::string SegmentVelocityChart(const std::vector<ChartHorse>& horses) {
  const std::vector<ChartHorse> drawn = Drawable(horses, true);
  std::string svg =
      Open("Segment velocities", "Each horse's average velocity in the three segments of the race");
  if (drawn.empty()) return NoFigures(svg);
  double low = drawn.front().s1, high = low;
  for (const ChartHorse& h : drawn) {
    for (float v : {h.s1, h.s2, h.s3a}) {
      low = std::min<double>(low, v);
      high = std::max<double>(high, v);
    }
  }
  const Axis y = AxisOver(low, high);
  svg += YAxis(y, "Average velocity (yards per second)");

  // The labels of the strong lines, at their ends: as much room as the longest needs.
  struct Strong {
    const ChartHorse* horse;
    std::string label, colour, dash;
    double end_y, label_y;
  };
  static const char* const kColours[] = {"#1a3a8f", "#c2410c", "#0f8a7a", "#8e2c8a"};
  static const char* const kDashes[] = {"", "", "7 3", "2 2.5"};
  std::vector<Strong> strong;
  double widest = 0;
  for (const ChartHorse& h : drawn) {
    if (h.proj_rank < 1 || h.proj_rank > 4) continue;
    const int i = h.proj_rank - 1;
    Strong s{
        &h,          std::to_string(h.proj_rank) + ". " + std::to_string(h.post) + " " + h.name,
        kColours[i], kDashes[i],
        0,           0};
    widest = std::max(widest, TextWidth(s.label, kLabelSize, true));
    strong.push_back(s);
  }
  const double x_end = std::max(kLeft + 300, kRight - 16 - widest);
  const double xs[3] = {kLeft + 50, (kLeft + 50 + x_end) / 2, x_end};
  const char* segments[] = {"S1: start to first call", "S2: first to second call",
                            "S3A: second call to finish"};
  for (int i = 0; i < 3; ++i) {
    svg += Line(xs[i], kTop, xs[i], kBottom, "class=\"grid\"");
    svg += Text(xs[i], kBottom + 16, segments[i], "class=\"tick\" text-anchor=\"middle\"");
  }
  svg += Frame();

  auto trace = [&](const ChartHorse& h, const std::string& colour, const std::string& dash,
                   bool top) {
    const double ys[3] = {y.At(h.s1, kBottom, kTop), y.At(h.s2, kBottom, kTop),
                          y.At(h.s3a, kBottom, kTop)};
    std::string points;
    for (int i = 0; i < 3; ++i) points += (i ? " " : "") + Fixed(xs[i], 1) + "," + Fixed(ys[i], 1);
    std::string g = "<g class=\"trace" + std::string(top ? " strong" : " faint") +
                    "\" data-post=\"" + std::to_string(h.post) + "\"><polyline points=\"" + points +
                    "\" stroke=\"" + colour + "\"" +
                    (dash.empty() ? "" : " stroke-dasharray=\"" + dash + "\"") + "/>";
    if (top) {
      for (int i = 0; i < 3; ++i) g += Circle(xs[i], ys[i], 3.5, "fill=\"" + colour + "\"");
    }
    return g + "<title>" +
           Escape(std::to_string(h.post) + " " + h.name + ": S1 " + Fixed(h.s1, 2) + ", S2 " +
                  Fixed(h.s2, 2) + ", S3A " + Fixed(h.s3a, 2)) +
           "</title></g>";
  };
  std::string faint, lines;
  for (auto h = drawn.rbegin(); h != drawn.rend(); ++h) {
    if (h->proj_rank < 1 || h->proj_rank > 4) faint += trace(*h, "#aab2b9", "", false);
  }
  for (auto s = strong.rbegin(); s != strong.rend(); ++s) {
    lines += trace(*s->horse, s->colour, s->dash, true);
  }

  // The labels in the order of the lines' ends, each at least a line below the one above, and
  // moved up together when the lowest would fall out of the frame.
  for (Strong& s : strong) s.end_y = y.At(s.horse->s3a, kBottom, kTop);
  std::stable_sort(strong.begin(), strong.end(),
                   [](const Strong& a, const Strong& b) { return a.end_y < b.end_y; });
  const double line_height = kLabelSize + 2;
  for (size_t i = 0; i < strong.size(); ++i) {
    strong[i].label_y = strong[i].end_y + 4;
    if (i > 0) strong[i].label_y = std::max(strong[i].label_y, strong[i - 1].label_y + line_height);
  }
  for (size_t i = strong.size(); i-- > 0;) {
    const double limit = i + 1 < strong.size() ? strong[i + 1].label_y - line_height : kBottom - 3;
    strong[i].label_y = std::min(strong[i].label_y, limit);
  }
  std::string labels;
  for (const Strong& s : strong) {
    const double text_y = s.label_y, mid = text_y - 4;
    if (std::abs(mid - s.end_y) > 2) {
      labels += Line(xs[2] + 4, s.end_y, xs[2] + 9, mid,
                     "class=\"leader\" style=\"stroke:" + s.colour + "\"");
    }
    labels +=
        Text(xs[2] + 10, text_y, s.label, "class=\"label best\" style=\"fill:" + s.colour + "\"");
  }
  svg += faint + lines + labels;
  svg += Text(kLeft, kBottom + 58,
              "Strong lines: the first four by projected race speed, labelled with their rank",
              "class=\"legend\"");
  svg += Text(kLeft, kBottom + 78, "Faint grey lines: the other horses", "class=\"legend\"");
  return svg + "</svg>";
}

}  // namespace writers
