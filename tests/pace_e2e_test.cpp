// End-to-end runs of PACE through the built program: menu entry P on race files and a PACE.DAT
// written by the test, the dialogue, and the report bytes on a DOS file and on the printer.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/e2e_fixtures.h"
#include "tests/expected_messages.h"
#include "tests/system_cases.h"

namespace tests {
namespace {

// Answers that bring the Shell to PACE: the DRF file name (base name ABC0501), NPP, entry P.
const char kToPace[] = "ABC0501.DRF\n2\nP\n";
const char kCommentOne[] = " 1-WO- 45-   drew clear  ";
const char kCommentTwo[] = " 1-SB-  7-   closed well ";

// Line records of the race file, column by column.
const std::string kLineAlpha =
    std::string("   1  ALPHA        6.0  22.40  45.60  70.80  2.00  1.50") + "   .50 " +
    kCommentOne + " CD   D FT    85";
const std::string kLineBravo =
    std::string("   2  BRAVO        8.5  47.20  71.60 103.40  3.00  2.25") + "  1.00 " +
    kCommentTwo + " SAR  T GD    90";
const std::string kTwoHorseRace = RaceFile("  6.0", "ALW 40000       ", {kLineAlpha, kLineBravo});
// Reference velocity 15.5 + 0.5 x 6 = 18.5.
const char kPaceDat[] = "  .000\r\n  .000\r\n15.500\r\n  .500\r\n";

std::vector<std::string> AveragesHeadings(int horses) {
  return {" ", CountLine(horses), " ", kAveragesGroupHeading, kAveragesHeading};
}

std::vector<std::string> SegmentHeadings(const std::string& race_class,
                                         const std::string& data_file) {
  return {" ", RaceLengthLine("6.0"),
          " Class Is: " + race_class + Blanks(6) + " ; Data File Is: " + Left(25, data_file),
          kSegmentHeading};
}

void Append(std::vector<std::string>& lines, const std::vector<std::string>& more) {
  lines.insert(lines.end(), more.begin(), more.end());
}

// The scratch report file of the two-horse race: heading, class, ALPHA's detail line, the empty
// record before the next horse, BRAVO's detail line.
std::vector<std::string> TwoHorseScratch() {
  return {kDetailHeading, "ALW 40000       ",
          std::string("  ") + " 1" + " " + "ALPHA     " + " 22.40" + " " + " 45.60" + " " +
              " 70.80" + " " + " 2.00" + " " + " 1.50" + " " + "  .50" + " " + "CD  " + "  " + "D" +
              "  " + "FT" + "  6.0" + " " + kCommentOne + " " + "19.190" + " " + "18.300" + " " +
              " 52.20" + " % " + " 85",
          "",
          std::string("  ") + " 2" + " " + "BRAVO     " + " 47.20" + " " + " 71.60" + " " +
              "103.40" + " " + " 3.00" + " " + " 2.25" + " " + " 1.00" + " " + "SAR " + "  " + "T" +
              "  " + "GD" + "  8.5" + " " + kCommentTwo + " " + "18.331" + " " + "17.768" + " " +
              " 51.28" + " % " + " 90"};
}

// The report of the two-horse race, worked out by hand: D = 6; BRAVO's 8.5-furlong line is
// 2.5 furlongs longer than today with S1 18.439 below the reference 18.5, so its S1 becomes 18.50
// and its early pace 1320 / (880 / 18.5 + HT2 - HT1) = 18.37; its S3A is S3 + AC2 x 220 x -2.5 / 2
// = 17.81. Time = 440 / S1 + 440 / S2 + 440 / S3A; BL = (72.78 - 70.89) x 5.
std::vector<std::string> TwoHorseReport() {
  std::vector<std::string> lines{TitleLine("ABC0501.DRF")};
  for (const std::string& record : TwoHorseScratch()) lines.push_back(Copied(record));
  Append(lines, SegmentHeadings("ALW 40000       ", "PACE.DAT"));
  Append(lines, {std::string(" ") + " 1" + "  " + "ALPHA     " + " 19.36" + " 19.02" + " 17.58" +
                     " " + " 1" + "  " + " 1" + "  " + " 2" + " " + "CD  " + " " + "D" + " " +
                     "FT" + " " + " 6.0" + " " + kCommentOne + " " + " 70.89" + " " + "  .00" +
                     " " + " 19.19" + " " + " 18.30" + "   " + " 52.20" + " %" + " " + " 85",
                 std::string(" ") + " 2" + "  " + "BRAVO     " + " 18.50" + " 18.12" + " 17.81" +
                     " " + " 2" + "  " + " 2" + "  " + " 1" + " " + "SAR " + " " + "T" + " " +
                     "GD" + " " + " 8.5" + " " + kCommentTwo + " " + " 72.78" + " " + " 9.41" +
                     " " + " 18.37" + " " + " 17.96" + "   " + " 50.78" + " %" + " " + " 90"});
  Append(lines, AveragesHeadings(2));
  // Projected speed at 6 furlongs: 4/6 x EPA + 2/6 x S3A; ALPHA 18.65 before BRAVO 18.18.
  Append(lines, {std::string("  ") + " 1" + "   " + " 1" + "   " + "ALPHA     " + " " + " 19.36" +
                     "  " + " 19.02" + "  " + " 17.58" + "  " + " 1" + "  " + " 1" + "  " + " 2" +
                     "   " + " 19.19" + "  " + " 1" + "   " + " 18.30" + "   " + " 1" + "    " +
                     " 85" + "    " + " 52.20" + " %",
                 std::string("  ") + " 2" + "   " + " 1" + "   " + "BRAVO     " + " " + " 18.50" +
                     "  " + " 18.12" + "  " + " 17.81" + "  " + " 2" + "  " + " 2" + "  " + " 1" +
                     "   " + " 18.37" + "  " + " 2" + "   " + " 17.96" + "   " + " 2" + "    " +
                     " 90" + "    " + " 50.78" + " %",
                 " ", " Today's Race Length =  6.0 Furlongs"});
  return lines;
}

// The printer's bytes: the carriage control of each line (all blank) becomes CR LF between
// lines; the page-eject line ends the race, and closing the device ends its line.
std::string AsPrinterBytes(const std::vector<std::string>& lines) {
  std::string bytes;
  for (size_t i = 0; i < lines.size(); ++i) bytes += (i == 0 ? "" : "\r\n") + lines[i].substr(1);
  return bytes + "\r\n\f\b \r" + "\r\n";
}

class PaceRun : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = NewScratchDirectory(std::string("pace_") +
                               testing::UnitTest::GetInstance()->current_test_info()->name());
    WriteBytes(dir_ + "/PACE.DAT", kPaceDat);
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  ProgramRun Run(const std::string& pace_answers,
                 const std::map<std::string, std::string>& environment = {}) {
    return RunProgram(HANDICAP_EXE, dir_, kToPace + pace_answers, environment);
  }
  // The screen after the Shell's menu answer.
  static std::string PaceScreen(const ProgramRun& run) {
    const std::string menu = "Enter Your Choice (R,T or P)?";
    size_t at = run.screen.find(menu);
    return at == std::string::npos ? "" : run.screen.substr(at + menu.size());
  }

