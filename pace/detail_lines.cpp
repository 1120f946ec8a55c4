// Heading and detail lines of the first table (see detail_lines.h).
#include "pace/detail_lines.h"

#include "console/record.h"
#include "pace/pace_figures.h"

namespace pace {

std::string DetailHeadingLine() {
  return console::Record()
      .At(1, " Post")
      .At(7, "Horse  ")
      .At(18, " T1  ")
      .At(26, "T2  ")
      .At(32, " T3  ")
      .At(39, "L1  ")
      .At(44, " L2  ")
      .At(50, " L3   ")
      .At(56, "Trk")
      .At(61, "S")
      .At(64, "Cd")
      .At(67, "RLgth")
      .At(77, "Comment")
      .At(99, " EP ")
      .At(104, "   SP ")
      .At(113, "% Early")
      .At(121, "BRIS")
      .str();
}

std::string DetailLine(const Line& line) {
  const trans::RaceLine& in = line.input;
  return console::Record()
      .Blanks(2)
      .Int(in.post, 2)
      .Blanks(1)
      .Text(in.horse, 10)
      .Real(in.t1, 6, 2)
      .Blanks(1)
      .Real(in.t2, 6, 2)
      .Blanks(1)
      .Real(in.t3, 6, 2)
      .Blanks(1)
      .Real(in.l1, 5, 2)
      .Blanks(1)
      .Real(in.l2, 5, 2)
      .Blanks(1)
      .Real(in.l3, 5, 2)
      .Blanks(1)
      .Text(in.trk, 4)
      .Blanks(2)
      .Text(in.s, 1)
      .Blanks(2)
      .Text(in.cd, 2)
      .Real(in.rlgth, 5, 1)
      .Blanks(1)
      .Text(in.comment, 25)
      .Blanks(1)
      .Real(line.ep, 6, 3)
      .Blanks(1)
      .Real(line.sp, 6, 3)
      .Blanks(1)
      .Real(PercentEarly(line.ep, line.s3), 6, 2)
      .Blanks(1)
      .Add("%")
      .Blanks(1)
      .Int(in.bris, 3)
      .str();
}

}  // namespace pace
