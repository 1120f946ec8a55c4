#include "pace/segment_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "pace/pace_figures.h"

namespace pace {
namespace {

class Lines : public console::LineSink {
 public:
  void WriteLine(std::string_view record) override { lines.emplace_back(record); }
  std::vector<std::string> lines;
};

const char kComment[] = "A23456789B123456789C12345";

Line ExampleLine(int post, float rlgth, float t1, float t2, float t3, float l1, float l2,
                 float l3) {
  Line line;
  trans::RaceLine& in = line.input;
  in.post = static_cast<int16_t>(post);
  in.horse = "ALPHA     ";
  in.rlgth = rlgth;
  in.t1 = t1;
  in.t2 = t2;
  in.t3 = t3;
  in.l1 = l1;
  in.l2 = l2;
  in.l3 = l3;
  in.comment = kComment;
  in.trk = "CD  ";
  in.s = "D";
  in.cd = "FT";
  in.bris = 85;
  ComputePaceFigures(line);
  return line;
}
Line SixFurlongExample() { return ExampleLine(1, 6.0f, 22.40f, 45.60f, 70.80f, 2, 1.5f, 0.5f); }
Line EightAndAHalfExample() { return ExampleLine(1, 8.5f, 47.20f, 71.60f, 103.40f, 3, 2.25f, 1); }

RaceValues Race(float race_length, float intercept, float slope) {
  RaceValues race;
  race.race_length = race_length;
  race.race_class = "ALW 40000       ";
  race.data_file_name = "PACE.DAT                 ";
  race.data.reference_intercept = intercept;
  race.data.reference_slope = slope;
  return race;
}

TEST(SegmentTable, OneLineRaceOnItsOwnDistance) {
  LineTable lines{SixFurlongExample()};
  RaceValues race = Race(6.0f, 15.0f, 0.5f);
  Lines report;
  ComputeSegmentTable(lines, race);
  WriteSegmentTable(lines, race, report);
  ASSERT_EQ(report.lines.size(), 5u);
  EXPECT_EQ(report.lines[0], " ");
  EXPECT_EQ(report.lines[1], " Today's Race Length =  6.0 Furlongs");
  EXPECT_EQ(report.lines[2], std::string(" Class Is: ") + "ALW 40000       " + std::string(6, ' ') +
                                 " ; Data File Is: " + "PACE.DAT                 ");
  std::string heading = std::string(" Post") + " " + "  Horse  " + "   " + "S1" + "    " + "S2" +
                        "    " + "S3" + "  " + "R1" + " " + " R2" + " " + " R3" + "  " + "Trk" +
                        " " + "S" + " " + "Cd" + "  " + "Lgth." + "        " + "Comment" +
                        std::string(11, ' ') + "Time " + "  " + " BL " + "  " + "Early" + "  " +
                        "Sus't'd" + "  " + "% Early" + " " + "BRIS";
  ASSERT_EQ(heading.size(), 128u);
  EXPECT_EQ(report.lines[3], heading);
  std::string want = std::string(" ") + " 1" + "  " + "ALPHA     " + " 19.36" + " 19.02" +
                     " 17.58" + " " + " 1" + "  " + " 1" + "  " + " 1" + " " + "CD  " + " " + "D" +
                     " " + "FT" + " " + " 6.0" + " " + kComment + " " + " 70.89" + " " + "  .00" +
                     " " + " 19.19" + " " + " 18.30" + "   " + " 52.20" + " %" + " " + " 85";
  ASSERT_EQ(want.size(), 127u);
  EXPECT_EQ(report.lines[4], want);
  EXPECT_EQ(lines[0].s3a, lines[0].s3);
  EXPECT_EQ(lines[0].time, lines[0].ht3);
}

TEST(SegmentTable, ExactlyTwoFurlongsApartKeepsS1) {
  // Today 8 furlongs, the line 6: today longer and S1 above the reference, but not by more than 2.
  LineTable lines{SixFurlongExample()};
  Line before = lines[0];
  ComputeSegmentTable(lines, Race(8.0f, 10.0f, 0.0f));
  EXPECT_EQ(lines[0].s1, before.s1);
  EXPECT_EQ(lines[0].epa, before.ep);
  // S3A = S3 + AC2 x 220 x 2 / 2.
  EXPECT_FLOAT_EQ(lines[0].s3a, static_cast<float>(before.s3 + before.ac2 * 220.0));
}

TEST(SegmentTable, S1IsReplacedOnlyWhenTheChangeWouldFavourIt) {
  struct Case {
    const char* name;
    Line line;
    float race_length, reference;
    bool replaced;
    float epa;  // when replaced: d2 / (d1 / reference + (HT2 - HT1)), worked out by hand
  };
  for (const Case& c : {
           Case{"3 longer, S1 above", SixFurlongExample(), 9.0f, 19.0f, true, 19.012466f},
           Case{"3 longer, S1 below", SixFurlongExample(), 9.0f, 20.0f, false, 0},
           Case{"3 shorter, S1 below", EightAndAHalfExample(), 5.5f, 19.0f, true, 18.697388f},
           Case{"3 shorter, S1 above", EightAndAHalfExample(), 5.5f, 18.0f, false, 0},
       }) {
    LineTable lines{c.line};
    ComputeSegmentTable(lines, Race(c.race_length, c.reference, 0.0f));
    if (c.replaced) {
      EXPECT_EQ(lines[0].s1, c.reference) << c.name;
      EXPECT_FLOAT_EQ(lines[0].epa, c.epa) << c.name;
    } else {
      EXPECT_EQ(lines[0].s1, c.line.s1) << c.name;
      EXPECT_EQ(lines[0].epa, c.line.ep) << c.name;
    }
  }
}

TEST(SegmentTable, ReferenceVelocityIsInterceptPlusSlopeTimesTodaysLength) {
  EXPECT_EQ(ReferenceVelocity(Race(6.0f, 15.0f, 0.5f)), 18.0f);
  EXPECT_EQ(ReferenceVelocity(Race(8.5f, 16.25f, 0.25f)), 18.375f);
}

TEST(TimeDistances, RowsByTodaysLengthAndTheLinesLength) {
  struct Case {
    float today, rlgth;
    double a, b, c;
  };
  for (const Case& c : {Case{6.0f, 6.0f, 440, 440, 440}, Case{7.5f, 12.0f, 440, 440, 770},
                        Case{8.0f, 7.9f, 660, 660, 440}, Case{8.0f, 8.0f, 880, 440, 440},
                        Case{8.0f, 10.0f, 880, 880, 0}, Case{10.0f, 7.0f, 660, 660, 880},
                        Case{10.0f, 9.9f, 880, 440, 880}, Case{10.0f, 10.0f, 880, 880, 440},
                        Case{12.0f, 7.9f, 660, 660, 1320}, Case{12.0f, 8.0f, 880, 880, 880}}) {
    TimeDistances yards = TimeDistancesFor(c.today, c.rlgth);
    EXPECT_EQ(yards.a, c.a) << c.today << " " << c.rlgth;
    EXPECT_EQ(yards.b, c.b) << c.today << " " << c.rlgth;
    EXPECT_EQ(yards.c, c.c) << c.today << " " << c.rlgth;
  }
}

// A line at today's length (so S3A = S3 and S1 stays) with the given segment velocities.
Line Velocities(int post, float s1, float s2, float s3) {
  Line line;
  line.input.post = static_cast<int16_t>(post);
  line.input.rlgth = 8.5f;
  line.s1 = s1;
  line.s2 = s2;
  line.s3 = s3;
  line.ep = 18.0f;
  return line;
}

TEST(SegmentTable, TiedBestLinesBothRankFirstAndTheFirstGivesTheBestTime) {
  // 8.5 furlongs today: Time = 880 / S1 + 440 / S2 + 550 / S3A.
  LineTable lines{Velocities(3, 21.0f, 15.5f, 17.0f), Velocities(1, 19.0f, 18.0f, 17.0f),
                  Velocities(2, 17.0f, 18.0f, 19.0f)};
  RaceValues race = Race(8.5f, 18.0f, 0.0f);
  ComputeSegmentTable(lines, race);
  EXPECT_EQ(lines[0].avg_rank, 3);
  EXPECT_EQ(lines[1].avg_rank, 1);
  EXPECT_EQ(lines[2].avg_rank, 1);
  EXPECT_FLOAT_EQ(lines[1].time, 103.113174f);
  EXPECT_EQ(lines[1].bl, 0.0f);
  EXPECT_FLOAT_EQ(lines[2].bl, 10.216713f);
  EXPECT_FLOAT_EQ(lines[0].bl, -2.3418808f);  // faster projected time than the best line
  Lines report;
  WriteSegmentTable(lines, race, report);
  ASSERT_EQ(report.lines.size(), 7u);
  EXPECT_EQ(report.lines[4].substr(1, 2), " 1");
  EXPECT_EQ(report.lines[5].substr(1, 2), " 2");
  EXPECT_EQ(report.lines[6].substr(1, 2), " 3");
  EXPECT_EQ(report.lines[4].substr(93, 5), "  .00");  // BL, columns 94-98
  EXPECT_EQ(report.lines[5].substr(93, 5), "10.22");
  EXPECT_EQ(report.lines[6].substr(93, 5), "-2.34");
}

TEST(SegmentTable, ALineWithoutFiguresIsNeverTheBestWhileAnotherHasThem) {
  LineTable lines{Velocities(1, 19.0f, std::numeric_limits<float>::quiet_NaN(), 17.0f),
                  Velocities(2, 17.0f, 18.0f, 19.0f)};
  RaceValues race = Race(8.5f, 18.0f, 0.0f);
  ComputeSegmentTable(lines, race);
  EXPECT_EQ(lines[0].avg_rank, 2);
  EXPECT_EQ(lines[1].avg_rank, 1);
  EXPECT_EQ(lines[0].r2, 2);
  EXPECT_EQ(lines[1].bl, 0.0f);
  Lines report;
  WriteSegmentTable(lines, race, report);
  ASSERT_EQ(report.lines.size(), 6u);
  EXPECT_EQ(report.lines[4].substr(1, 2), " 2");
  EXPECT_EQ(report.lines[5].substr(1, 2), " 1");
  EXPECT_EQ(report.lines[5].substr(21, 6), "******");  // S2
  EXPECT_EQ(report.lines[5].substr(86, 6), "******");  // Time
}

TEST(SegmentTable, NoLinesWritesTheHeadingsOnly) {
  LineTable lines;
  RaceValues race = Race(6.0f, 15.0f, 0.5f);
  ComputeSegmentTable(lines, race);
  Lines report;
  WriteSegmentTable(lines, race, report);
  EXPECT_EQ(report.lines.size(), 4u);
}

}  // namespace
}  // namespace pace
