// The placing of a chart's labels (see label_placement.h). The places within reach of a point
// are a grid of offsets from it, the same for every point, so they are put in bands of their
// distance (a pixel wide) once for each text size, and every label walks the bands outwards,
// stopping as soon as no place further on can cost less than the best found. A place's
// distance, the test of a leader's crossing and the choice among places of equal cost are
// worked out exactly as a search through every place sorted by its distance from the very point
// would work them out: the bands only say which places need looking at.
#include "writers/label_placement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

namespace writers {

// A place within reach: `dx` from the point to the text's anchor, `dy` from the point to the
// middle of its box; `made` counts the places in the order a search would make them (rows
// from the top, each from the left), which settles ties; `distance` is from a point at the
// origin to the box of a text 0 wide, which for a text of any width at any point differs from
// the exact distance by a rounding only; `band` is the whole number of pixels below it.
struct LabelPlacement::FarSpot {
  double distance;
  int16_t dx, dy;  // whole pixels
  int16_t made, band;
  int8_t anchor;
};

namespace {

// The grid of the places within reach, in pixels.
constexpr double kStepAcross = 8, kStepDown = 7;

// Where a text goes: its anchor point, baseline and box.
struct Spot {
  Box box;
  int anchor;
  double x, baseline;
};

Spot SpotAt(double x, double baseline, double w, double size, int anchor) {
  return {TextBox(x, baseline, w, size, anchor), anchor, x, baseline};
}

// From the baseline of a text of `size` up to the middle of its box.
double Mid(double size) { return (kTextAscent - kTextDescent) * size / 2; }

// The distance from (px, py) to the nearest point of `box`.
double DistanceTo(double px, double py, const Box& box) {
  return std::hypot(px - std::clamp(px, box.x1, box.x2), py - std::clamp(py, box.y1, box.y2));
}

// std::hypot(a, b) < limit, without the square root where the sum of the squares leaves no
// doubt (it is within a few roundings of the square of the hypotenuse).
bool HypotBelow(double a, double b, double limit) {
  if (!(limit > 1e-100 && limit < 1e100)) return std::hypot(a, b) < limit;
  const double squares = a * a + b * b, square = limit * limit;
  if (squares < square * (1 - 1e-9)) return true;
  if (squares > square * (1 + 1e-9)) return false;
  return std::hypot(a, b) < limit;
}

// From the point's edge to the nearest side of the box.
std::pair<Box, bool> Leader(const Marker& p, const Box& box) {
  const double lx = std::clamp(p.x, box.x1, box.x2), ly = std::clamp(p.y, box.y1, box.y2);
  const double d = std::hypot(lx - p.x, ly - p.y);
  if (d <= p.radius + kMarkerStroke) return {{}, false};  // within the stroke: none
  return {{p.x + (lx - p.x) * p.radius / d, p.y + (ly - p.y) * p.radius / d, lx, ly}, true};
}

// Whether a leader crosses a text or another point's marker (one not on the point itself): a
// point of it tried every 2 pixels or less lies in the text's box or in the marker, short of
// its stroke.
bool Crosses(const Box& segment, const Marker& p, const std::vector<Box>& texts,
             const std::vector<Marker>& markers) {
  const double length = std::hypot(segment.x2 - segment.x1, segment.y2 - segment.y1);
  const int steps = static_cast<int>(length / 2) + 1;
  const auto any_point = [&](const auto& in) {
    for (int i = 0; i <= steps; ++i) {
      const double t = static_cast<double>(i) / steps;
      if (in(segment.x1 + (segment.x2 - segment.x1) * t,
             segment.y1 + (segment.y2 - segment.y1) * t)) {
        return true;
      }
    }
    return false;
  };
  // The points tried lie within the segment's bounds but for a rounding, so what is clear of
  // these bounds is not crossed.
  const double slack = 1e-9 * (1 + std::abs(segment.x1) + std::abs(segment.x2) +
                               std::abs(segment.y1) + std::abs(segment.y2));
  const Box bounds{
      std::min(segment.x1, segment.x2) - slack, std::min(segment.y1, segment.y2) - slack,
      std::max(segment.x1, segment.x2) + slack, std::max(segment.y1, segment.y2) + slack};
  for (const Box& b : texts) {
    if (b.Meets(bounds) && any_point([&](double x, double y) {
          return x > b.x1 && x < b.x2 && y > b.y1 && y < b.y2;
        })) {
      return true;
    }
  }
  for (const Marker& m : markers) {
    const double inside = m.radius + kMarkerStroke - 1;
    if (!(inside > 0) || m.x + inside < bounds.x1 || m.x - inside > bounds.x2 ||
        m.y + inside < bounds.y1 || m.y - inside > bounds.y2 ||
        HypotBelow(m.x - p.x, m.y - p.y, 0.01)) {
      continue;
    }
    if (any_point([&](double x, double y) { return HypotBelow(x - m.x, y - m.y, inside); })) {
      return true;
    }
  }
  return false;
}

}  // namespace

Box TextBox(double x, double baseline, double width, double size, int anchor) {
  const double x1 = anchor > 0 ? x : anchor < 0 ? x - width : x - width / 2;
  return {x1 - kTextPad, baseline - kTextAscent * size - kTextPad, x1 + width + kTextPad,
          baseline + kTextDescent * size + kTextPad};
}

std::vector<LabelPlacement::FarSpot> LabelPlacement::FarSpotsByBand(double size) {
  // A place's box stands `dy` from the point to its middle, half its height above and below;
  // across, a text that starts or ends `dx` from the point has its box's near side kTextPad
  // nearer, and a centred one reaches over the point.
  const double half_height = (kTextAscent + kTextDescent) * size / 2 + kTextPad;
  std::vector<FarSpot> made_order;
  made_order.reserve(
      static_cast<size_t>((2 * kLabelReach / kStepDown + 3) * (2 * kLabelReach / kStepAcross + 3)));
  for (double dy = -kLabelReach - kStepDown; dy <= kLabelReach + kStepDown; dy += kStepDown) {
    const double ey = std::max(0.0, std::abs(dy) - half_height);
    for (double dx = -kLabelReach - kStepAcross; dx <= kLabelReach + kStepAcross;
         dx += kStepAcross) {
      const double ex = std::max(0.0, std::abs(dx) - kTextPad);
      const double distance = std::sqrt(ex * ex + ey * ey);
      made_order.push_back({distance, static_cast<int16_t>(dx), static_cast<int16_t>(dy),
                            static_cast<int16_t>(made_order.size()), static_cast<int16_t>(distance),
                            static_cast<int8_t>(dx > 0   ? 1
                                                : dx < 0 ? -1
                                                         : 0)});
    }
  }
  // Counted into their bands, each band's places in the order made: no sort needed.
  int16_t farthest = 0;
  for (const FarSpot& f : made_order) farthest = std::max(farthest, f.band);
  std::vector<size_t> starts(static_cast<size_t>(farthest) + 2, 0);
  for (const FarSpot& f : made_order) ++starts[static_cast<size_t>(f.band) + 1];
  for (size_t band = 1; band < starts.size(); ++band) starts[band] += starts[band - 1];
  std::vector<FarSpot> by_band(made_order.size());
  for (const FarSpot& f : made_order) by_band[starts[static_cast<size_t>(f.band)]++] = f;
  return by_band;
}

// The places within reach for texts of `size`, made once for each size among all the charts
// (and threads) of a run.
const std::vector<LabelPlacement::FarSpot>& LabelPlacement::FarSpotsFor(double size) {
  struct Made {
    std::mutex mutex;
    std::map<double, std::vector<FarSpot>> by_size;
  };
  static Made& made = *new Made;  // never freed: the process may end while threads use it
  std::lock_guard<std::mutex> lock(made.mutex);
  auto [at, is_new] = made.by_size.try_emplace(size);
  if (is_new) at->second = FarSpotsByBand(size);
  return at->second;
}

LabelPlacement::LabelPlacement(const Box& frame, double text_size, std::vector<Marker> markers)
    : frame_(frame),
      text_size_(text_size),
      markers_(std::move(markers)),
      far_spots_(&FarSpotsFor(text_size)) {}

bool LabelPlacement::Free(const Box& box) const {
  if (!box.Within(frame_)) return false;
  // Every text and marker is tested, not up to the first in the way: which one that is cannot
  // be foreseen, and a loop without that branch is quicker than one that stops early.
  bool met = false;
  for (const Box& t : held_) met |= t.Meets(box);
  for (const Marker& m : markers_) met |= Covers(box, m);
  return !met;
}

void LabelPlacement::Hold(const Box& box) { held_.push_back(box); }

// The first free place of the eight beside the point; else, of the free places within reach
// (more than r + 6 from the point, and kLabelReach at most), the one of least cost: its
// distance, and kLeaderCrossing more when its leader crosses something; of equal costs the
// nearer, then the one made first.
std::optional<PlacedLabel> LabelPlacement::PlaceBeside(size_t marker, double width) {
  const Marker& p = markers_[marker];
  const double px = p.x, py = p.y, r = p.radius, size = text_size_, mid = Mid(size);
  const double up = kTextDescent * size + kTextPad, down = kTextAscent * size + kTextPad;
  const Spot beside[] = {SpotAt(px + r + 4, py + mid, width, size, 1),
                         SpotAt(px - r - 4, py + mid, width, size, -1),
                         SpotAt(px, py - r - 2 - up, width, size, 0),
                         SpotAt(px, py + r + 2 + down, width, size, 0),
                         SpotAt(px + r - 2, py - r - up, width, size, 1),
                         SpotAt(px + r - 2, py + r + down, width, size, 1),
                         SpotAt(px - r + 2, py - r - up, width, size, -1),
                         SpotAt(px - r + 2, py + r + down, width, size, -1)};
  for (const Spot& s : beside) {
    if (!Free(s.box)) continue;
    held_.push_back(s.box);
    return PlacedLabel{s.box, s.anchor, s.x, s.baseline, std::nullopt};
  }

  // How far a place's exact distance may be from the one it has in the order.
  const double slack =
      1e-9 * (1 + std::abs(px) + std::abs(py) + width + 2 * size + 2 * kLabelReach);
  // The offsets of the places whose boxes can be inside the frame, a slack wider: the places
  // beyond them (most, for a point near an edge) are passed over before their boxes are made.
  const double wide = slack + 1e-9 * (std::abs(frame_.x1) + std::abs(frame_.x2) +
                                      std::abs(frame_.y1) + std::abs(frame_.y2));
  const double dy_low = frame_.y1 - (py + mid) + kTextAscent * size + kTextPad - wide,
               dy_high = frame_.y2 - (py + mid) - kTextDescent * size - kTextPad + wide;
  double dx_low[3], dx_high[3];  // by anchor + 1: ending, centred, starting at the offset
  for (const int anchor : {-1, 0, 1}) {
    const double left = (anchor > 0 ? 0 : anchor < 0 ? -width : -width / 2) - kTextPad;
    dx_low[anchor + 1] = frame_.x1 - px - left - wide;
    dx_high[anchor + 1] = frame_.x2 - px - (left + width + 2 * kTextPad) + wide;
  }
  std::optional<Spot> best;
  double least = 0, best_distance = 0;
  int best_made = 0;
  for (const FarSpot& f : *far_spots_) {
    // No place further on is nearer than this one's band.
    if (f.band - slack > kLabelReach || (best && f.band - slack > least)) break;
    if (f.dy < dy_low || f.dy > dy_high || f.dx < dx_low[f.anchor + 1] ||
        f.dx > dx_high[f.anchor + 1]) {
      continue;
    }
    if (f.distance + slack <= r + 6 || f.distance - slack > kLabelReach ||
        (best && f.distance - slack > least)) {
      continue;
    }
    const Spot s = SpotAt(px + f.dx, py + f.dy + mid, width, size, f.anchor);
    if (!Free(s.box)) continue;
    const double distance = DistanceTo(px, py, s.box);
    if (!(distance > r + 6 && distance <= kLabelReach) || (best && distance > least)) continue;
    const double cost =
        distance + (Crosses(Leader(p, s.box).first, p, held_, markers_) ? kLeaderCrossing : 0);
    if (!best || cost < least ||
        (cost == least &&
         (distance < best_distance || (distance == best_distance && f.made < best_made)))) {
      best = s;
      least = cost;
      best_distance = distance;
      best_made = f.made;
    }
  }
  if (!best) return std::nullopt;
  held_.push_back(best->box);
  PlacedLabel placed{best->box, best->anchor, best->x, best->baseline, std::nullopt};
  if (const auto [segment, drawn] = Leader(p, best->box); drawn) placed.leader = segment;
  return placed;
}

}  // namespace writers
