// The placing of a chart's labels: on crowded fields, what every placement keeps to (no label
// over another text, over a marker, or out of the frame; a leader from the marker's edge to its
// box), and on simple fields the very place the rules give, worked out by hand.
#include "writers/label_placement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace writers {
namespace {

constexpr double kSize = 11;  // the labels' size in the charts
const Box kFrame{63, 17, 577, 339};

// A point to label, with the widths of its label, the longest first: the first that finds a
// place is the one placed, as a chart shows a horse's number alone when its name finds none.
struct Labelled {
  double x, y, radius;
  std::vector<double> widths;
};

struct Field {
  const char* name;
  std::vector<Labelled> points;  // placed in this order
  std::vector<Box> held;         // held before any label, as the chart's own captions
  int at_least_placed;           // labels placed at the least, from the room the field leaves
};

std::vector<Labelled> OnOneSpot(int count) {
  std::vector<Labelled> points;
  for (int i = 0; i < count; ++i) points.push_back({320, 178, i < 3 ? 9.0 : 6.0, {96, 12}});
  return points;
}

std::vector<Labelled> InALine(int count, double step) {
  std::vector<Labelled> points;
  for (int i = 0; i < count; ++i) points.push_back({100 + step * i, 178, 6, {70, 12}});
  return points;
}

// Each corner of the frame, and the middle of each side.
std::vector<Labelled> OnTheEdges() {
  std::vector<Labelled> points;
  for (double x : {kFrame.x1, (kFrame.x1 + kFrame.x2) / 2, kFrame.x2}) {
    for (double y : {kFrame.y1, (kFrame.y1 + kFrame.y2) / 2, kFrame.y2}) {
      if (x == (kFrame.x1 + kFrame.x2) / 2 && y == (kFrame.y1 + kFrame.y2) / 2) continue;
      points.push_back({x, y, 6, {110, 12}});
    }
  }
  return points;
}

// One name 400 pixels long in a cluster of short ones, placed after the first of them.
std::vector<Labelled> LongAmongShort() {
  std::vector<Labelled> points = {{300, 170, 9, {30, 12}}, {310, 180, 6, {400, 12}}};
  for (int i = 0; i < 6; ++i) points.push_back({280 + 12.0 * i, 196, 6, {30, 12}});
  return points;
}

// A point in the middle of a 5 x 5 block of markers 14 apart, labelled first: every place
// beside it covers one of them.
std::vector<Labelled> Hemmed() {
  std::vector<Labelled> points = {{300, 200, 6, {40, 12}}};
  for (int row = -2; row <= 2; ++row) {
    for (int column = -2; column <= 2; ++column) {
      if (row != 0 || column != 0) {
        points.push_back({300 + 14.0 * column, 200 + 14.0 * row, 6, {40, 12}});
      }
    }
  }
  return points;
}

// `columns` x `rows` points spread evenly over the frame, with names too long to fit them all.
std::vector<Labelled> Grid(int columns, int rows) {
  std::vector<Labelled> points;
  for (int i = 0; i < columns * rows; ++i) {
    points.push_back({80 + 480.0 / (columns - 1) * (i % columns),
                      30 + 300.0 / (rows - 1) * (i / columns),
                      i < 3 ? 9.0 : 6.0,
                      {120, 14}});
  }
  return points;
}

struct Placed {
  size_t point;
  PlacedLabel label;
};

std::vector<Placed> PlaceAll(const Field& field) {
  std::vector<Marker> markers;
  for (const Labelled& p : field.points) markers.push_back({p.x, p.y, p.radius});
  LabelPlacement placement(kFrame, kSize, markers);
  for (const Box& box : field.held) placement.Hold(box);
  std::vector<Placed> placed;
  for (size_t i = 0; i < field.points.size(); ++i) {
    for (double width : field.points[i].widths) {
      if (std::optional<PlacedLabel> label = placement.PlaceBeside(i, width)) {
        placed.push_back({i, *label});
        break;
      }
    }
  }
  return placed;
}

std::string Describe(const Box& b) {
  return "(" + std::to_string(b.x1) + ", " + std::to_string(b.y1) + ") to (" +
         std::to_string(b.x2) + ", " + std::to_string(b.y2) + ")";
}

TEST(LabelPlacement, CrowdedFieldsKeepEveryLabelClearAndInTheFrame) {
  const Field fields[] = {
      // The spot's right, left and top are free for the first three; the rest of the frame
      // is empty beyond the spot.
      {"twelve points on one spot", OnOneSpot(12), {}, 4},
      // Rows of labels above and below the line have room for half of them at least.
      {"twenty points 9 apart in a row", InALine(20, 9), {}, 10},
      // Each has a quarter of the frame towards its middle to itself.
      {"points on the frame's corners and sides", OnTheEdges(), {}, 8},
      // The numbers alone, 12 wide, find room around the cluster.
      {"a long name among short ones", LongAmongShort(), {}, 8},
      {"a point hemmed in by markers", Hemmed(), {}, 1},
      // The first row's numbers at least, to the right of their points.
      {"a grid of 14 x 14 points", Grid(14, 14), {}, 14},
      // A caption across the middle of the frame and one over its top left corner.
      {"points under held captions", Grid(6, 6), {{63, 170, 577, 186}, {63, 17, 200, 60}}, 6},
  };
  for (const Field& field : fields) {
    SCOPED_TRACE(field.name);
    const std::vector<Placed> placed = PlaceAll(field);
    EXPECT_GE(static_cast<int>(placed.size()), field.at_least_placed);
    for (size_t i = 0; i < placed.size(); ++i) {
      const Box& box = placed[i].label.box;
      const std::string which =
          "label of point " + std::to_string(placed[i].point) + " at " + Describe(box);
      EXPECT_TRUE(box.Within(kFrame)) << which;
      for (size_t j = 0; j < i; ++j) {
        EXPECT_FALSE(box.Meets(placed[j].label.box))
            << which << " meets that of point " << placed[j].point;
      }
      for (const Box& held : field.held)
        EXPECT_FALSE(box.Meets(held)) << which << " meets a caption";
      for (size_t m = 0; m < field.points.size(); ++m) {
        const Labelled& p = field.points[m];
        EXPECT_FALSE(Covers(box, {p.x, p.y, p.radius}))
            << which << " covers the marker of point " << m;
      }
      if (const std::optional<Box>& leader = placed[i].label.leader) {
        const Labelled& p = field.points[placed[i].point];
        EXPECT_NEAR(std::hypot(leader->x1 - p.x, leader->y1 - p.y), p.radius, 1e-9)
            << which << ": its leader starts off the marker's edge";
        EXPECT_NEAR(leader->x2, std::clamp(p.x, box.x1, box.x2), 1e-9) << which;
        EXPECT_NEAR(leader->y2, std::clamp(p.y, box.y1, box.y2), 1e-9) << which;
      }
    }
    // The same field gives the same places, to the bit.
    const std::vector<Placed> again = PlaceAll(field);
    ASSERT_EQ(again.size(), placed.size());
    for (size_t i = 0; i < placed.size(); ++i) {
      EXPECT_EQ(again[i].point, placed[i].point);
      EXPECT_EQ(again[i].label.x, placed[i].label.x);
      EXPECT_EQ(again[i].label.baseline, placed[i].label.baseline);
    }
  }
}

TEST(LabelPlacement, AHemmedInPointIsLabelledFarOffWithALeader) {
  const Field field{"hemmed", Hemmed(), {}, 1};
  const std::vector<Placed> placed = PlaceAll(field);
  ASSERT_FALSE(placed.empty());
  ASSERT_EQ(placed.front().point, 0u);
  EXPECT_TRUE(placed.front().label.leader.has_value());
  EXPECT_FALSE(placed.front().label.box.Meets({272, 172, 328, 228}))
      << "its label stands beyond the block of markers";
}

// The places worked out by hand, in a frame of 600 x 400 with labels of 11 pixels: a box is
// 7.6 above and below the middle of its text (10.45 + 1 above the baseline, 2.75 + 1 below),
// the baseline 3.85 below that middle; a marker of radius 6 is kept clear of by 8.
TEST(LabelPlacement, SimpleFieldsGiveThePlacesTheRulesGive) {
  const Box frame{0, 0, 600, 400};
  struct Want {
    int anchor;
    double x, baseline;
    Box box;
    std::optional<Box> leader;
  };
  struct Case {
    const char* name;
    std::vector<Marker> markers;
    std::vector<Box> held;
    std::vector<double> widths;  // of the labels of the markers, in order
    std::vector<std::optional<Want>> want;
  };
  const Case cases[] = {
      // To its right: the text starts r + 4 beyond the point.
      {"one point alone",
       {{300, 200, 6}},
       {},
       {50},
       {Want{1, 310, 203.85, {309, 192.4, 361, 207.6}, std::nullopt}}},
      // The first's right covers the second's point: it goes left, ending r + 4 before its
      // point; the second goes to its right.
      {"two points side by side",
       {{300, 200, 6}, {320, 200, 6}},
       {},
       {50, 50},
       {Want{-1, 290, 203.85, {239, 192.4, 291, 207.6}, std::nullopt},
        Want{1, 330, 203.85, {329, 192.4, 381, 207.6}, std::nullopt}}},
      // Its right leaves the frame.
      {"a point at the frame's right edge",
       {{590, 200, 6}},
       {},
       {50},
       {Want{-1, 580, 203.85, {529, 192.4, 581, 207.6}, std::nullopt}}},
      // The point inside a held box that reaches 40 below it: the nearest free place is the
      // row 48 below (its box from 40.4 below), centred; every leader crosses the box, so all
      // cost the same 40 more. The leader runs from the marker's edge, 6 below the point.
      {"a point inside a held box",
       {{300, 200, 6}},
       {{240, 160, 360, 240}},
       {20},
       {Want{0, 300, 251.85, {289, 240.4, 311, 255.6}, Box{300, 206, 300, 240.4}}}},
      // Bars held 13 to 16 above the point and from 5 below it, 50 either side, close every
      // place beside it. Above the upper bar is 21.4 off but its leader crosses the bar (61.4);
      // out beyond the bars' ends, level with the point, 55 off and crossing nothing, four
      // places tie: the first made (1 above, to the left) is taken.
      {"a leader that would cross a text",
       {{300, 200, 6}},
       {{250, 184, 350, 187}, {250, 205, 350, 260}},
       {20},
       {Want{-1, 244, 202.85, {223, 191.4, 245, 206.6}, Box{294, 200, 245, 200}}}},
      {"no free place within reach", {{300, 200, 6}}, {{0, 0, 600, 400}}, {20}, {std::nullopt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LabelPlacement placement(frame, kSize, c.markers);
    for (const Box& box : c.held) placement.Hold(box);
    for (size_t i = 0; i < c.markers.size(); ++i) {
      const std::optional<PlacedLabel> got = placement.PlaceBeside(i, c.widths[i]);
      const std::optional<Want>& want = c.want[i];
      ASSERT_EQ(got.has_value(), want.has_value()) << "label " << i;
      if (!want) continue;
      EXPECT_EQ(got->anchor, want->anchor) << "label " << i;
      EXPECT_NEAR(got->x, want->x, 1e-9) << "label " << i;
      EXPECT_NEAR(got->baseline, want->baseline, 1e-9) << "label " << i;
      EXPECT_NEAR(got->box.x1, want->box.x1, 1e-9) << "label " << i;
      EXPECT_NEAR(got->box.y1, want->box.y1, 1e-9) << "label " << i;
      EXPECT_NEAR(got->box.x2, want->box.x2, 1e-9) << "label " << i;
      EXPECT_NEAR(got->box.y2, want->box.y2, 1e-9) << "label " << i;
      ASSERT_EQ(got->leader.has_value(), want->leader.has_value()) << "label " << i;
      if (want->leader) {
        EXPECT_NEAR(got->leader->x1, want->leader->x1, 1e-9) << "label " << i;
        EXPECT_NEAR(got->leader->y1, want->leader->y1, 1e-9) << "label " << i;
        EXPECT_NEAR(got->leader->x2, want->leader->x2, 1e-9) << "label " << i;
        EXPECT_NEAR(got->leader->y2, want->leader->y2, 1e-9) << "label " << i;
      }
    }
    // A label placed is held: none placed, nothing more held.
    size_t placed = 0;
    for (const std::optional<Want>& want : c.want) placed += want.has_value();
    EXPECT_EQ(placement.held().size(), c.held.size() + placed);
  }
}

}  // namespace
}  // namespace writers
