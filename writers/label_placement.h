// Where a chart's labels go: each beside its point's marker so that its box meets no other text's
// box and no marker and stays inside the frame. A label goes on one of the eight places around
// its point when one is free (to the right, to the left, above, below, then the four corners),
// else at the free place within reach (kLabelReach pixels from the point to the box) that is
// nearest once a leader line that crosses a text or another marker is charged kLeaderCrossing
// pixels, with that leader; else nowhere. A caller may rely on: every label placed is inside the
// frame, meets no box held before it (the caller's own and the labels placed) and covers no
// marker (its own included); the same inputs give the same places, to the bit.
#ifndef WRITERS_LABEL_PLACEMENT_H_
#define WRITERS_LABEL_PLACEMENT_H_

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

namespace writers {

// A text's box reaches this far above and below its baseline, in ems of its size, beyond the
// font's own extent, and has this many pixels of padding all round.
inline constexpr double kTextAscent = 0.95, kTextDescent = 0.25, kTextPad = 1;
// How far a label may stand off its point, and what a leader that crosses a text or another
// marker costs, in pixels of distance.
inline constexpr double kLabelReach = 120, kLeaderCrossing = 40;

// A text's box. Its tests are inline: a label's search makes thousands of them.
struct Box {
  double x1, y1, x2, y2;
  // Whether the two overlap by more than an edge.
  bool Meets(const Box& o) const {
    return std::min(x2, o.x2) > std::max(x1, o.x1) && std::min(y2, o.y2) > std::max(y1, o.y1);
  }
  bool Within(const Box& o) const { return x1 >= o.x1 && x2 <= o.x2 && y1 >= o.y1 && y2 <= o.y2; }
};

// The box of a text `width` wide at `size` pixels, its baseline at `baseline` and its anchor at
// `x`: `anchor` 1, it starts there; -1, it ends there; 0, it is centred there.
Box TextBox(double x, double baseline, double width, double size, int anchor);

// A point's marker: a circle of `radius` as drawn, whose stroke reaches kMarkerStroke pixels
// beyond it.
inline constexpr double kMarkerStroke = 2;
struct Marker {
  double x, y, radius;
};

// Whether `box` reaches the marker, its stroke included.
inline bool Covers(const Box& box, const Marker& marker) {
  const double r = marker.radius + kMarkerStroke;
  const double dx = marker.x - std::clamp(marker.x, box.x1, box.x2),
               dy = marker.y - std::clamp(marker.y, box.y1, box.y2);
  return dx * dx + dy * dy < r * r;
}

struct PlacedLabel {
  Box box;
  int anchor;  // as TextBox's
  double x, baseline;
  // From the marker's edge to the nearest point of the box, for a label that stands off its
  // point; none for one beside it, or too near to need one.
  std::optional<Box> leader;  // x1, y1 to x2, y2
};

// The labels of one chart, placed one after another: each keeps clear of the markers and of the
// boxes held before it.
class LabelPlacement {
 public:
  // The labels are texts of `text_size` pixels inside `frame`, beside these markers. The places
  // within reach of a point are made once for each text size and kept for the run.
  LabelPlacement(const Box& frame, double text_size, std::vector<Marker> markers);

  // Whether a text with this box would be inside the frame, clear of every box held and of
  // every marker.
  bool Free(const Box& box) const;
  // Keeps the later labels clear of a text the caller places itself.
  void Hold(const Box& box);

  // Places a label `width` wide (0 or more) beside markers()[marker] and holds its box; none
  // when no place within reach is free.
  std::optional<PlacedLabel> PlaceBeside(size_t marker, double width);

  const std::vector<Marker>& markers() const { return markers_; }
  const std::vector<Box>& held() const { return held_; }

 private:
  struct FarSpot;  // a place within reach, as it stands from its point
  static std::vector<FarSpot> FarSpotsByBand(double text_size);
  static const std::vector<FarSpot>& FarSpotsFor(double text_size);

  Box frame_;
  double text_size_;
  std::vector<Marker> markers_;
  std::vector<Box> held_;
  const std::vector<FarSpot>* far_spots_;  // by bands of distance; made once for each text size
};

}  // namespace writers

#endif  // WRITERS_LABEL_PLACEMENT_H_
