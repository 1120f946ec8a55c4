// The charts of a race page (see charts.h). Both are drawn 600 wide in a view box that the page
// scales to its width, as tall as their legends and keys need. Every text is given a box from
// an estimate of its extent on the side of the wide sans-serif fonts, and is placed where its
// box meets no other text's box and no marker: a horse's label beside its point, else farther
// off (within reach) with a leader line (both found by label_placement.h), else its program
// number alone there and its name in the key below the chart, else its name and figures in that
// key.
#include "writers/charts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "writers/html.h"
#include "writers/label_placement.h"

namespace writers {
namespace {

constexpr double kWidth = 600, kHeight = 430;
constexpr double kLeft = 62, kRight = 578, kTop = 16, kBottom = 340;  // the plot area
constexpr double kLabelSize = 11;                                     // labels and legends

// The advance of a character in ems, at least that of the wide sans-serif fonts.
constexpr double Advance(unsigned char c) {
  if (c >= 0x80) return c >= 0xC0 ? 0.9 : 0;  // a UTF-8 character counts once
  if (c == ' ') return 0.33;
  if (c == 'I' || c == 'J' || c == 'i' || c == 'j' || c == 'l' || c == '\'' || c == '|') {
    return 0.36;
  }
  if (c == 'W' || c == 'w') return 1.06;
  if (c == 'M' || c == 'm' || c == '@') return 0.92;
  if (c == '.' || c == ',' || c == ':' || c == ';') return 0.36;
  if (c == '-' || c == '(' || c == ')' || c == '/' || c == 'f' || c == 't' || c == 'r') {
    return 0.46;
  }
  if (c >= 'A' && c <= 'Z') return 0.8;
  if (c == '&' || c == '%') return 0.9;
  return 0.66;  // digits, other lower-case letters and signs
}

// Advance of every byte, looked up rather than worked out for each character of each text.
constexpr std::array<double, 256> kAdvances = [] {
  std::array<double, 256> advances{};
  for (int c = 0; c < 256; ++c) {
    advances[static_cast<size_t>(c)] = Advance(static_cast<unsigned char>(c));
  }
  return advances;
}();

// The estimated width of `text` at `size` pixels; `spaced`, with a space before it.
double TextWidth(std::string_view text, double size, bool bold, bool spaced = false) {
  double ems = spaced ? kAdvances[' '] : 0;
  for (char c : text) ems += kAdvances[static_cast<unsigned char>(c)];
  return ems * size * (bold ? 1.12 : 1.0);
}

// The attribute of a text anchored as TextBox's `anchor` says.
const char* Anchor(int anchor) {
  return anchor > 0 ? "" : anchor < 0 ? " text-anchor=\"end\"" : " text-anchor=\"middle\"";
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

// An element's attributes, given in pieces written one after another.
using Attributes = std::initializer_list<std::string_view>;

Appender& operator<<(Appender& svg, Attributes attributes) {
  for (std::string_view piece : attributes) svg << piece;
  return svg;
}

void AppendLine(Appender& svg, double x1, double y1, double x2, double y2, Attributes attributes) {
  svg << "<line x1=\"";
  svg.Fixed(x1, 1) << "\" y1=\"";
  svg.Fixed(y1, 1) << "\" x2=\"";
  svg.Fixed(x2, 1) << "\" y2=\"";
  svg.Fixed(y2, 1) << "\" " << attributes << "/>";
}

Appender& TextOpen(Appender& svg, double x, double y, Attributes attributes) {
  svg << "<text x=\"";
  svg.Fixed(x, 1) << "\" y=\"";
  return svg.Fixed(y, 1) << "\" " << attributes << '>';
}

void AppendText(Appender& svg, double x, double y, std::string_view text, Attributes attributes) {
  TextOpen(svg, x, y, attributes).Escaped(text) << "</text>";
}

// A text of a number with `decimals` decimals (nothing in it to escape).
void AppendNumberText(Appender& svg, double x, double y, double value, int decimals,
                      Attributes attributes) {
  TextOpen(svg, x, y, attributes).Fixed(value, decimals) << "</text>";
}

void AppendCircle(Appender& svg, double x, double y, double r, Attributes attributes) {
  svg << "<circle cx=\"";
  svg.Fixed(x, 1) << "\" cy=\"";
  svg.Fixed(y, 1) << "\" r=\"";
  svg.Fixed(r, 1) << "\" " << attributes << "/>";
}

// The start of a chart `height` high, up to its drawing.
void AppendOpen(Appender& svg, std::string_view title, std::string_view label, double height) {
  svg << "<svg class=\"chart\" viewBox=\"0 0 ";
  svg.Fixed(kWidth, 0);
  svg << ' ';
  svg.Fixed(height, 0);
  svg << "\" role=\"img\" aria-label=\"";
  svg.Escaped(label);
  svg << "\" xmlns=\"http://www.w3.org/2000/svg\"><title>";
  svg.Escaped(title);
  svg << "</title>";
}

std::string PostAttribute(const ChartHorse& h) {
  return " data-post=\"" + std::to_string(h.post) + "\"";
}

// The grid and the ticks of the y axis, with its label.
void AppendYAxis(Appender& svg, const Axis& axis, const std::string& label) {
  for (double v = axis.low; v <= axis.high + axis.step / 2; v += axis.step) {
    const double y = axis.At(v, kBottom, kTop);
    AppendLine(svg, kLeft, y, kRight, y, {"class=\"grid\""});
    AppendNumberText(svg, kLeft - 6, y + 4, v, Decimals(axis.step),
                     {"class=\"tick\" text-anchor=\"end\""});
  }
  AppendText(svg, 16, (kTop + kBottom) / 2, label,
             {"class=\"axis-label\" text-anchor=\"middle\" transform=\"rotate(-90 16 ",
              Fixed((kTop + kBottom) / 2, 1), ")\""});
}

void AppendFrame(Appender& svg) {
  svg << "<rect x=\"";
  svg.Fixed(kLeft, 1);
  svg << "\" y=\"";
  svg.Fixed(kTop, 1);
  svg << "\" width=\"";
  svg.Fixed(kRight - kLeft, 1);
  svg << "\" height=\"";
  svg.Fixed(kBottom - kTop, 1);
  svg << "\" class=\"frame\"/>";
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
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
std::vector<const ChartHorse*> Drawable(const std::vector<ChartHorse>& horses, bool segments) {
  std::vector<const ChartHorse*> drawn;
  drawn.reserve(horses.size());
  for (const ChartHorse& h : horses) {
    if (Finite(h, segments)) drawn.push_back(&h);
  }
  // In the horses' order where Before ties them, as a stable sort gives, without the buffer a
  // stable sort takes: the pointers are in that order.
  std::sort(drawn.begin(), drawn.end(), [](const ChartHorse* a, const ChartHorse* b) {
    return Before(*a, *b) || (!Before(*b, *a) && a < b);
  });
  return drawn;
}

void AppendNoFigures(Appender& svg, std::string_view title, std::string_view label) {
  AppendOpen(svg, title, label, kHeight);
  AppendText(svg, kWidth / 2, kHeight / 2, "No horse with figures", {"text-anchor=\"middle\""});
  svg << "</svg>";
}

// A horse as the charts name it: its program number (its post when it has none) and its name.
std::string ProgramOf(const ChartHorse& h) {
  return h.program.empty() ? std::to_string(h.post) : h.program;
}
std::string Named(const ChartHorse& h) { return ProgramOf(h) + " " + h.name; }

// Texts set in rows from `x` to the chart's right edge, the first baseline at `y`, each after
// the `lead` pixels that its `swatch` (drawn at the entry's start and baseline) takes; entries
// without a swatch that share a row are one text. `y` ends as the last baseline.
struct Entry {
  std::string text, attributes;
  double lead = 0;
  void (*swatch)(Appender& svg, const Entry&, double x, double y) = nullptr;
  const RunStyle* style = nullptr;
};
void AppendRows(Appender& svg, const std::vector<Entry>& entries, double x, double& y,
                double row_height) {
  std::string run, run_attributes;
  double at = x, run_x = x;
  auto flush = [&] {
    if (!run.empty()) AppendText(svg, run_x, y, run, {"class=\"legend\"", run_attributes});
    run.clear();
  };
  for (const Entry& e : entries) {
    bool joined = e.swatch == nullptr && !run.empty() && e.attributes == run_attributes;
    double gap = at > x && !joined ? 16 : 0;
    double w = joined ? TextWidth(e.text, kLabelSize, false, true)
                      : e.lead + TextWidth(e.text, kLabelSize, false);
    if (at > x && at + gap + w > kWidth - 4) {
      flush();
      at = x;
      y += row_height;
      joined = false;
      gap = 0;
      w = e.lead + TextWidth(e.text, kLabelSize, false);
    }
    if (joined) {
      run += ' ';
      run += e.text;
      at += w;
      continue;
    }
    flush();
    at += gap;
    if (e.swatch != nullptr) e.swatch(svg, e, at, y);
    run_x = at + e.lead;
    run = e.text;
    run_attributes = e.attributes;
    at += w;
    if (e.swatch != nullptr) flush();
  }
  flush();
}

// --- The early pace against sustained pace chart --------------------------------------------

struct Point {
  const ChartHorse* horse;
  double x, y, r;
  bool best, rank_inside;
  Marker marker() const { return {x, y, r}; }
};

const Box kPlot{kLeft + 1, kTop + 1, kRight - 1, kBottom - 1};

// The medians' dashed lines and their labels: median EPA above the frame at its line, median
// SPA beside its line at the first free place along it, if there is one (`spa_labelled`).
void AppendMedians(Appender& svg, double median_x, double median_y, LabelPlacement& placement,
                   bool& spa_labelled) {
  AppendLine(svg, median_x, kTop, median_x, kBottom, {"class=\"median\""});
  AppendLine(svg, kLeft, median_y, kRight, median_y, {"class=\"median\""});
  const double epa_w = TextWidth("median EPA", 10, false);
  const int epa_anchor = median_x + 4 + epa_w > kWidth - 4 ? -1 : 1;
  const double epa_x = median_x + 4 * epa_anchor;
  AppendText(svg, epa_x, kTop - 4, "median EPA", {"class=\"median-label\"", Anchor(epa_anchor)});
  placement.Hold(TextBox(epa_x, kTop - 4, epa_w, 10, epa_anchor));
  const double w = TextWidth("median SPA", 10, false);
  const double above = median_y - 2 - kTextPad - kTextDescent * 10,
               below = median_y + 2 + kTextPad + kTextAscent * 10;
  for (double along = 0; along <= kRight - kLeft - w - 8; along += 24) {
    for (const auto& [x, anchor] : {std::pair{kRight - 4 - along, -1}, {kLeft + 4 + along, 1}}) {
      for (const double baseline : {above, below}) {
        const Box box = TextBox(x, baseline, w, 10, anchor);
        if (!placement.Free(box)) continue;
        placement.Hold(box);
        spa_labelled = true;
        AppendText(svg, x, baseline, "median SPA", {"class=\"median-label\"", Anchor(anchor)});
        return;
      }
    }
  }
  spa_labelled = false;
}

void AppendXAxis(Appender& svg, const Axis& x) {
  for (double v = x.low; v <= x.high + x.step / 2; v += x.step) {
    const double px = x.At(v, kLeft, kRight);
    AppendLine(svg, px, kTop, px, kBottom, {"class=\"grid\""});
    AppendNumberText(svg, px, kBottom + 20, v, Decimals(x.step),
                     {"class=\"tick\" text-anchor=\"middle\""});
  }
  AppendText(svg, (kLeft + kRight) / 2, kBottom + 40, "Average early pace EPA (yards per second)",
             {"class=\"axis-label\" text-anchor=\"middle\""});
}

// The rank's text in a best horse's ring.
Box RankBox(const Point& p) {
  const std::string rank = std::to_string(p.horse->proj_rank);
  return TextBox(p.x, p.y + 3.5, TextWidth(rank, 10, true), 10, 0);
}

// The points, best first; a rank is shown in its ring only where it covers no other marker.
std::vector<Point> PointsOf(const std::vector<const ChartHorse*>& drawn, const Axis& x,
                            const Axis& y) {
  std::vector<Point> points;
  points.reserve(drawn.size());
  for (const ChartHorse* horse : drawn) {
    const ChartHorse& h = *horse;
    const bool best = h.proj_rank >= 1 && h.proj_rank <= 3;
    points.push_back({&h, x.At(h.epa, kLeft, kRight), y.At(h.spa, kBottom, kTop), best ? 9.0 : 6.0,
                      best, false});
  }
  for (Point& p : points) {
    if (!p.best) continue;
    const Box box = RankBox(p);
    p.rank_inside = std::none_of(points.begin(), points.end(), [&](const Point& q) {
      return &q != &p && Covers(box, q.marker());
    });
  }
  return points;
}

// The markers, the best drawn last so that they are on top.
void AppendMarks(Appender& svg, const std::vector<Point>& points) {
  for (auto p = points.rbegin(); p != points.rend(); ++p) {
    const ChartHorse& h = *p->horse;
    const RunStyle& style = RunStyleOf(h.run_style);
    const bool none = style.code[0] == '\0', ringed = none && !p->best;
    svg << "<g class=\"horse";
    if (p->best) svg << " best";
    svg << '"';
    svg << PostAttribute(h);
    svg << '>';
    AppendCircle(svg, p->x, p->y, p->r,
                 {"fill=\"", none ? "#fff" : style.colour, "\"",
                  ringed ? " class=\"ring\" style=\"stroke:" : "", ringed ? style.colour : "",
                  ringed ? "\"" : ""});
    if (p->rank_inside) {
      AppendText(svg, p->x, p->y + 3.5, std::to_string(h.proj_rank),
                 {none ? "class=\"rank on-white\"" : "class=\"rank\" style=\"fill:",
                  none ? "" : style.ink, none ? "" : "\""});
    }
    svg << "<title>";
    svg.Escaped(Named(h));
    svg << ": EPA ";
    svg.Fixed(h.epa, 2);
    svg << ", SPA ";
    svg.Fixed(h.spa, 2);
    svg << "</title></g>";
  }
}

struct Labels {
  std::string leaders, texts;
  std::vector<Entry> key;  // the horses named below the chart
};

// The labels, the best placed first: each where the placement finds room for its program number
// and name; else its program number alone, the name in the key; else the name and the figures
// in the key. A best horse whose rank is not in its ring has it before its name.
Labels PlaceLabels(const std::vector<Point>& points, LabelPlacement& placement) {
  Labels out;
  Appender leaders(out.leaders), texts(out.texts);
  for (size_t index = 0; index < points.size(); ++index) {
    const Point& p = points[index];
    const ChartHorse& h = *p.horse;
    const std::string named =
        (p.best && !p.rank_inside ? std::to_string(h.proj_rank) + ". " : "") + Named(h);
    std::string shown = named;
    std::optional<PlacedLabel> spot =
        placement.PlaceBeside(index, TextWidth(named, kLabelSize, p.best));
    if (!spot) {
      shown = ProgramOf(h);
      spot = placement.PlaceBeside(index, TextWidth(shown, kLabelSize, p.best));
      out.key.push_back(
          {spot ? named : named + " (EPA " + Fixed(h.epa, 2) + ", SPA " + Fixed(h.spa, 2) + ")",
           PostAttribute(h)});
    }
    if (!spot) continue;
    AppendText(
        texts, spot->x, spot->baseline, shown,
        {"class=\"label", p.best ? " best" : "", "\"", PostAttribute(h), Anchor(spot->anchor)});
    if (const std::optional<Box>& leader = spot->leader) {
      AppendLine(leaders, leader->x1, leader->y1, leader->x2, leader->y2, {"class=\"leader\""});
    }
  }
  leaders.Flush();
  texts.Flush();
  return out;
}

void AppendStyleSwatch(Appender& svg, const Entry& e, double x, double y) {
  const bool none = e.style->code[0] == '\0';
  AppendCircle(svg, x + 5, y - 4, 5,
               {"fill=\"", none ? "#fff" : e.style->colour, "\"", none ? " stroke=\"" : "",
                none ? e.style->colour : "", none ? "\" stroke-width=\"1.5\"" : ""});
}

void AppendBestSwatch(Appender& svg, const Entry&, double x, double y) {
  AppendCircle(svg, x + 7, y - 4, 8, {"class=\"legend-best\""});
  AppendText(svg, x + 7, y - 0.5, "1", {"class=\"rank on-white\""});
}

// The baseline of the first chart's legend.
constexpr double kLegendTop = kBottom + 58;

// Rows of a legend made once, and their last baseline.
struct MadeRows {
  std::string svg;
  double y;
};

// The run styles and what marks the best three (and the median SPA's line when it has no
// label), from the baseline kLegendTop on: the same in every chart, so made once for each case.
const MadeRows& StylesAndMarks(bool spa_labelled) {
  static const std::array<MadeRows, 2> kMade = [] {
    std::array<MadeRows, 2> made;
    for (const bool labelled : {false, true}) {
      MadeRows& m = made[labelled ? 1 : 0];
      m.y = kLegendTop;
      Appender legend(m.svg);
      std::vector<Entry> styles;
      for (const RunStyle& style : RunStyles()) {
        styles.push_back({style.name, "", 14, AppendStyleSwatch, &style});
      }
      AppendRows(legend, styles, kLeft, m.y, 18);
      m.y += 20;
      std::vector<Entry> marks = {
          {"ringed and numbered 1 to 3: the three best by projected race speed", "", 22,
           AppendBestSwatch}};
      if (!labelled) marks.push_back({"dashed line across: median SPA", ""});
      AppendRows(legend, marks, kLeft, m.y, 22);
    }
    return made;
  }();
  return kMade[spa_labelled ? 1 : 0];
}

// The legend below the chart: StylesAndMarks, then the key. Returns the last baseline.
double AppendLegend(Appender& svg, bool spa_labelled, const std::vector<Entry>& key) {
  const MadeRows& fixed = StylesAndMarks(spa_labelled);
  svg << fixed.svg;
  double y = fixed.y;
  if (key.empty()) return y;
  y += 20;
  std::vector<Entry> entries = {{"Key:", ""}};
  entries.insert(entries.end(), key.begin(), key.end());
  AppendRows(svg, entries, kLeft, y, 18);
  return y;
}

// --- The segment velocities chart -----------------------------------------------------------

// A strong line: one of the first four by projected speed.
struct Strong {
  const ChartHorse* horse;
  std::string label;
  const char *colour, *dash;
  double end_y, label_y;
};

std::vector<Strong> StrongOf(const std::vector<const ChartHorse*>& drawn, const Axis& y) {
  static const char* const kColours[] = {"#1a3a8f", "#c2410c", "#0f8a7a", "#8e2c8a"};
  static const char* const kDashes[] = {"", "", "7 3", "2 2.5"};
  std::vector<Strong> strong;
  for (const ChartHorse* horse : drawn) {
    const ChartHorse& h = *horse;
    if (h.proj_rank < 1 || h.proj_rank > 4) continue;
    const int i = h.proj_rank - 1;
    strong.push_back({&h, std::to_string(h.proj_rank) + ". " + Named(h), kColours[i], kDashes[i],
                      y.At(h.s3a, kBottom, kTop), 0});
  }
  return strong;
}

// A horse's line across the three segments at `xs`, its points marked when it is strong.
void AppendTrace(Appender& svg, const ChartHorse& h, const double (&xs)[3], const Axis& y,
                 std::string_view colour, std::string_view dash, bool strong) {
  const double ys[3] = {y.At(h.s1, kBottom, kTop), y.At(h.s2, kBottom, kTop),
                        y.At(h.s3a, kBottom, kTop)};
  svg << (strong ? "<g class=\"trace strong\"" : "<g class=\"trace faint\"");
  svg << PostAttribute(h);
  svg << "><polyline points=\"";
  for (int i = 0; i < 3; ++i) {
    if (i > 0) svg << ' ';
    svg.Fixed(xs[i], 1);
    svg << ',';
    svg.Fixed(ys[i], 1);
  }
  svg << "\" stroke=\"";
  svg << colour;
  svg << '"';
  if (!dash.empty()) {
    svg << " stroke-dasharray=\"";
    svg << dash;
    svg << '"';
  }
  svg << "/>";
  if (strong) {
    for (int i = 0; i < 3; ++i) AppendCircle(svg, xs[i], ys[i], 3.5, {"fill=\"", colour, "\""});
  }
  svg << "<title>";
  svg.Escaped(Named(h));
  svg << ": S1 ";
  svg.Fixed(h.s1, 2);
  svg << ", S2 ";
  svg.Fixed(h.s2, 2);
  svg << ", S3A ";
  svg.Fixed(h.s3a, 2);
  svg << "</title></g>";
}

// The strong lines' labels beyond their ends at `x`, in the order of the ends, each a text's
// height below the one above, and moved up together when the lowest would leave the frame.
void AppendStrongLabels(Appender& svg, std::vector<Strong> strong, double x) {
  std::stable_sort(strong.begin(), strong.end(),
                   [](const Strong& a, const Strong& b) { return a.end_y < b.end_y; });
  const double line_height = (kTextAscent + kTextDescent) * kLabelSize + 2 * kTextPad + 1;
  const double highest = kTop + 1 + kTextPad + kTextAscent * kLabelSize,
               lowest = kBottom - 1 - kTextPad - kTextDescent * kLabelSize;
  for (size_t i = 0; i < strong.size(); ++i) {
    strong[i].label_y = std::max(strong[i].end_y + 4, highest);
    if (i > 0) strong[i].label_y = std::max(strong[i].label_y, strong[i - 1].label_y + line_height);
  }
  for (size_t i = strong.size(); i-- > 0;) {
    const double limit = i + 1 < strong.size() ? strong[i + 1].label_y - line_height : lowest;
    strong[i].label_y = std::min(strong[i].label_y, limit);
  }
  for (const Strong& s : strong) {
    const double mid = s.label_y - 4;
    if (std::abs(mid - s.end_y) > 2) {
      AppendLine(svg, x + 4, s.end_y, x + 9, mid,
                 {"class=\"leader\" style=\"stroke:", s.colour, "\""});
    }
    AppendText(svg, x + 10, s.label_y, s.label,
               {"class=\"label best\" style=\"fill:", s.colour, "\"", PostAttribute(*s.horse)});
  }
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

// The drawing is written in the order it is drawn, the axes first; but the chart's height
// follows from its legend and key, known once the labels are placed, so what comes after the
// axes is made first and the rest written straight into `out` after the chart's start.
void AppendEarlyAgainstSustainedChart(std::string& out, const std::vector<ChartHorse>& horses) {
  const std::vector<const ChartHorse*> drawn = Drawable(horses, false);
  constexpr std::string_view title = "Early pace against sustained pace",
                             label =
                                 "Each horse's average early pace against its average sustained "
                                 "pace";
  if (drawn.empty()) {
    Appender svg(out);
    AppendNoFigures(svg, title, label);
    return;
  }
  std::vector<double> epas, spas;
  for (const ChartHorse* h : drawn) {
    epas.push_back(h->epa);
    spas.push_back(h->spa);
  }
  const Axis x = AxisOver(*std::min_element(epas.begin(), epas.end()),
                          *std::max_element(epas.begin(), epas.end()));
  const Axis y = AxisOver(*std::min_element(spas.begin(), spas.end()),
                          *std::max_element(spas.begin(), spas.end()));
  const std::vector<Point> points = PointsOf(drawn, x, y);
  std::vector<Marker> markers;
  markers.reserve(points.size());
  for (const Point& p : points) markers.push_back(p.marker());
  LabelPlacement placement(kPlot, kLabelSize, std::move(markers));
  bool spa_labelled = false;
  std::string medians;
  {
    Appender svg(medians);
    AppendMedians(svg, x.At(Median(epas), kLeft, kRight), y.At(Median(spas), kBottom, kTop),
                  placement, spa_labelled);
  }
  const Labels labels = PlaceLabels(points, placement);
  std::string legend;
  double bottom = 0;
  {
    Appender svg(legend);
    bottom = AppendLegend(svg, spa_labelled, labels.key);
  }
  out.reserve(out.size() + 4096 + 768 * drawn.size() + legend.size());  // about its size
  Appender svg(out);
  AppendOpen(svg, title, label, std::max(kHeight, bottom + 12));
  AppendYAxis(svg, y, "Average sustained pace SPA (yards per second)");
  AppendXAxis(svg, x);
  AppendFrame(svg);
  svg << medians << labels.leaders;
  AppendMarks(svg, points);
  svg << labels.texts << legend << "</svg>";
}

void AppendSegmentVelocityChart(std::string& out, const std::vector<ChartHorse>& horses) {
  const std::vector<const ChartHorse*> drawn = Drawable(horses, true);
  constexpr std::string_view title = "Segment velocities",
                             label =
                                 "Each horse's average velocity in the three segments of the race";
  if (drawn.empty()) {
    Appender svg(out);
    AppendNoFigures(svg, title, label);
    return;
  }
  double low = drawn.front()->s1, high = low;
  for (const ChartHorse* h : drawn) {
    for (float v : {h->s1, h->s2, h->s3a}) {
      low = std::min<double>(low, v);
      high = std::max<double>(high, v);
    }
  }
  const Axis y = AxisOver(low, high);
  std::vector<Strong> strong = StrongOf(drawn, y);
  double widest = 0;
  for (const Strong& s : strong) widest = std::max(widest, TextWidth(s.label, kLabelSize, true));
  // The lines end where their labels fit, inside the frame if they can, else inside the chart.
  const double x_end = kRight - 16 - widest >= kLeft + 300
                           ? kRight - 16 - widest
                           : std::max(kLeft + 200, std::min(kLeft + 300, kWidth - 12 - widest));
  const double xs[3] = {kLeft + 50, (kLeft + 50 + x_end) / 2, x_end};
  // The legend below the chart, the same in every one: made once.
  static const MadeRows kLegend = [] {
    MadeRows legend{"", kBottom + 42};
    Appender svg(legend.svg);
    AppendRows(svg,
               {{"S1: start to first call,", ""},
                {"S2: first to second call,", ""},
                {"S3A: second call to finish", ""}},
               kLeft, legend.y, 18);
    legend.y += 18;
    AppendRows(svg,
               {{"Strong lines: the first four by projected race speed,", ""},
                {"labelled with their rank", ""}},
               kLeft, legend.y, 18);
    legend.y += 18;
    AppendText(svg, kLeft, legend.y, "Faint grey lines: the other horses", {"class=\"legend\""});
    svg.Flush();
    return legend;
  }();
  const std::string& legend = kLegend.svg;
  const double bottom = kLegend.y;
  out.reserve(out.size() + 4096 + 512 * drawn.size() + legend.size());  // about its size
  Appender svg(out);
  AppendOpen(svg, title, label, std::max(kHeight, bottom + 12));
  AppendYAxis(svg, y, "Average velocity (yards per second)");
  const char* ticks[] = {"S1", "S2", "S3A"};
  for (int i = 0; i < 3; ++i) {
    AppendLine(svg, xs[i], kTop, xs[i], kBottom, {"class=\"grid\""});
    AppendText(svg, xs[i], kBottom + 20, ticks[i], {"class=\"tick\" text-anchor=\"middle\""});
  }
  AppendFrame(svg);
  for (auto h = drawn.rbegin(); h != drawn.rend(); ++h) {
    if ((*h)->proj_rank < 1 || (*h)->proj_rank > 4) {
      AppendTrace(svg, **h, xs, y, "#aab2b9", "", false);
    }
  }
  for (auto s = strong.rbegin(); s != strong.rend(); ++s) {
    AppendTrace(svg, *s->horse, xs, y, s->colour, s->dash, true);
  }
  AppendStrongLabels(svg, std::move(strong), xs[2]);
  svg << legend << "</svg>";
}

std::string EarlyAgainstSustainedChart(const std::vector<ChartHorse>& horses) {
  std::string svg;
  AppendEarlyAgainstSustainedChart(svg, horses);
  return svg;
}

std::string SegmentVelocityChart(const std::vector<ChartHorse>& horses) {
  std::string svg;
  AppendSegmentVelocityChart(svg, horses);
  return svg;
}

}  // namespace writers
