/*
 * Pins the columns of the screen records, then runs the edit dialogue and the writing step
 * together on scripted answers. The fixture holds a race file in a scratch directory; a test opens
 * it, feeds a ScriptedConsole, and compares both the screen and the bytes left in the file.
 * WrittenLines closes the file, so it has to come after the edit. Expected dialogue texts are
 * built with the same formatting functions as the program, so only the two RecordColumns tests
 * would notice a shifted column.
 */
#include "trans/edit.h"

#include <gtest/gtest.h>

#include <string>

#include "console/test_console.h"
#include "platform/scratch_directory.h"
#include "trans/race_file_format.h"
#include "trans/translation.h"

namespace trans {
namespace {

using console::testing::At20;
using console::testing::ScriptedConsole;
using platform::ScratchDirectory;

// What the screen shows of a record: all but its carriage-control character.
std::string Shown(const std::string& record) { return record.substr(1); }

// The deletion question after an answer: its empty line opens, each of its lines ends the one
// before.
const std::string kAskLine =
    "\r\n" + std::string(8, ' ') + "  Enter Past Performance Line to be Deleted;" + "\r\n" +
    std::string(8, ' ') + "  Enter 1, 2, 3 or 4 (9 to Scratch This Horse) = ";

// The lines differ only in the digit that opens their comment, 1 to 3, which is enough to tell
// which of them reached the file. Texts are filled to their full field widths, 25 for the comment
// and 30 for the remark, because the column tests join them in unpadded.
HorseRecord ThreeLineHorse() {
  HorseRecord horse;
  horse.post_position = 4;
  horse.horse_name = "SEA HERO  ";
  horse.race_length = 6;
  for (int i = 0; i < 3; ++i) {
    PastLine& line = horse.lines[i];
    line.rlgth = 6;
    line.t1 = 22.4f;
    line.t2 = 45.8f;
    line.t3 = 70.2f;
    line.l3 = 0.5f;
    line.comment = " " + std::to_string(i + 1) + "-AB- 12-   brushed st  ";
    line.track_code = " SAR";
    line.surface = "D";
    line.track_condition = "ft";
    line.remark = std::string(20, ' ') + "drew clear";
    line.bris = 88;
    line.percent_early = 52.288f;
  }
  return horse;
}

// Each literal piece includes the blank gap before its field: RLgth is formatted in 21 to 25, and
// its piece starts at 20. A value below 1 shows no leading zero, so 0.5 appears as .50.
TEST(LineDisplay, RecordColumns) {
  HorseRecord horse = ThreeLineHorse();
  EXPECT_EQ(DisplayRecord1(horse, 2, 'D'), std::string("    ")  // 1-4
                                               + "SEA HERO  "   // 5-14
                                               + "  2 D"        // 15-19: line number, mark
                                               + "   6.0"       // 20-25 RLgth
                                               + "   22.40"     // 26-33 T1
                                               + "   .50"       // 34-39 L3
                                               + " " + horse.lines[1].comment     // 40-65
                                               + "  SAR D ft");                   // 66-75
  // The percentage 52.288 must come out as 52.29, which shows that it is rounded and not cut off.
  EXPECT_EQ(DisplayRecord2(horse.lines[1]), std::string(8, ' ')                   // 1-8
                                                + horse.lines[1].remark           // 9-38
                                                + "  BRIS =  88; 52.29 %Early");  // 39-64
}

TEST(EchoRecord, RecordColumns) {
  HorseRecord horse = ThreeLineHorse();
  EXPECT_EQ(EchoRecord(horse, 3), std::string(" SEA HERO  ")          // 1-11
                                      + "  3  "                       // 12-16
                                      + "   6.0"                      // 17-22 RLgth
                                      + "   22.40"                    // 23-30 T1
                                      + "   .50"                      // 31-36 L3
                                      + " " + horse.lines[2].comment  // 37-62
                                      + "  SAR D ft    88");          // 63-78
}

// The edit dialogue of a horse, then its lines written and echoed, as TRANS runs them.
void EditAndWrite(console::Console& console, int npp, const HorseRecord& horse,
                  std::string_view race_class, RaceFile& race_file) {
  // AskEdit is an argument of the call, so the whole dialogue is over before WriteAndEcho puts out
  // anything.
  WriteAndEcho(console, npp, horse, AskEdit(console, npp, horse, race_class), race_file);
}

class EditTest : public ::testing::Test {
 protected:
  // Opening gets a console of its own, so whatever it shows or reads stays out of the screen and
  // the answers that the test checks. The name ABC and the race number 5 lead to the file
  // ABCR5.TMP that WrittenLines reads.
  void OpenRaceFile() {
    ScriptedConsole keyboard("\n");
    race_file_.Open(keyboard.console(), "ABC     ", 5, {"  6.0", "D C   12500  3UF"});
  }
  // The race file after the edit, without its two header records.
  std::string WrittenLines() {
    // Closing comes first so that the file is complete when read; it also lets a test open the
    // race file again for another round.
    race_file_.Close();
    std::string bytes = ScratchDirectory::Read("ABCR5.TMP");
    std::string header = "  6.0\r\nD C   12500  3UF\r\n";
    // The header is 25 bytes, 5 and 16 characters with a CR LF after each. Checking it here means
    // that the tests compare only line records, and an empty result means that no line was
    // written.
    EXPECT_EQ(bytes.substr(0, header.size()), header);
    return bytes.substr(header.size());
  }
  static std::string Written(const HorseRecord& horse, int line) {
    return FormatRaceLine(RaceLineOf(horse, horse.lines[line - 1])) + "\r\n";
  }

