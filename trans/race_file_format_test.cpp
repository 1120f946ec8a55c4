/*
 * Checks the records of the race file in both directions, and the proposed file name. One sample
 * line serves the line record tests: they change a field, format the record, and then compare
 * columns or parse it back into a fresh line. The expected texts are written out by hand and do
 * not use the column table, so a shifted column shows up even when writer and reader still agree
 * with each other.
 */
#include "trans/race_file_format.h"

#include <gtest/gtest.h>

#include <string>

namespace trans {
namespace {

// Each text has exactly the width of its field, so it comes back unchanged when the record is
// read.
RaceLine SampleLine() {
  RaceLine line;
  line.post = 7;
  line.horse = "SEA HERO  ";
  // Gives 8.318 furlongs, more decimals than the record keeps, so that rounding to one decimal is
  // seen when writing and reading.
  line.rlgth = 1830 / 220.0f;
  line.t1 = 23.4f;
  line.t2 = 47.12f;
  line.t3 = 72.85f;
  line.l1 = 1.5f;
  line.l2 = 0.5f;
  line.l3 = 12.25f;
  line.comment = " 1-C - 45-   stalked,wknd";
  line.trk = "  CD";
  line.s = "D";
  line.cd = "ft";
  line.bris = 95;
  return line;
}

TEST(RaceLineRecord, EveryColumnStandsWhereTheLayoutPutsIt) {
  const std::string want = std::string("  ")  // 1-2
                           + " 7"             // 3-4 Post
                           + "  "             // 5-6
                           + "SEA HERO  "     // 7-16 Horse
                           + " "              // 17
                           + "  8.3"          // 18-22 RLgth: 1830 yards is 8.318 furlongs
                           + " "              // 23
                           + " 23.40"         // 24-29 T1
                           + " "              // 30
                           + " 47.12"         // 31-36 T2
                           + " "              // 37
                           + " 72.85"         // 38-43 T3
                           + " "              // 44
                           + " 1.50"          // 45-49 L1
                           + " "              // 50
                           + "  .50"          // 51-55 L2
                           + " "              // 56
                           + "12.25"          // 57-61 L3
                           + " "              // 62
                           + " 1-C - 45-   stalked,wknd"  // 63-87 Comment
                           + " "                          // 88
                           + "  CD"                       // 89-92 Trk
                           + " "                          // 93
                           + "D"                          // 94 S
                           + " "                          // 95
                           + "ft"                         // 96-97 Cd
                           + "  "                         // 98-99
                           + "  95";                      // 100-103 BRIS
  // Checks the hand-written record first, so that a slip in its blanks is reported as a wrong
  // length and not as a wrong layout.
  ASSERT_EQ(want.size(), 103u);
  EXPECT_EQ(FormatRaceLine(SampleLine()), want);
}

TEST(RaceLineRecord, RealsThatDoNotFitKeepAsManyDecimalsAsFit) {
  struct Case {
    float RaceLine::*field;
    float value;
    int first_column, width;
    const char* want;
  };
  // 12345.6 needs 7 columns with one decimal and T1 has 6, so it is rounded to "12346."; 123456
  // fills 6 columns even without its point and L3 has 5, so no form fits. Zero fits at once and
  // keeps both decimals.
  for (const Case& c :
       {Case{&RaceLine::l1, 100.25f, 45, 5, "100.3"}, Case{&RaceLine::l2, 999.99f, 51, 5, "1000."},
        Case{&RaceLine::t1, 12345.6f, 24, 6, "12346."},
        Case{&RaceLine::l3, 123456.0f, 57, 5, "*****"},
        Case{&RaceLine::t3, 0.0f, 38, 6, "   .00"}}) {
    RaceLine line = SampleLine();
    line.*c.field = c.value;
    // The cases give columns counted from 1, while substr counts from 0.
    EXPECT_EQ(FormatRaceLine(line).substr(c.first_column - 1, c.width), c.want) << c.value;
  }
}

TEST(RaceLineRecord, BrisRatingIsWrittenOnlyWhenThreeColumnsCanReadItBack) {
  struct Case {
    int16_t bris;
    const char* want;
  };
  // -99 and 999 are the ends of the accepted range. -100 and 1000 would fit the four written
  // columns but not the three that are read, so they become asterisks.
  for (const Case& c : {Case{-99, " -99"}, Case{999, " 999"}, Case{0, "   0"}, Case{-100, "****"},
                        Case{1000, "****"}}) {
    RaceLine line = SampleLine();
    line.bris = c.bris;
    EXPECT_EQ(FormatRaceLine(line).substr(99, 4), c.want) << c.bris;
  }
}

TEST(RaceLineRecord, ReadsBackWhatWasWritten) {
  RaceLine written = SampleLine();
  // A value written with fewer decimals is the case where reading back gives a different number.
  written.l1 = 999.99f;  // written as "1000."
  RaceLine read;
  ASSERT_TRUE(ParseRaceLine(FormatRaceLine(written), read));
  EXPECT_EQ(read.post, 7);
  EXPECT_EQ(read.horse, "SEA HERO  ");
  // The length comes back as the one decimal that was written, not as the 8.318 of the sample.
  EXPECT_EQ(read.rlgth, 8.3f);
  EXPECT_EQ(read.t1, 23.4f);
  EXPECT_EQ(read.t2, 47.12f);
  EXPECT_EQ(read.t3, 72.85f);
  EXPECT_EQ(read.l1, 1000.0f);
  EXPECT_EQ(read.l2, 0.5f);
  EXPECT_EQ(read.l3, 12.25f);
  EXPECT_EQ(read.comment, " 1-C - 45-   stalked,wknd");
  EXPECT_EQ(read.trk, "  CD");
  EXPECT_EQ(read.s, "D");
  EXPECT_EQ(read.cd, "ft");
  EXPECT_EQ(read.bris, 95);
}

TEST(RaceLineRecord, AsterisksReadAsNotANumberAndLaterFieldsStayCleared) {
  RaceLine written = SampleLine();
  // Too wide for L2 in any form, so the record holds asterisks there. L1 lies before it and is
  // read; L2 and the fields after it keep the values of the fresh line, although their columns
  // hold good text.
  written.l2 = 123456.0f;
  RaceLine read;
  EXPECT_FALSE(ParseRaceLine(FormatRaceLine(written), read));
  EXPECT_EQ(read.l1, 1.5f);
  EXPECT_EQ(read.l2, 0.0f);
  EXPECT_EQ(read.comment, std::string(25, ' '));
  EXPECT_EQ(read.bris, 0);
}

TEST(RaceLengthRecord, IsFiveColumnsWithOneDecimal) {
  EXPECT_EQ(FormatRaceLengthRecord(1830 / 220.0f), "  8.3");
  EXPECT_EQ(FormatRaceLengthRecord(6.0f), "  6.0");
  EXPECT_EQ(ParseRaceLengthRecord("  8.3"), 8.3f);
  // Without a point the last digit is the decimal, so 85 is read as 8.5.
  EXPECT_EQ(ParseRaceLengthRecord("   85"), 8.5f);
}

TEST(ProposedRaceFileName, TakesThreeCharactersOfTheBaseNameAndTheRaceNumber) {
  struct Case {
    const char* base_name;
    int race;
    const char* want;
  };
  // Races 9 and 10 show the change from one digit to two, which takes one blank from the padding.
  // Base names shorter than three characters keep their blanks in front of the "R".
  for (const Case& c : {Case{"ABC0501 ", 7, "ABCR7.TMP   "}, Case{"ABC0501 ", 9, "ABCR9.TMP   "},
                        Case{"ABC0501 ", 10, "ABCR10.TMP  "}, Case{"AB      ", 3, "AB R3.TMP   "},
                        Case{"X       ", 12, "X  R12.TMP  "}}) {
    EXPECT_EQ(ProposedRaceFileName(c.base_name, c.race), c.want) << c.base_name << c.race;
  }
}

}  // namespace
}  // namespace trans
