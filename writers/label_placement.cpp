// The placing of a chart's labels (see label_placement.h).
#include "writers/label_placement.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace writers {
namespace {

// What a text keeps clear of around a marker: its radius with its stroke.
constexpr double kStroke = 2;

// Where a text goes: its anchor point, baseline and box, and whether it stands off its point.
struct Spot {
  Box box;
  int anchor;
  double x, baseline;
  bool far;
  double distance = 0;  // of a far place from the point
};

Spot SpotAt(double x, double baseline, double w, double size, int anchor, bool far) {
  return {TextBox(x, baseline, w, size, anchor), anchor, x, baseline, far};
}

// The places for a text `w` wide beside a point of radius `r` at (px, py), nearest first: the
// four sides and the corners, then any place within reach, by its distance from the point.
std::vector<Spot> SpotsAround(double px, double py, double r, double w, double size) {
  // From the box's middle to the baseline.
  const double mid = (kTextAscent - kTextDescent) * size / 2;
  const double up = kTextDescent * size + kTextPad, down = kTextAscent * size + kTextPad;
  std::vector<Spot> spots = {SpotAt(px + r + 4, py + mid, w, size, 1, false),
                             SpotAt(px - r - 4, py + mid, w, size, -1, false),
                             SpotAt(px, py - r - 2 - up, w, size, 0, false),
                             SpotAt(px, py + r + 2 + down, w, size, 0, false),
                             SpotAt(px + r - 2, py - r - up, w, size, 1, false),
                             SpotAt(px + r - 2, py + r + down, w, size, 1, false),
                             SpotAt(px - r + 2, py - r - up, w, size, -1, false),
                             SpotAt(px - r + 2, py + r + down, w, size, -1, false)};
  std::vector<Spot> far;
  for (double dy = -kLabelReach - 7; dy <= kLabelReach + 7; dy += 7) {
    for (double dx = -kLabelReach - 8; dx <= kLabelReach + 8; dx += 8) {
      const int anchor = dx > 0 ? 1 : dx < 0 ? -1 : 0;
      Spot s = SpotAt(px + dx, py + dy + mid, w, size, anchor, true);
      const double ex = px - std::clamp(px, s.box.x1, s.box.x2);
      const double ey = py - std::clamp(py, s.box.y1, s.box.y2);
      s.distance = std::hypot(ex, ey);
      if (s.distance > r + 6 && s.distance <= kLabelReach) far.push_back(s);
    }
  }
  std::stable_sort(far.begin(), far.end(),
                   [](const Spot& a, const Spot& b) { return a.distance < b.distance; });
  spots.insert(spots.end(), far.begin(), far.end());
  return spots;
}

// From the point's edge to the nearest side of the box.
std::pair<Box, bool> Leader(const Marker& p, const Box& box) {
  const double lx = std::clamp(p.x, box.x1, box.x2), ly = std::clamp(p.y, box.y1, box.y2);
  const double d = std::hypot(lx - p.x, ly - p.y);
  if (d <= p.radius + 2) return {{}, false};
  return {{p.x + (lx - p.x) * p.radius / d, p.y + (ly - p.y) * p.radius / d, lx, ly}, true};
}

// Whether a leader crosses a text or another point's marker (one not on the point itself).
bool Crosses(const Box& segment, const Marker& p, const std::vector<Box>& texts,
             const std::vector<Marker>& markers) {
  const double length = std::hypot(segment.x2 - segment.x1, segment.y2 - segment.y1);
  const int steps = static_cast<int>(length / 2) + 1;
  for (int i = 0; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    const double x = segment.x1 + (segment.x2 - segment.x1) * t;
    const double y = segment.y1 + (segment.y2 - segment.y1) * t;
    for (const Box& b : texts) {
      if (x > b.x1 && x < b.x2 && y > b.y1 && y < b.y2) return true;
    }
    for (const Marker& m : markers) {
      const bool own = std::hypot(m.x - p.x, m.y - p.y) < 0.01;
      if (!own && std::hypot(x - m.x, y - m.y) < m.radius + kStroke - 1) return true;
    }
  }
  return false;
}

}  // namespace

bool Box::Meets(const Box& o) const {
  return std::min(x2, o.x2) > std::max(x1, o.x1) && std::min(y2, o.y2) > std::max(y1, o.y1);
}

bool Box::Within(const Box& o) const {
  return x1 >= o.x1 && x2 <= o.x2 && y1 >= o.y1 && y2 <= o.y2;
}

Box TextBox(double x, double baseline, double width, double size, int anchor) {
  const double x1 = anchor > 0 ? x : anchor < 0 ? x - width : x - width / 2;
  return {x1 - kTextPad, baseline - kTextAscent * size - kTextPad, x1 + width + kTextPad,
          baseline + kTextDescent * size + kTextPad};
}

bool Covers(const Box& b, const Marker& m) {
  const double r = m.radius + kStroke;
  const double dx = m.x - std::clamp(m.x, b.x1, b.x2), dy = m.y - std::clamp(m.y, b.y1, b.y2);
  return dx * dx + dy * dy < r * r;
}

LabelPlacement::LabelPlacement(const Box& frame, double text_size, std::vector<Marker> markers)
    : frame_(frame), text_size_(text_size), markers_(std::move(markers)) {}

bool LabelPlacement::Free(const Box& box) const {
  if (!box.Within(frame_)) return false;
  for (const Box& t : held_) {
    if (t.Meets(box)) return false;
  }
  for (const Marker& m : markers_) {
    if (Covers(box, m)) return false;
  }
  return true;
}

void LabelPlacement::Hold(const Box& box) { held_.push_back(box); }

// The first free place beside the point, else the free place within reach whose distance, with
// the cost of a leader that crosses something, is least.
std::optional<PlacedLabel> LabelPlacement::PlaceBeside(size_t marker, double width) {
  const Marker& p = markers_[marker];
  std::optional<Spot> best;
  double least = 0;
  for (const Spot& s : SpotsAround(p.x, p.y, p.radius, width, text_size_)) {
    if (best && s.distance >= least) break;
    if (!Free(s.box)) continue;
    if (!s.far) {
      best = s;
      break;
    }
    const double cost =
        s.distance + (Crosses(Leader(p, s.box).first, p, held_, markers_) ? kLeaderCrossing : 0);
    if (!best || cost < least) {
      best = s;
      least = cost;
    }
  }
  if (!best) return std::nullopt;
  PlacedLabel placed{best->box, best->anchor, best->x, best->baseline, std::nullopt};
  const auto [segment, drawn] = Leader(p, best->box);
  if (best->far && drawn) placed.leader = segment;
  held_.push_back(best->box);
  return placed;
}

}  // namespace writers