  // Declared before race_file_ and therefore destroyed after it, so the directory outlives the
  // file object that works in it.
  ScratchDirectory dir_;
  RaceFile race_file_;
};

TEST_F(EditTest, ScreenBeforeTheFirstQuestion) {
  OpenRaceFile();
  HorseRecord horse = ThreeLineHorse();
  ScriptedConsole keyboard("N\n");
  EditAndWrite(keyboard.console(), 2, horse, "D C   12500  3UF", race_file_);
  std::string want =
      At20(" Today's Race Conditions: D C   12500  3UF") + At20(" Race Length:   6.0 Furlongs") +
      "\r\n" + "\r\n" + Shown(DisplayRecord1(horse, 1, ' ')) + "\r\n" +
      Shown(DisplayRecord2(horse.lines[0])) + "\r\n" + Shown(DisplayRecord1(horse, 2, ' ')) +
      "\r\n" + Shown(DisplayRecord2(horse.lines[1])) + "\r\n" + "\r\n" +
      "    Any Deletions? (Y/N) N" + "\r\n" + Shown(EchoRecord(horse, 1)) + "\r\n" +
      Shown(EchoRecord(horse, 2));
  EXPECT_EQ(keyboard.screen(), want);
  EXPECT_EQ(WrittenLines(), Written(horse, 1) + Written(horse, 2));
}

TEST_F(EditTest, AnythingButYesWritesEveryQualifyingLine) {
  // The answer "no" is longer than the single character the question reads.
  for (const char* answer : {"\n", "n\n", "x\n", "no\n"}) {
    OpenRaceFile();
    HorseRecord horse = ThreeLineHorse();
    horse.lines[1].t2 = 0;  // shown, never written
    ScriptedConsole keyboard(answer);
    EditAndWrite(keyboard.console(), 3, horse, "", race_file_);
    std::string written = WrittenLines();
    EXPECT_EQ(written, Written(horse, 1) + Written(horse, 3)) << answer;
    EXPECT_NE(keyboard.screen().find(Shown(DisplayRecord1(horse, 2, ' '))), std::string::npos);
    // With a blank mark, the display record from its name onward has the same characters as the
    // start of the echo. Only the BRIS rating at the end of the echo keeps this search from
    // matching the display.
    EXPECT_EQ(keyboard.screen().find(Shown(EchoRecord(horse, 2))), std::string::npos);
  }
}

TEST_F(EditTest, DeletingLineTwoOfThree) {
  OpenRaceFile();
  HorseRecord horse = ThreeLineHorse();
  // A small y is accepted, 2 is the line, and the empty answer ends the deletions.
  ScriptedConsole keyboard("y\n2\n\n");
  EditAndWrite(keyboard.console(), 3, horse, "", race_file_);
  std::string screen = keyboard.screen();
  std::string after_question =
      "    Any Deletions? (Y/N) N" + kAskLine +
      // After the answer no line is open: the display's first record needs no line end.
      Shown(DisplayRecord1(horse, 1, ' ')) + "\r\n" + Shown(DisplayRecord2(horse.lines[0])) +
      "\r\n" + Shown(DisplayRecord1(horse, 2, 'D')) + "\r\n" +
      Shown(DisplayRecord2(horse.lines[1])) + "\r\n" + Shown(DisplayRecord1(horse, 3, ' ')) +
      "\r\n" + Shown(DisplayRecord2(horse.lines[2])) + "\r\n" +
      At20("    Any More Deletions? (Y/N) N") + "\r\n" + Shown(EchoRecord(horse, 1)) + "\r\n" +
      Shown(EchoRecord(horse, 3));
  // The sizes are unsigned: with a shorter screen, the subtraction below would wrap round and
  // substr would throw instead of giving a readable failure.
  ASSERT_GE(screen.size(), after_question.size());
  EXPECT_EQ(screen.substr(screen.size() - after_question.size()), after_question);
  EXPECT_EQ(WrittenLines(), Written(horse, 1) + Written(horse, 3));
}

TEST_F(EditTest, NineScratchesEvenAfterADeletion) {
  OpenRaceFile();
  HorseRecord horse = ThreeLineHorse();
  ScriptedConsole keyboard("Y\n1\nY\n9\n");
  EditAndWrite(keyboard.console(), 3, horse, "", race_file_);
  const std::string prompt = "  Enter 1, 2, 3 or 4 (9 to Scratch This Horse) = ";
  std::string screen = keyboard.screen();
  // Ending on the prompt shows that the 9 brings no new display, no further question and no echo.
  EXPECT_EQ(screen.substr(screen.size() - prompt.size()), prompt);
  EXPECT_EQ(WrittenLines(), "");
}

TEST_F(EditTest, OtherDeletionAnswersAskAgain) {
  OpenRaceFile();
  HorseRecord horse = ThreeLineHorse();
  // After the Y come four refused answers (empty, 0, 7 and x) and then 3, which makes five
  // askings; the N ends the deletions.
  ScriptedConsole keyboard("Y\n\n0\n7\nx\n3\nN\n");
  EditAndWrite(keyboard.console(), 3, horse, "", race_file_);
  std::string screen = keyboard.screen();
  // Each refused answer is followed by the whole question again: its empty line and both lines.
  std::string five_asks = "    Any Deletions? (Y/N) N";
  for (int i = 0; i < 5; ++i) five_asks += kAskLine;
  // Adding the first display record fixes the count: a sixth asking would stand between the fifth
  // and the display, and the search would fail.
  five_asks += Shown(DisplayRecord1(horse, 1, ' '));
  EXPECT_NE(screen.find(five_asks), std::string::npos);
  EXPECT_EQ(WrittenLines(), Written(horse, 1) + Written(horse, 2));
}

// OpenRaceFile is left out on purpose, so race_file_ is still closed when WriteAndEcho tests it.
TEST_F(EditTest, WithoutARaceFileNothingIsEchoed) {
  HorseRecord horse = ThreeLineHorse();
  ScriptedConsole keyboard("\n");
  EditAndWrite(keyboard.console(), 3, horse, "", race_file_);
  const std::string question = "    Any Deletions? (Y/N) N";
  std::string screen = keyboard.screen();
  // WriteAndEcho asks for its empty line before it tests the file, yet the screen must still end
  // with the question.
  EXPECT_EQ(screen.substr(screen.size() - question.size()), question);
}

}  // namespace
}  // namespace trans