  std::string dir_;
};

TEST_F(PaceRun, TwoHorseRaceOnADosFile) {
  WriteBytes(Path("ABCR1.TMP"), kTwoHorseRace);
  ProgramRun run = Run("\n\n\nN\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(ReadBytes(Path("ABCR1.PRN")), AsDosFile(TwoHorseReport()));
  std::string want = "\r\n" + Col20(" PACE - Pace Figures of a Race") + "\r\n\r\n\r\n" +
                     Col20(" Handicap Race No.  1; File ABCR1.TMP   ? (Y/N) Y") + "\r\n\r\n" +
                     Col20(" Route Printer Output to a DOS File (Y/N)? Y") + "\r\n" +
                     Col20(" Today's Race Class: ALW 40000       ") + "\r\n\r\n\r\n" +
                     Col20(" Use Std. Data File PACE.DAT (Y/N)? Y") + "\r\n" +
                     Col20(" File ABCR1.TMP    Finished") + "\r\n\r\n" +
                     Col20(" Your Output is on File ABCR1   .PRN") + "\r\n\r\n" +
                     Col20(" More Races (Y/N)? Y") + "\r\n";
  EXPECT_EQ(PaceScreen(run), want);
  // The scratch report file stays: heading, class, detail lines of ALPHA, empty, BRAVO.
  EXPECT_EQ(ReadBytes(Path("TMPFILE")), AsDosFile(TwoHorseScratch()));
  EXPECT_EQ(ReadBytes(Path("junk")), "ABCR1.TMP   ");
}

TEST_F(PaceRun, PrinterRouteSendsCarriageControlAndThePageEject) {
  WriteBytes(Path("ABCR1.TMP"), kTwoHorseRace);
  WriteBytes(Path("printer.out"), "earlier job");
  ProgramRun run = Run("\nn\n\nN\n", {{"LPT1", Path("printer.out")}});
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(ReadBytes(Path("printer.out")), "earlier job" + AsPrinterBytes(TwoHorseReport()));
  EXPECT_FALSE(FileExists(Path("ABCR1.PRN")));
  EXPECT_EQ(PaceScreen(run).find("Your Output"), std::string::npos);
  EXPECT_NE(PaceScreen(run).find(Col20(" File ABCR1.TMP    Finished") + "\r\n\r\n" +
                                 Col20(" More Races (Y/N)? Y")),
            std::string::npos);
}

TEST_F(PaceRun, RefusedTwiceThenATypedFileName) {
  WriteBytes(Path("XYZ.TMP"), kTwoHorseRace);
  ProgramRun run = Run("N\n5\nN\nXYZ.TMP\n\n\n\n");
  EXPECT_EQ(run.status, 1);  // the input ends at the proposal of race 6
  EXPECT_EQ(run.errors, "handicap: end of input\n");
  std::string want = Col20(" Handicap Race No.  1; File ABCR1.TMP   ? (Y/N) Y") + "\r\n" +
                     Col20(" Enter Race Number = ") + "\r\n" +
                     Col20(" Handicap Race No.  5; File ABCR5.TMP   ? (Y/N) Y") + "\r\n" +
                     Col20(" I Give Up! Enter a File Name = ") + "\r\n" +
                     Col20(" Route Printer Output to a DOS File (Y/N)? Y");
  EXPECT_NE(PaceScreen(run).find(want), std::string::npos) << PaceScreen(run);
  EXPECT_NE(PaceScreen(run).find(Col20(" File XYZ.TMP      Finished") + "\r\n\r\n" +
                                 Col20(" Your Output is on File XYZ     .PRN")),
            std::string::npos);
  EXPECT_TRUE(
      PaceScreen(run).ends_with(Col20(" More Races (Y/N)? Y") + "\r\n\r\n" +
                                Col20(" Handicap Race No.  6; File ABCR6.TMP   ? (Y/N) Y")));
  EXPECT_EQ(ReadBytes(Path("XYZ.PRN")), AsDosFile(TwoHorseReport()));
}

TEST_F(PaceRun, RaceTwelveAfterANumberThatIsNot) {
  WriteBytes(Path("ABCR12.TMP"), kTwoHorseRace);
  ProgramRun run = Run("n\nx\n12\n\n\n\nN\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  std::string want = Col20(" Enter Race Number = ") + Col20(" Please Enter a Number") + "\r\n" +
                     Col20(" Enter Race Number = ") + "\r\n" +
                     Col20(" Handicap Race No. 12; File ABCR12.TMP  ? (Y/N) Y") + "\r\n";
  EXPECT_NE(PaceScreen(run).find(want), std::string::npos) << PaceScreen(run);
  EXPECT_EQ(ReadBytes(Path("ABCR12.PRN")), AsDosFile(TwoHorseReport()));
}

TEST_F(PaceRun, NoAtEveryQuestion) {
  // "no" refuses the race file; at the route it selects the DOS file, at the data file it keeps
  // PACE.DAT, at "More Races" it goes on. The number asked in race 1 sends the refusal in race 2
  // straight to the file-name prompt.
  WriteBytes(Path("ABCR1.TMP"), kTwoHorseRace);
  ProgramRun run = Run("no\n1\n\nno\nno\nno\nN\nABCR1.TMP\n\n\nN\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  std::string screen = PaceScreen(run);
  EXPECT_NE(screen.find(Col20(" Handicap Race No.  1; File ABCR1.TMP   ? (Y/N) Y") + "\r\n" +
                        Col20(" Enter Race Number = ")),
            std::string::npos);
  EXPECT_NE(screen.find(Col20(" Handicap Race No.  2; File ABCR2.TMP   ? (Y/N) Y") + "\r\n" +
                        Col20(" I Give Up! Enter a File Name = ")),
            std::string::npos)
      << screen;
  EXPECT_EQ(ReadBytes(Path("ABCR1.PRN")), AsDosFile(TwoHorseReport()));
}

TEST_F(PaceRun, RaceWithoutLinesAndAnAlternateDataFile) {
  WriteBytes(Path("ABCR1.TMP"), RaceFile("  6.0", "MDN SP WT       ", {}));
  WriteBytes(Path("MY.DAT"), kPaceDat);
  ProgramRun run = Run("\n\nN\nMY.DAT\nN\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  std::vector<std::string> want{TitleLine("ABC0501.DRF"), Copied(kDetailHeading),
                                Copied("MDN SP WT       ")};
  Append(want, SegmentHeadings("MDN SP WT       ", "MY.DAT"));
  Append(want, AveragesHeadings(0));
  Append(want, {" ", " Today's Race Length =  6.0 Furlongs"});
  EXPECT_EQ(ReadBytes(Path("ABCR1.PRN")), AsDosFile(want));
  EXPECT_NE(PaceScreen(run).find(Col20(" Use Std. Data File PACE.DAT (Y/N)? Y") + "\r\n" +
                                 Col20(" Enter Alternate Data File Name?") + "\r\n"),
            std::string::npos);
}

// The standard data file of a folder that has none: the one installed with the program, named
// once on standard error however many races use it; the folder's own, when it has one, before
// it; neither, the failure of today. The report names it PACE.DAT in every case.
TEST(PaceInstalledDataFile, UsedWhereTheFolderHasNone) {
  // Values that give other figures than kPaceDat's: a data file not to be used.
  const char kOtherPaceDat[] = "  .000\r\n  .000\r\n21.000\r\n  .250\r\n";
  struct Case {
    const char* name;
    const char* installed;  // PACE.DAT installed with the program, or none
    const char* here;       // the current folder's, or none
    bool uses_installed;
  };
  for (const Case& c :
       {Case{"installed_only", kPaceDat, nullptr, true},
        Case{"both", kOtherPaceDat, kPaceDat, false}, Case{"neither", nullptr, nullptr, false}}) {
    SCOPED_TRACE(c.name);
    const std::string dir = NewScratchDirectory(std::string("pace_installed_") + c.name);
    const InstalledCopy copy = InstallCopy(HANDICAP_EXE, dir + "/prefix");
    if (c.installed != nullptr) WriteBytes(copy.data_file, c.installed);
    const std::string work = dir + "/work";
    std::filesystem::create_directories(work);
    if (c.here != nullptr) WriteBytes(work + "/PACE.DAT", c.here);
    WriteBytes(work + "/ABCR1.TMP", kTwoHorseRace);
    WriteBytes(work + "/ABCR2.TMP", kTwoHorseRace);
    // Two races, each on its DOS file with the standard data file.
    ProgramRun run = RunProgram(copy.program, work, std::string(kToPace) + "\n\n\n\n\n\n\nN\n");
    if (c.installed == nullptr && c.here == nullptr) {
      EXPECT_EQ(run.status, 1);
      EXPECT_TRUE(run.screen.ends_with(Col20(" Use Std. Data File PACE.DAT (Y/N)? Y") +
                                       Col20(expected::CannotOpenFile("PACE.DAT")) + "\r\n\r\n"))
          << run.screen;
      EXPECT_EQ(run.errors, "");
      continue;
    }
    ASSERT_EQ(run.status, 0) << run.errors;
    for (const char* report : {"/ABCR1.PRN", "/ABCR2.PRN"}) {
      EXPECT_EQ(ReadBytes(work + report), AsDosFile(TwoHorseReport())) << report;
    }
    EXPECT_EQ(run.errors, c.uses_installed ? "PACE.DAT is not in the current folder: using the "
                                             "installed " +
                                                 copy.data_file + "\n"
                                           : "");
  }
}

TEST_F(PaceRun, RaceFileOfOneRecordIsTooShort) {
  WriteBytes(Path("ABCR1.TMP"), "  6.0\r\n");
  ProgramRun run = Run("\n\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.screen.ends_with(Col20(" Route Printer Output to a DOS File (Y/N)? Y") +
                                   Col20(expected::FileIsTooShort("ABCR1.TMP")) + "\r\n\r\n"))
      << run.screen;
}

}  // namespace
}  // namespace tests
