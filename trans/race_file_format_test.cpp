/*
 * Checks the fixed-column text of a race file: how a line record is laid out, how it reads back,
 * the header's length and class, and the file name proposed for a race. The line tests start from
 * one complete record, SampleLine, change a field or two, and compare columns of the text or the
 * values read from it. The as-read functions are held to expected values written out by hand, not
 * computed through the formatter and parser. Column numbers count from 1, so a substr offset is
 * the column less one.
 */
#include "trans/race_file_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace trans {
namespace {

// The texts already have their full widths (10, 25, 4, 1 and 2 characters), so they come back
// unchanged from a round trip. RLgth does not: 1830 / 220 is 8.318, and one decimal keeps 8.3.
RaceLine SampleLine() {
  RaceLine line;
  line.post = 7;
  line.horse = "SEA HERO  ";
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
  // Checks the expected text itself first, so that a miscounted literal above stops the test here
  // and is not taken for a layout error.
  ASSERT_EQ(want.size(), 103u);
  EXPECT_EQ(FormatRaceLine(SampleLine()), want);
}

// Decimals are given up one at a time until the number fits. 100.25 needs six columns and has
// five, so it becomes 100.3; 999.99 rounds to 1000.0, still six wide, and ends as "1000." with its
// point kept. 123456 with a point needs seven columns and turns into asterisks. Zero has no digit
// before the point.
TEST(RaceLineRecord, RealsThatDoNotFitKeepAsManyDecimalsAsFit) {
  struct Case {
    // A pointer to member, so that one loop can set a different real field in each case.
    float RaceLine::*field;
    float value;
    int first_column, width;
    const char* want;
  };
  for (const Case& c :
       {Case{&RaceLine::l1, 100.25f, 45, 5, "100.3"}, Case{&RaceLine::l2, 999.99f, 51, 5, "1000."},
        Case{&RaceLine::t1, 12345.6f, 24, 6, "12346."},
        Case{&RaceLine::l3, 123456.0f, 57, 5, "*****"},
        Case{&RaceLine::t3, 0.0f, 38, 6, "   .00"}}) {
    RaceLine line = SampleLine();
    line.*c.field = c.value;
    EXPECT_EQ(FormatRaceLine(line).substr(c.first_column - 1, c.width), c.want) << c.value;
  }
}

// The field has four columns, but the range is that of three characters, -99 to 999. So -100
// becomes asterisks although its four characters would fill the field exactly.
TEST(RaceLineRecord, BrisRatingIsWrittenOnlyWhenThreeColumnsCanReadItBack) {
  struct Case {
    int16_t bris;
    const char* want;
  };
  for (const Case& c : {Case{-99, " -99"}, Case{999, " 999"}, Case{0, "   0"}, Case{-100, "****"},
                        Case{1000, "****"}}) {
    RaceLine line = SampleLine();
    line.bris = c.bris;
    EXPECT_EQ(FormatRaceLine(line).substr(99, 4), c.want) << c.bris;
  }
}

TEST(RaceLineRecord, ReadsBackWhatWasWritten) {
  RaceLine written = SampleLine();
  written.l1 = 999.99f;  // written as "1000."
  RaceLine read;
  ASSERT_TRUE(ParseRaceLine(FormatRaceLine(written), read));
  EXPECT_EQ(read.post, 7);
  EXPECT_EQ(read.horse, "SEA HERO  ");
  // Exact comparison is meant: the parsed value has to be the same float the compiler makes of the
  // literal 8.3f.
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

// Reading goes from left to right and stops at the first field that fails. L1 stands before the
// asterisks of L2 and keeps its 1.5; L2 and what follows hold their cleared values.
TEST(RaceLineRecord, AsterisksReadAsNotANumberAndLaterFieldsStayCleared) {
  RaceLine written = SampleLine();
  written.l2 = 123456.0f;
  RaceLine read;
  EXPECT_FALSE(ParseRaceLine(FormatRaceLine(written), read));
  EXPECT_EQ(read.l1, 1.5f);
  EXPECT_EQ(read.l2, 0.0f);
  // A cleared text is blanks at its full width, not an empty string.
  EXPECT_EQ(read.comment, std::string(25, ' '));
  EXPECT_EQ(read.bris, 0);
}

// Each field of a line as the race file gives it back, to compare in one go.
std::string Shown(const RaceLine& line) {
  // Nine significant digits tell any two different floats apart. A number takes at most 15
  // characters in this form, so seven of them with six bars and the final null need 112 bytes.
  char reals[160];
  std::snprintf(reals, sizeof reals, "%.9g|%.9g|%.9g|%.9g|%.9g|%.9g|%.9g", line.rlgth, line.t1,
                line.t2, line.t3, line.l1, line.l2, line.l3);
  return std::to_string(line.post) + "|" + line.horse + "|" + reals + "|" + line.comment + "|" +
         line.trk + "|" + line.s + "|" + line.cd + "|" + std::to_string(line.bris);
}

TEST(RaceLineAsRead, GivesWhatTheRaceFileGivesBack) {
  struct Case {
    const char* what;
    void (*change)(RaceLine&);
    std::string want;
  };
  // The place of a bad field decides how much is lost. A post of 100 fails first and clears the
  // whole line, a bad T2 leaves post, horse, RLgth and T1, and a bad BRIS, being last, costs just
  // itself.
  const Case cases[] = {
      {"as written", [](RaceLine&) {},
       "7|SEA HERO  |8.30000019|23.3999996|47.1199989|72.8499985|1.5|0.5|12.25|"
       " 1-C - 45-   stalked,wknd|  CD|D|ft|95"},
      {"rounded half away from zero at the field's decimals",
       [](RaceLine& l) {
         // These three values are exact in binary, so they are true ties. Rounding half to even
         // would give 8.2, 22.12 and -0.12 in place of 8.3, 22.13 and -0.13.
         l.rlgth = 8.25f;
         l.t1 = 22.125f;
         l.l1 = -0.125f;
       },
       "7|SEA HERO  |8.30000019|22.1299992|47.1199989|72.8499985|-0.129999995|0.5|12.25|"
       " 1-C - 45-   stalked,wknd|  CD|D|ft|95"},
      {"fewer decimals where too wide",
       [](RaceLine& l) {
         // 1234.50 is seven characters for six columns and drops one decimal without changing
         // value; 100.25 has five columns and changes to 100.3.
         l.t3 = 1234.5f;
         l.l3 = 100.25f;
       },
       "7|SEA HERO  |8.30000019|23.3999996|47.1199989|1234.5|1.5|0.5|100.300003|"
       " 1-C - 45-   stalked,wknd|  CD|D|ft|95"},
      {"-0.001 as +0", [](RaceLine& l) { l.l2 = -0.001f; },
       "7|SEA HERO  |8.30000019|23.3999996|47.1199989|72.8499985|1.5|0|12.25|"
       " 1-C - 45-   stalked,wknd|  CD|D|ft|95"},
      {"asterisks: the field and every later one cleared", [](RaceLine& l) { l.t2 = 1234567.0f; },
       "7|SEA HERO  |8.30000019|23.3999996|0|0|0|0|0|                         |    | |  |0"},
      {"not a number: asterisks", [](RaceLine& l) { l.t1 = NAN; },
       "7|SEA HERO  |8.30000019|0|0|0|0|0|0|                         |    | |  |0"},
      {"a post of three digits: the whole line cleared", [](RaceLine& l) { l.post = 100; },
       "0|          |0|0|0|0|0|0|0|                         |    | |  |0"},
      {"BRIS above 999 as 0", [](RaceLine& l) { l.bris = 1000; },
       "7|SEA HERO  |8.30000019|23.3999996|47.1199989|72.8499985|1.5|0.5|12.25|"
       " 1-C - 45-   stalked,wknd|  CD|D|ft|0"},
      {"BRIS below -99 as 0, -99 itself kept", [](RaceLine& l) { l.bris = -100; },
       "7|SEA HERO  |8.30000019|23.3999996|47.1199989|72.8499985|1.5|0.5|12.25|"
       " 1-C - 45-   stalked,wknd|  CD|D|ft|0"},
      {"texts cut or padded to their widths",
       [](RaceLine& l) {
         l.horse = "ABCDEFGHIJKL";
         l.comment = "short";
         l.trk = "C";
       },
       "7|ABCDEFGHIJ|8.30000019|23.3999996|47.1199989|72.8499985|1.5|0.5|12.25|"
       "short                    |C   |D|ft|95"},
  };
  for (const Case& c : cases) {
    // A new sample for each case, so that one case's change does not reach the next.
    RaceLine line = SampleLine();
    c.change(line);
    EXPECT_EQ(Shown(RaceLineAsRead(line)), c.want) << c.what;
  }
  RaceLine minus_99 = SampleLine();
  minus_99.bris = -99;
  EXPECT_EQ(RaceLineAsRead(minus_99).bris, -99);
  RaceLine minus_zero = SampleLine();
  minus_zero.l2 = -0.001f;
  // -0.0f compares equal to 0.0f, so the sign bit has to be looked at separately.
  EXPECT_FALSE(std::signbit(RaceLineAsRead(minus_zero).l2));
}

// A length that does not fit its five columns, or is not a number, reads as 0, and the class
// beside it is still kept: NAN with "X" gives 0 and "X" padded to sixteen.
TEST(RaceFileHeaderAsRead, TheLengthAtOneDecimalAndTheClassAtSixteenColumns) {
  struct Case {
    float race_length;
    const char* race_class;
    float want_length;
    const char* want_class;
  };
  for (const Case& c :
       {Case{1830 / 220.0f, "ALW 40000", 8.3f, "ALW 40000       "},
        Case{6.0f, "D C    25000  3U", 6.0f, "D C    25000  3U"},
        Case{6.0f, "A CLASS OF MORE THAN SIXTEEN", 6.0f, "A CLASS OF MORE "},
        Case{123456.0f, "", 0.0f, "                "}, Case{NAN, "X", 0.0f, "X               "}}) {
    const RaceFileHeader header = RaceFileHeaderAsRead(c.race_length, c.race_class);
    EXPECT_EQ(header.race_length, c.want_length) << c.race_length;
    EXPECT_EQ(header.race_class, c.want_class) << c.race_class;
  }
}

TEST(RaceLengthRecord, IsFiveColumnsWithOneDecimal) {
  EXPECT_EQ(FormatRaceLengthRecord(1830 / 220.0f), "  8.3");
  EXPECT_EQ(FormatRaceLengthRecord(6.0f), "  6.0");
  EXPECT_EQ(ParseRaceLengthRecord("  8.3"), 8.3f);
  // Without a written point the last digit is taken as the decimal, so 85 reads as 8.5.
  EXPECT_EQ(ParseRaceLengthRecord("   85"), 8.5f);
}

TEST(ProposedRaceFileName, TakesThreeCharactersOfTheBaseNameAndTheRaceNumber) {
  struct Case {
    const char* base_name;
    int race;
    const char* want;
  };
  // Short names keep their blanks: "AB" gives "AB R3.TMP". The result is padded to twelve bytes
  // but not cut to them: two three-byte characters, a blank and "R3.TMP" make thirteen. Some
  // literals are split in two because a hex escape would otherwise take in the digits after it.
  for (const Case& c : {Case{"ABC0501 ", 7, "ABCR7.TMP   "}, Case{"ABC0501 ", 9, "ABCR9.TMP   "},
                        Case{"ABC0501 ", 10, "ABCR10.TMP  "}, Case{"AB      ", 3, "AB R3.TMP   "},
                        Case{"X       ", 12, "X  R12.TMP  "},
                        // Characters, not bytes: the É of ABÉ0821 (C3 89) whole, the name's
                        // twelve columns still bytes; Latin-1's É (C9) one byte as before.
                        Case{"AB\xC3\x89"
                             "0821",
                             1, "AB\xC3\x89R1.TMP  "},
                        Case{"\xC3\x89      ", 2, "\xC3\x89  R2.TMP  "},
                        Case{"\xE6\x97\xA5\xE6\x9C\xAC  ", 3, "\xE6\x97\xA5\xE6\x9C\xAC R3.TMP"},
                        Case{"AB\xC9"
                             "0821 ",
                             4, "AB\xC9R4.TMP   "}}) {
    EXPECT_EQ(ProposedRaceFileName(c.base_name, c.race), c.want) << c.base_name << c.race;
  }
}

}  // namespace
}  // namespace trans
