// End-to-end runs of TRANS through the built `handicap`: menu entry T on a small card file written
// by the test, the answers piped in, the screen compared byte for byte up to the end of TRANS's
// output (PACE follows and ends the run at its first question, by end of input).
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/e2e_fixtures.h"
#include "tests/expected_messages.h"

namespace tests {
namespace {

// --- Card files, laid out by hand from the card columns for two and three lines per horse. ---

struct PastPerformance {
  std::string comment_number, track, condition, distance, surface, remark, words, code;
  std::string l1, l2, l3, bris;
  std::string t2f, t4f, t6f, t8f, t10f, final_time;
};

struct Horse {
  std::string race, post, distance, surface, type, age_sex, purse, claiming, name;
  std::vector<PastPerformance> lines;
};

// Where line 1 of a per-line group stands, and the width of one entry.
struct Group {
  int record, first_column, width;
};

struct PerLineColumns {
  Group comment_number, track, condition, distance, surface, remark, words, code;
  Group l1, l2, l3, bris, t2f, t4f, t6f, t8f, t10f, final_time;
};

const PerLineColumns& ColumnsFor(int npp) {
  static const PerLineColumns two = {{1, 49, 5}, {1, 60, 4},  {1, 68, 2}, {1, 72, 7}, {1, 86, 1},
                                     {2, 1, 30}, {2, 61, 16}, {3, 1, 3},  {3, 7, 7},  {3, 21, 7},
                                     {3, 35, 7}, {3, 49, 4},  {3, 57, 8}, {4, 1, 8},  {4, 17, 8},
                                     {4, 33, 8}, {4, 49, 8},  {4, 65, 8}};
  static const PerLineColumns three = {
      {1, 49, 5},  {1, 66, 4}, {1, 78, 2}, {1, 84, 7}, {1, 105, 1}, {2, 1, 30},
      {2, 91, 16}, {3, 17, 3}, {3, 26, 7}, {3, 47, 7}, {3, 68, 7},  {3, 89, 4},
      {3, 101, 8}, {4, 1, 8},  {4, 25, 8}, {4, 49, 8}, {4, 73, 8},  {4, 97, 8}};
  return npp == 2 ? two : three;
}

using CardRecords = std::array<std::string, 4>;

void Place(CardRecords& records, int record, int column, const std::string& text) {
  records[record - 1].replace(column - 1, text.size(), text);
}

void PlaceLine(CardRecords& records, const Group& group, int line, const std::string& text) {
  int column = group.first_column + group.width * (line - 1);
  Place(records, group.record, column, Right(group.width, text));
}

std::string CardFile(int npp, const std::vector<Horse>& horses) {
  const PerLineColumns& c = ColumnsFor(npp);
  std::string bytes;
  for (const Horse& horse : horses) {
    CardRecords records;
    records.fill(std::string(176, ' '));
    Place(records, 1, 1, Right(2, horse.race));
    Place(records, 1, 3, Right(2, horse.post));
    Place(records, 1, 5, Right(6, horse.distance));
    Place(records, 1, 11, " " + horse.surface + " ");
    Place(records, 1, 14, Left(3, horse.type));
    Place(records, 1, 17, Left(4, horse.age_sex));
    Place(records, 1, 21, Right(9, horse.purse));
    Place(records, 1, 30, Right(8, horse.claiming));
    Place(records, 1, 39, Left(10, horse.name));
    for (int i = 1; i <= static_cast<int>(horse.lines.size()); ++i) {
      const PastPerformance& pp = horse.lines[i - 1];
      // Comment numbers: 5 columns for line 1, then 6 for each later line.
      int number_column = i == 1 ? 49 : 54 + 6 * (i - 2);
      Place(records, 1, number_column, Right(i == 1 ? 5 : 6, pp.comment_number));
      PlaceLine(records, c.track, i, pp.track);
      Place(records, c.condition.record, c.condition.first_column + 2 * (i - 1),
            Left(2, pp.condition));
      PlaceLine(records, c.distance, i, pp.distance);
      PlaceLine(records, c.surface, i, pp.surface);
      PlaceLine(records, c.remark, i, pp.remark);
      if (npp == 3 && i == 3) {
        Place(records, 3, 1, Right(16, pp.words));  // the comment words of line 3 stand in record 3
      } else {
        PlaceLine(records, c.words, i, pp.words);
      }
      PlaceLine(records, c.code, i, pp.code);
      PlaceLine(records, c.l1, i, pp.l1);
      PlaceLine(records, c.l2, i, pp.l2);
      PlaceLine(records, c.l3, i, pp.l3);
      PlaceLine(records, c.bris, i, pp.bris);
      PlaceLine(records, c.t2f, i, pp.t2f);
      PlaceLine(records, c.t4f, i, pp.t4f);
      PlaceLine(records, c.t6f, i, pp.t6f);
      PlaceLine(records, c.t8f, i, pp.t8f);
      PlaceLine(records, c.t10f, i, pp.t10f);
      PlaceLine(records, c.final_time, i, pp.final_time);
    }
    for (const std::string& record : records) bytes += record + "\r\n";
  }
  return bytes;
}

// --- A card of three races, two past performance lines per horse. ---

std::vector<Horse> ThreeRaceCard() {
  PastPerformance blank;
  return {
      {"1",
       "1",
       "1320",
       "D",
       "AL",
       "3U",
       "25000",
       "",
       "FAST ONE",
       {{"12", "SAR", "ft", "1320", "D", "dueled, gave way", "led,faded", "E", "1.5", "2.0", "1.25",
         "85", "22.40", "45.80", "58.10", "", "", "70.20"},
        {"1234", "BEL", "gd", "1100", "D", "bumped start", "bumped st", "S", "3", "2.5", ".5",
         "102", "21.90", "45.10", "", "", "", "57.80"}}},
      {"1",
       "2",
       "1320",
       "D",
       "AL",
       "3U",
       "25000",
       "",
       "SLOW TWO",
       {{"4", "SAR", "ft", "880", "D", "", "", "", "", "", "", "60", "22.00", "46.00", "", "", "",
         "46.00"},
        {"5", "SAR", "ft", "1320", "D", "", "", "", "", "", "", "61", "22.50", "", "", "", "",
         "71.00"}}},
      {"2",
       "5",
       "1870",
       "T",
       "C",
       "4U",
       "9000",
       "12500",
       "MIDDLE",
       {{"56", "GP", "fm", "1870", "T", "wide", "wide,evenly", "C", "4.0", "3.5", "10.25", "78",
         "23.00", "47.10", "71.30", "", "", "104.50"},
        blank}},
      {"3",
       "10",
       "-1980",
       "D",
       "S",
       "2F",
       "50000",
       "",
       "LAST HORSE",
       {{"7", "CD", "sy", "2200", "D", "", "rallied,up", "P", ".25", "", "", "99", "23.50", "48.00",
         "72.40", "98.20", "", "123.40"},
        {"", "CD", "ft", "990", "D", "", "", "", "", "", "", "", "22.10", "46.00", "", "", "",
         "52.90"}}},
  };
}

// A race-file line record, column by column: the values as they must stand in their columns.
std::string LineRecord(const std::string& post, const std::string& horse, const std::string& rlgth,
                       const std::string& t1, const std::string& t2, const std::string& t3,
                       const std::string& l1, const std::string& l2, const std::string& l3,
                       const std::string& comment, const std::string& trk, const std::string& s,
                       const std::string& cd, const std::string& bris) {
  std::string record = "  " + post + "  " + horse + " " + rlgth + " " + t1 + " " + t2 + " " + t3 +
                       " " + l1 + " " + l2 + " " + l3 + " " + comment + " " + trk + " " + s + " " +
                       cd + "  " + bris + "\r\n";
  EXPECT_EQ(record.size(), 105u) << record;
  return record;
}

const std::string kRace1File =
    "  6.0\r\n"
    "D AL   25000 3U \r\n" +
    LineRecord(" 1", "FAST ONE  ", "  6.0", " 22.40", " 45.80", " 70.20", " 1.50", " 2.00", " 1.25",
               " 1- E- 12-      led,faded", " SAR", "D", "ft", "  85") +
    // 1100 yards is 5 furlongs; "3" without a point has two implied decimals; 1234 does not fit
    // the comment number's 3 columns.
    LineRecord(" 1", "FAST ONE  ", "  5.0", " 21.90", " 45.10", " 57.80", "  .03", " 2.50", "  .50",
               " 2- S-***-      bumped st", " BEL", "D", "gd", " 102");
// 8.5 furlongs: the first call at 4 furlongs, the second at 6.
const std::string kRace2File =
    "  8.5\r\nT C   12500  4U \r\n" +
    LineRecord(" 5", "MIDDLE    ", "  8.5", " 47.10", " 71.30", "104.50", " 4.00", " 3.50", "10.25",
               " 1- C- 56-    wide,evenly", "  GP", "T", "fm", "  78");
// An "about" distance of -1980 yards is a 9-furlong race. Line 1 (10 furlongs) takes the 4- and
// 8-furlong times; line 2, exactly 4.5 furlongs, qualifies.
const std::string kRace3File =
    "  9.0\r\nD S    50000 2F \r\n" +
    LineRecord("10", "LAST HORSE", " 10.0", " 48.00", " 98.20", "123.40", "  .25", "  .00", "  .00",
               " 1- P-  7-     rallied,up", "  CD", "D", "sy", "  99") +
    LineRecord("10", "LAST HORSE", "  4.5", " 22.10", " 46.00", " 52.90", "  .00", "  .00", "  .00",
               " 2-  -  0-" + std::string(15, ' '), "  CD", "D", "ft", "   0");

// --- Screen expectations. ---

// A line at record column 20 when a line is open: its line end, then 18 blanks and the text.

// The Shell from its banner to the menu prompt (the answers are not echoed).
std::string ShellThroughMenu() {
  return At20(" QELT Shell - Pace Handicapping of a Day's Card") +
         At20(" Enter The Full Name of the *.DRF File That") +
         At20(" You Downloaded from BRIS =  ") +
         At20(" Enter No. of Past Performances (1 to 4) = ") + ShellMenu();
}

// TRANS's opening up to the card-file banner.
std::string TransOpening() {
  return At20("You may translate the entire card or a single race.") + "\r\n" +
         At20("Translate the entire card? (Y/N) Y") + At20(" Reading Card File ABC0501 .INP");
}

class TransRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = NewScratchDirectory(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void WriteCard(int npp, const std::vector<Horse>& horses) {
    WriteBytes(dir_ + "/ABC0501.INP", CardFile(npp, horses));
  }
  // Runs entry T; the run ends at PACE's first question.
  ProgramRun Run(const std::string& npp, const std::string& trans_answers) {
    ProgramRun run =
        RunProgram(HANDICAP_EXE, dir_, "ABC0501.DRF\n" + npp + "\nT\n" + trans_answers);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "handicap: end of input\n");
    return run;
  }
  std::string File(const std::string& name) { return ReadBytes(dir_ + "/" + name); }
  bool Exists(const std::string& name) { return FileExists(dir_ + "/" + name); }

