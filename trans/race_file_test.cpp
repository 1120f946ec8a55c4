#include "trans/race_file.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/run_failure.h"
#include "trans/test_support.h"

namespace trans {
namespace {

PastLine Qualifying() {
  PastLine line;
  line.rlgth = 6;
  line.t1 = 22.4f;
  line.t2 = 45.8f;
  line.t3 = 70.2f;
  line.comment = " 1-AB- 12-   brushed st  ";
  return line;
}

TEST(Qualifies, NeedsBothCallTimesAndFourAndAHalfFurlongs) {
  struct Case {
    float rlgth, t1, t2, t3;
    bool want;
  };
  for (const Case& c : {Case{6, 22.4f, 45.8f, 70.2f, true}, Case{990 / 220.0f, 22, 45, 52, true},
                        Case{989 / 220.0f, 22, 45, 52, false}, Case{6, 0, 45.8f, 70.2f, false},
                        Case{6, 22.4f, 0, 70.2f, false}, Case{6, 22.4f, 45.8f, 0, true}}) {
    PastLine line;
    line.rlgth = c.rlgth;
    line.t1 = c.t1;
    line.t2 = c.t2;
    line.t3 = c.t3;
    EXPECT_EQ(Qualifies(line), c.want) << c.rlgth << " " << c.t1 << " " << c.t2 << " " << c.t3;
  }
}

TEST(RaceLineOf, TakesTheHorseAndTheLine) {
  HorseRecord horse;
  horse.post_position = 4;
  horse.horse_name = "SEA HERO  ";
  PastLine line = Qualifying();
  line.l1 = 1;
  line.l2 = 2;
  line.l3 = 3;
  line.track_code = " SAR";
  line.surface = "T";
  line.track_condition = "gd";
  line.bris = 88;
  RaceLine out = RaceLineOf(horse, line);
  EXPECT_EQ(out.post, 4);
  EXPECT_EQ(out.horse, "SEA HERO  ");
  EXPECT_EQ(out.rlgth, 6.0f);
  EXPECT_EQ(out.t1, 22.4f);
  EXPECT_EQ(out.t2, 45.8f);
  EXPECT_EQ(out.t3, 70.2f);
  EXPECT_EQ(out.l1, 1.0f);
  EXPECT_EQ(out.l2, 2.0f);
  EXPECT_EQ(out.l3, 3.0f);
  EXPECT_EQ(out.comment, line.comment);
  EXPECT_EQ(out.trk, " SAR");
  EXPECT_EQ(out.s, "T");
  EXPECT_EQ(out.cd, "gd");
  EXPECT_EQ(out.bris, 88);
}

using RaceFileTest = InScratchDirectory;

TEST_F(RaceFileTest, ProposedNameKeptWritesHeaderAndQualifyingLines) {
  ScriptedConsole keyboard("\n");
  RaceFile race_file;
  race_file.Open(keyboard.console(), "ABC0501 ", 1, 1830 / 220.0f, "D C   12500  3UF");
  EXPECT_EQ(keyboard.screen(), At20(" Is File Name ABCR1.TMP   OK for Output? (Y/N) Y"));

  HorseRecord horse;
  horse.post_position = 4;
  horse.horse_name = "SEA HERO  ";
  horse.lines[0] = Qualifying();
  horse.lines[1] = Qualifying();
  horse.lines[1].t2 = 0;  // dropped
  horse.lines[2] = Qualifying();
  horse.lines[2].t3 = 0;          // missing final time: still written
  horse.lines[3] = Qualifying();  // beyond NPP 3
  race_file.WriteQualifyingLines(3, horse);
  race_file.Close();
  EXPECT_FALSE(race_file.is_open());

  PastLine third = horse.lines[2];
  EXPECT_EQ(FileBytes("ABCR1.TMP"), "  8.3\r\nD C   12500  3UF\r\n" +
                                        FormatRaceLine(RaceLineOf(horse, horse.lines[0])) + "\r\n" +
                                        FormatRaceLine(RaceLineOf(horse, third)) + "\r\n");
  EXPECT_EQ(FormatRaceLine(RaceLineOf(horse, third)).substr(37, 6), "   .00");
}

TEST_F(RaceFileTest, NoAsksForANewName) {
  ScriptedConsole keyboard("no\nMYRACE.TMP\n");
  RaceFile race_file;
  race_file.Open(keyboard.console(), "ABC0501 ", 12, 6, "D A    25000 3UF");
  race_file.Close();
  EXPECT_EQ(keyboard.screen(), At20(" Is File Name ABCR12.TMP  OK for Output? (Y/N) Y") +
                                   At20(" Enter A New Output File Name") +
                                   At20(" For Race Number12; It Must be a") +
                                   At20(" New File Name (Suggest .TMP Extension) = "));
  EXPECT_EQ(FileBytes("MYRACE.TMP"), "  6.0\r\nD A    25000 3UF\r\n");
  EXPECT_FALSE(std::filesystem::exists("ABCR12.TMP"));
}

TEST_F(RaceFileTest, OpeningTheNextRaceClosesTheOpenOne) {
  ScriptedConsole keyboard("Y\nyes\n");
  RaceFile race_file;
  race_file.Open(keyboard.console(), "AB      ", 9, 6, "");
  race_file.Open(keyboard.console(), "AB      ", 10, 8.5f, "");
  EXPECT_EQ(FileBytes("AB R9.TMP"), "  6.0\r\n" + std::string(16, ' ') + "\r\n");
  race_file.Close();
  EXPECT_EQ(FileBytes("AB R10.TMP"), "  8.5\r\n" + std::string(16, ' ') + "\r\n");
  // The empty line after the first answer is ended by the next empty line.
  EXPECT_EQ(keyboard.screen(), At20(" Is File Name AB R9.TMP   OK for Output? (Y/N) Y") + "\r\n" +
                                   At20(" Is File Name AB R10.TMP  OK for Output? (Y/N) Y"));
}

TEST_F(RaceFileTest, ANameThatCannotBeCreatedEndsTheRun) {
  ScriptedConsole keyboard("n\nNO/SUCH.TMP\n");
  RaceFile race_file;
  try {
    race_file.Open(keyboard.console(), "ABC0501 ", 1, 6, "");
    FAIL() << "opened";
  } catch (const platform::RunFailure& failure) {
    EXPECT_STREQ(failure.what(), " Cannot Write File NO/SUCH.TMP");
  }
}

}  // namespace
}  // namespace trans
