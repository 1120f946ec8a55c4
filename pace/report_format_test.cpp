/*
 * Checks the layout functions by comparing whole lines, character for character, with text written
 * out by hand, and picks out single fields by offset where their place or overflow is the point.
 * The sample lines come from shared test helpers; the segment and averages lines need
 * ComputeSegmentTable to run first, since it fills the carried-over figures they print. Offsets
 * given to substr count from 0, while the columns named beside them count from 1.
 */
#include "pace/report_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pace/segment_table.h"
#include "pace/test_lines.h"

namespace pace {
namespace {

using testing::kComment;
using testing::SixFurlongExample;

// Worked out from the column tables of the report's headings.
TEST(ReportFormat, HeadingLines) {
  EXPECT_EQ(DetailHeadingLine(),
            " Post Horse       T1     T2     T3    L1    L2    L3   Trk  S  Cd RLgth     Comment"
            "                EP     SP    % Early BRIS");
  EXPECT_EQ(SegmentHeadingLine(),
            " Post   Horse     S1    S2    S3  R1  R2  R3  Trk S Cd  Lgth.        Comment       "
            "    Time    BL   Early  Sus't'd  % Early BRIS");
  // 61 blanks put Early at column 62, and the 61 + 5 + 7 = 73 characters before Sustained put it
  // at 74.
  EXPECT_EQ(AveragesGroupHeadingLine(), std::string(61, ' ') + "Early" + "       Sustained");
  EXPECT_EQ(AveragesHeadingLine(),
            " Post Races   Horse       S1      S2      S3   R1  R2  R3    Speed  Rank  Speed   "
            "Rank  BRIS    % Early");
  // The last heading, BRIS, ends one character past its three-digit value, so the detail and
  // segment headings are one longer than their lines.
  EXPECT_EQ(DetailHeadingLine().size(), 124u);
  EXPECT_EQ(SegmentHeadingLine().size(), 128u);
  EXPECT_EQ(AveragesHeadingLine().size(), 103u);
}

TEST(ReportFormat, TitleRaceLengthClassAndCountLines) {
  EXPECT_EQ(TitleLine("SMP1231.DRF              "),
            "    Pace Figures and Rankings for DRF File SMP1231.DRF " + std::string(48, ' '));
  // Only the first 12 characters of the name.
  EXPECT_EQ(TitleLine("ABCDEFGHIJKLMNOPQRSTUVWXY").substr(43, 13), "ABCDEFGHIJKL ");
  EXPECT_EQ(CopiedRecord("MDN SP WT       "), " MDN SP WT" + std::string(130, ' '));
  EXPECT_EQ(CopiedRecord(""), std::string(140, ' '));
  EXPECT_EQ(RaceLengthLine(6.0f), " Today's Race Length =  6.0 Furlongs");
  // 10.25 is exact in binary, so this shows that a half rounds up to 10.3 rather than to the even
  // digit, 10.2.
  EXPECT_EQ(RaceLengthLine(10.25f), " Today's Race Length = 10.3 Furlongs");
  EXPECT_EQ(ClassLine("ALW 40000       ", "PACE.DAT                 "),
            " Class Is: ALW 40000              ; Data File Is: PACE.DAT                 ");
  EXPECT_EQ(CountLine(8), "  8 Horses;  ****** AVERAGES FOLLOW ******");
}

TEST(ReportFormat, DetailLineOfTheSixFurlongExample) {
  // EP 19.189644, SP 18.300003, % Early 52.20 (pace figures' worked example).
  std::string line = DetailLine(SixFurlongExample());
  EXPECT_EQ(line,
            std::string("   1 ALPHA      22.40  45.60  70.80  2.00  1.50   .50 CD    D  FT  6.0 ") +
                kComment + " 19.190 18.300  52.20 %  85");
  EXPECT_EQ(line.size(), 123u);
  EXPECT_EQ(line.substr(97, 6), "19.190");   // columns 98-103
  EXPECT_EQ(line.substr(104, 6), "18.300");  // columns 105-110
  EXPECT_EQ(line.substr(111, 6), " 52.20");  // columns 112-117, 112 blank
  EXPECT_EQ(line.substr(118, 1), "%");       // column 119
}

TEST(ReportFormat, DetailValuesTooWideFillTheirFieldsWithAsterisks) {
  Line line = SixFurlongExample();
  // Post, BRIS and T1 are each one character too long: 100 for 2 places, 1000 for 3 and 1000.00
  // for 6.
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

TEST(ReportFormat, DetailFiguresThatCannotBeComputedPrintAsAsterisks) {
  // The final segment takes no time: 0 lengths x an infinite cost per length.
  Line line = testing::ExampleLine(1, 6.0f, 22.40f, 45.60f, 45.60f, 2, 1.5f, 0);
  std::string text = DetailLine(line);
  EXPECT_EQ(text.substr(97, 6), "19.190");  // EP does not depend on the final segment
  // The same asterisks as an overflow prints, so the field alone does not tell the two cases
  // apart.
  EXPECT_EQ(text.substr(104, 6), "******");
  EXPECT_EQ(text.substr(111, 6), "******");
}

TEST(ReportFormat, SegmentAndAveragesLinesOfTheOneLineRace) {
  // The six-furlong example alone on a six-furlong day: 19.36, 19.02 and 17.58, ranks 1, Time
  // 70.89 (its own final time), BL 0, Early 19.19, Sus't'd 18.30, % Early 52.20.
  std::vector<Line> lines{SixFurlongExample()};
  // The difference in length is 0 here, so the reference of 18 plays no part.
  ComputeSegmentTable(lines, 6.0f, 18.0f);
  EXPECT_EQ(SegmentLine(lines[0]),
            std::string("  1  ALPHA      19.36 19.02 17.58  1   1   1 CD   D FT  6.0 ") + kComment +
                "  70.89   .00  19.19  18.30    52.20 %  85");
  // With a single race the averages are the line's own figures. % Early is the carried-over one,
  // not the `percent_early` that the detail table prints.
  HorseAverages horse;
  horse.races = 1;
  horse.horse = "ALPHA     ";
  horse.s1 = lines[0].s1a;
  horse.s2 = lines[0].figures.s2;
  horse.s3a = lines[0].s3a;
  horse.epa = lines[0].epa;
  horse.spa = lines[0].spa;
  horse.bris = 85;
  horse.percent_early = lines[0].carried_percent_early;
  horse.rank_s1 = horse.rank_s2 = horse.rank_s3a = horse.rank_epa = horse.rank_spa = 1;
  EXPECT_EQ(AveragesLine(1, horse),
            "   1    1   ALPHA       19.36   19.02   17.58   1   1   1    19.19   1    18.30    1"
            "     85     52.20 %");
  // A post without lines.
  HorseAverages none;
  // Nothing but the ranks is set, so the N/A name and the zeros printed are the defaults of
  // HorseAverages.
  none.rank_s1 = none.rank_s2 = none.rank_s3a = none.rank_epa = none.rank_spa = 3;
  EXPECT_EQ(AveragesLine(2, none),
            "   2    0    N/A          .00     .00     .00   3   3   3      .00   3      .00    3"
            "      0       .00 %");
}

}  // namespace
}  // namespace pace