  static void ExpectScreenBegins(const ProgramRun& run, const std::string& want) {
    ASSERT_GE(run.screen.size(), want.size()) << run.screen;
    EXPECT_EQ(run.screen.substr(0, want.size()), want);
  }

  std::string dir_;
};

TEST_F(TransRun, EntireCardOfThreeRacesWritesThreeRaceFiles) {
  WriteCard(2, ThreeRaceCard());
  ProgramRun run = Run("2", "\nN\n\n\n\n");
  // After each file-name answer an empty line opens; the next race's empty line ends it.
  std::string want = ShellThroughMenu() + TransOpening() + "\r\n" +
                     At20(" Edit While Translating? (Y/N) Y") +
                     Announcement(" 1:  6.0", "D AL   25000 3U ", "ABCR1.TMP   ") + "\r\n" +
                     Announcement(" 2:  8.5", "T C   12500  4U ", "ABCR2.TMP   ") + "\r\n" +
                     Announcement(" 3:  9.0", "D S    50000 2F ", "ABCR3.TMP   ");
  ExpectScreenBegins(run, want);
  EXPECT_EQ(run.screen.find("Is File Name", want.size()), std::string::npos);
  EXPECT_EQ(File("ABCR1.TMP"), kRace1File);
  EXPECT_EQ(File("ABCR2.TMP"), kRace2File);
  EXPECT_EQ(File("ABCR3.TMP"), kRace3File);
}

TEST_F(TransRun, SingleRaceInTheMiddleOfTheCardAfterARefusedNumber) {
  WriteCard(2, ThreeRaceCard());
  ProgramRun run = Run("2", "N\nx\n2\nno\n\n");
  // The refusal follows the answer at once: after a read no line is open.
  std::string want =
      ShellThroughMenu() + TransOpening() + "\r\n" + At20(" Enter the Number of Today's Race") +
      At20(" That you Wish to Handicap = ") + std::string(18, ' ') + " Please Enter a Number" +
      At20(" Enter the Number of Today's Race") + At20(" That you Wish to Handicap = ") +
      At20(" Edit While Translating? (Y/N) Y") +
      Announcement(" 2:  8.5", "T C   12500  4U ", "ABCR2.TMP   ");
  ExpectScreenBegins(run, want);
  EXPECT_EQ(run.screen.find("Race Number", want.size()), std::string::npos);
  EXPECT_EQ(File("ABCR2.TMP"), kRace2File);
  EXPECT_FALSE(Exists("ABCR1.TMP"));
  EXPECT_FALSE(Exists("ABCR3.TMP"));
}

TEST_F(TransRun, SingleRaceNotOnTheCardWritesNothing) {
  WriteCard(2, ThreeRaceCard());
  ProgramRun run = Run("2", "n\n7\nN\n");
  std::string want =
      ShellThroughMenu() + TransOpening() + "\r\n" + At20(" Enter the Number of Today's Race") +
      At20(" That you Wish to Handicap = ") + At20(" Edit While Translating? (Y/N) Y");
  ExpectScreenBegins(run, want);
  EXPECT_EQ(run.screen.find("Race Number", want.size()), std::string::npos);
  for (const char* name : {"ABCR1.TMP", "ABCR2.TMP", "ABCR3.TMP", "ABCR7.TMP"}) {
    EXPECT_FALSE(Exists(name)) << name;
  }
}

TEST_F(TransRun, NoAtTheFileNameAsksForANewName) {
  WriteCard(2, {ThreeRaceCard()[2]});
  ProgramRun run = Run("2", "\nN\nNo\nMIDDLE.TMP\n");
  std::string want =
      ShellThroughMenu() + TransOpening() + "\r\n" + At20(" Edit While Translating? (Y/N) Y") +
      Announcement(" 2:  8.5", "T C   12500  4U ", "ABCR2.TMP   ") +
      At20(" Enter A New Output File Name") + At20(" For Race Number 2; It Must be a") +
      At20(" New File Name (Suggest .TMP Extension) = ");
  ExpectScreenBegins(run, want);
  EXPECT_EQ(File("MIDDLE.TMP"), kRace2File);
  EXPECT_FALSE(Exists("ABCR2.TMP"));
}

TEST_F(TransRun, HorseBeforeAnyRaceIsDropped) {
  // A first horse whose race number reads as 0 matches the starting race number: no race begins
  // and its lines go nowhere.
  Horse no_race = ThreeRaceCard()[2];
  no_race.race = "";
  WriteCard(2, {no_race, ThreeRaceCard()[3]});
  ProgramRun run = Run("2", "\nN\n\n");
  std::string want = ShellThroughMenu() + TransOpening() + "\r\n" +
                     At20(" Edit While Translating? (Y/N) Y") +
                     Announcement(" 3:  9.0", "D S    50000 2F ", "ABCR3.TMP   ");
  ExpectScreenBegins(run, want);
  EXPECT_EQ(run.screen.find("Is File Name", want.size()), std::string::npos);
  EXPECT_EQ(File("ABCR3.TMP"), kRace3File);
  EXPECT_FALSE(Exists("ABCR0.TMP"));
}

TEST_F(TransRun, MissingCardFileEndsTheRun) {
  ProgramRun run = RunProgram(HANDICAP_EXE, dir_, "ABC0501.DRF\n2\nT\n\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "");
  // The Shell's empty line ends the message line, and the end of the program ends the empty one.
  EXPECT_EQ(run.screen, ShellThroughMenu() + TransOpening() +
                            At20(expected::CannotOpenFile("ABC0501.INP")) + "\r\n" + "\r\n");
}

// --- Editing: one race, two horses of three lines. ---

PastPerformance EditLine(const std::string& number, const std::string& distance,
                         const std::string& t2f, const std::string& t4f,
                         const std::string& final_time, const std::string& l2,
                         const std::string& l3, const std::string& code, const std::string& words,
                         const std::string& remark, const std::string& bris) {
  return {number, "AQU", "ft", distance, "D", remark, words, code, "1.0",
          l2,     l3,    bris, t2f,      t4f, "",     "",    "",   final_time};
}

std::vector<Horse> EditCard() {
  // Line 1 is the six-furlong % Early example: 52.29. Line 2, 5.5 furlongs: LV2 = 440 / 23.8,
  // HT2 = 46.5305, LV3 = 330 / 18.5, HT3 = 65.2333, EP = 18.9123, S3 = 17.6444: 51.73. Line 3,
  // no lengths behind: EP = 880 / 46, S3 = 440 / 25: 52.08.
  std::vector<PastPerformance> lines = {
      EditLine("3", "1320", "22.00", "45.00", "70.00", "2.0", "1.0", "S", "drew off",
               "stalked pace, drew off", "80"),
      EditLine("15", "1210", "22.20", "46.00", "64.50", "3.0", "4.0", "E", "faded",
               "pressed, tired", "72"),
      EditLine("", "1320", "22.50", "46.00", "71.00", "", "", "", "", "", "")};
  return {{"1", "3", "1320", "D", "MS", "2F", "40000", "", "EDITED", lines},
          {"1", "4", "1320", "D", "MS", "2F", "40000", "", "SCRATCHED", lines}};
}

// What the screen shows of the line display and the echo (the carriage-control column is not
// shown): hand-worked field texts at their columns.
struct ShownLine {
  std::string number, rlgth, t1, l3, comment, remark, bris, percent_early;
};

const ShownLine kShown[3] = {{" 1", "  6.0", " 22.00", " 1.00", " 1- S-  3-       drew off",
                              "        stalked pace, drew off", "  80", "52.29"},
                             {" 2", "  5.5", " 22.20", " 4.00", " 2- E- 15-          faded",
                              "                pressed, tired", "  72", "51.73"},
                             {" 3", "  6.0", " 22.50", "  .00", " 3-  -  0-" + std::string(15, ' '),
                              std::string(30, ' '), "   0", "52.08"}};

std::string Display(const std::string& name, int line, char mark) {
  const ShownLine& s = kShown[line - 1];
  return "   " + name + " " + s.number + " " + std::string(1, mark) + " " + s.rlgth + "  " + s.t1 +
         " " + s.l3 + " " + s.comment + " " + " AQU" + " " + "D" + " " + "ft" + "\r\n" +
         std::string(7, ' ') + s.remark + "  BRIS =" + s.bris + "; " + s.percent_early + " %Early";
}

// The three lines, each record after the first ending the one before.
std::string Displays(const std::string& name, const std::string& marks) {
  return Display(name, 1, marks[0]) + "\r\n" + Display(name, 2, marks[1]) + "\r\n" +
         Display(name, 3, marks[2]);
}

std::string Echo(const std::string& name, int line) {
  const ShownLine& s = kShown[line - 1];
  return name + " " + s.number + "   " + s.rlgth + "  " + s.t1 + " " + s.l3 + " " + s.comment +
         " " + " AQU" + " " + "D" + " " + "ft" + "  " + s.bris;
}

std::string EditScreenHead(const std::string& name) {
  return At20(" Today's Race Conditions: D MS   40000 2F ") + At20(" Race Length:   6.0 Furlongs") +
         "\r\n" + "\r\n" + Displays(name, "   ") + "\r\n" + "\r\n" + "    Any Deletions? (Y/N) N";
}

const std::string kAskDeletion =
    "\r\n" + std::string(8, ' ') + "  Enter Past Performance Line to be Deleted;" + "\r\n" +
    std::string(8, ' ') + "  Enter 1, 2, 3 or 4 (9 to Scratch This Horse) = ";

TEST_F(TransRun, EditDeletingLineTwoThenScratchingWithNineAfterADeletion) {
  WriteCard(3, EditCard());
  ProgramRun run = Run("3",
                       "\n\n\n"          // entire card, edit, file name kept
                       "Y\n5\n2\n\n"     // EDITED: 5 is refused, line 2 deleted, no more
                       "y\n1\nY\n9\n");  // SCRATCHED: line 1 deleted, then scratched
  std::string want =
      ShellThroughMenu() + TransOpening() + "\r\n" + At20(" Edit While Translating? (Y/N) Y") +
      Announcement(" 1:  6.0", "D MS   40000 2F ", "ABCR1.TMP   ") +
      // EDITED: the edit step's empty line ends the one opened after the file-name answer.
      "\r\n" + EditScreenHead("EDITED    ") + kAskDeletion + kAskDeletion +
      Displays("EDITED    ", " D ") + "\r\n" + At20("    Any More Deletions? (Y/N) N") + "\r\n" +
      Echo("EDITED    ", 1) + "\r\n" + Echo("EDITED    ", 3) +
      // SCRATCHED
      "\r\n" + EditScreenHead("SCRATCHED ") + kAskDeletion + Displays("SCRATCHED ", "D  ") +
      "\r\n" + At20("    Any More Deletions? (Y/N) N") + kAskDeletion;
  ExpectScreenBegins(run, want);
  EXPECT_EQ(run.screen.find("SCRATCHED", want.size()), std::string::npos);

  std::string race_file = File("ABCR1.TMP");
  const std::string header = "  6.0\r\nD MS   40000 2F \r\n";
  ASSERT_GE(race_file.size(), header.size());
  EXPECT_EQ(race_file.substr(0, header.size()), header);
  EXPECT_EQ(
      race_file.substr(header.size()),
      LineRecord(" 3", "EDITED    ", "  6.0", " 22.00", " 45.00", " 70.00", " 1.00", " 2.00",
                 " 1.00", " 1- S-  3-       drew off", " AQU", "D", "ft", "  80") +
          LineRecord(" 3", "EDITED    ", "  6.0", " 22.50", " 46.00", " 71.00", " 1.00", "  .00",
                     "  .00", " 3-  -  0-" + std::string(15, ' '), " AQU", "D", "ft", "   0"));
}

}  // namespace
}  // namespace tests
