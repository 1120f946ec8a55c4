#include "pace/detail_lines.h"

#include <gtest/gtest.h>

#include <string>

#include "pace/pace_figures.h"

namespace pace {
namespace {

const char kComment[] = "A23456789B123456789C12345";  // 25 characters

Line SixFurlongExample() {
  Line line;
  trans::RaceLine& in = line.input;
  in.post = 1;
  in.horse = "ALPHA     ";
  in.rlgth = 6.0f;
  in.t1 = 22.40f;
  in.t2 = 45.60f;
  in.t3 = 70.80f;
  in.l1 = 2.00f;
  in.l2 = 1.50f;
  in.l3 = 0.50f;
  in.comment = kComment;
  in.trk = "CD  ";
  in.s = "D";
  in.cd = "FT";
  in.bris = 85;
  ComputePaceFigures(line);
  return line;
}

TEST(DetailHeadingLine, HasTheHeadingsAtTheirColumns) {
  std::string want = std::string(" Post") + " " + "Horse  " + "    " + " T1  " + "   " + "T2  " +
                     "  " + " T3  " + "  " + "L1  " + " " + " L2  " + " " + " L3   " + "Trk" +
                     "  " + "S" + "  " + "Cd" + " " + "RLgth" + "     " + "Comment" +
                     std::string(15, ' ') + " EP " + " " + "   SP " + "   " + "% Early" + " " +
                     "BRIS";
  ASSERT_EQ(want.size(), 124u);
  EXPECT_EQ(DetailHeadingLine(), want);
}

TEST(DetailLine, SixFurlongExample) {
  std::string want = std::string("  ") + " 1" + " " + "ALPHA     " + " 22.40" + " " + " 45.60" +
                     " " + " 70.80" + " " + " 2.00" + " " + " 1.50" + " " + "  .50" + " " + "CD  " +
                     "  " + "D" + "  " + "FT" + "  6.0" + " " + kComment + " " + "19.190" + " " +
                     "18.300" + " " + " 52.20" + " " + "%" + " " + " 85";
  ASSERT_EQ(want.size(), 123u);
  std::string line = DetailLine(SixFurlongExample());
  EXPECT_EQ(line, want);
  EXPECT_EQ(line.substr(97, 6), "19.190");   // columns 98-103
  EXPECT_EQ(line.substr(104, 6), "18.300");  // columns 105-110
  EXPECT_EQ(line.substr(111, 6), " 52.20");  // columns 112-117, 112 blank
  EXPECT_EQ(line.substr(118, 1), "%");       // column 119
}

TEST(DetailLine, ValuesTooWideFillTheirFieldsWithAsterisks) {
  Line line = SixFurlongExample();
  line.input.post = 100;
  line.input.bris = 1000;
  line.input.t1 = 1000.0f;
  line.input.l1 = 0.0f;
  std::string text = DetailLine(line);
  EXPECT_EQ(text.substr(2, 2), "**");       // Post, columns 3-4
  EXPECT_EQ(text.substr(15, 6), "******");  // T1, columns 16-21
  EXPECT_EQ(text.substr(36, 5), "  .00");   // L1, columns 37-41
  EXPECT_EQ(text.substr(120, 3), "***");    // BRIS, columns 121-123
}

TEST(DetailLine, NonFiniteFiguresPrintAsAsterisks) {
  Line line = SixFurlongExample();
  line.input.t3 = line.input.t2;  // the final segment takes no time: 0 x inf lengths
  line.input.l3 = 0.0f;
  ComputePaceFigures(line);
  std::string text = DetailLine(line);
  EXPECT_EQ(text.substr(97, 6), "19.190");  // EP does not depend on the final segment
  EXPECT_EQ(text.substr(104, 6), "******");
  EXPECT_EQ(text.substr(111, 6), "******");
}

}  // namespace
}  // namespace pace
