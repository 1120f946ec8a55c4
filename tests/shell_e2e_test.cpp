// The Shell's dialogue through the built program: every screen byte, the scratch files of the
// base-name derivation, the menu, and the end of a run on end of input or a failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e_fixtures.h"
#include "tests/expected_messages.h"

namespace tests {
namespace {

const std::string kStart = At20(" QELT Shell - Pace Handicapping of a Day's Card") +
                           At20(" Enter The Full Name of the *.DRF File That") +
                           At20(" You Downloaded from BRIS =  ");
// After an answer no line is open: the empty line before the prompt sends nothing.
const std::string kNppPrompt = At20(" Enter No. of Past Performances (1 to 4) = ");
const std::string kMenu = ShellMenu();
const std::string kMenuRefused = At20(" Valid Responses are R T or P") + "\r\n" +
                                 At20(" ********* Try Again ********") + "\r\n" + kMenu;
// Entry R on a DRF file that is not there: READCDF's banner, the message, the closing empty line.
const std::string kReadcdfCannotOpen = At20(" READCDF - Reading the DRF File") +
                                       At20(expected::CannotOpenFile("NONE.DRF")) + "\r\n" + "\r\n";

ProgramRun RunHandicap(const std::string& name, const std::string& answers) {
  return RunProgram(HANDICAP_EXE, NewScratchDirectory(name), answers);
}

TEST(ShellDialogue, MenuLettersAreMatchedOnThreeCharacters) {
  struct Case {
    const char* answer;
    bool selects_r;
  };
  for (const Case& c : {Case{"r", true}, Case{"R", true}, Case{"R  ", true},
                        Case{"R  and more", true}, Case{" R", false}, Case{"RT", false},
                        Case{"r1", false}, Case{"", false}, Case{"X", false}}) {
    ProgramRun run = RunHandicap("shell_menu", "NONE.DRF\n2\n" + std::string(c.answer) + "\n");
    std::string head = kStart + kNppPrompt + kMenu;
    if (c.selects_r) {
      EXPECT_EQ(run.screen, head + kReadcdfCannotOpen) << "'" << c.answer << "'";
      EXPECT_EQ(run.status, 1);
    } else {
      // The menu comes again and the run ends at the end of the answers.
      EXPECT_EQ(run.screen, head + kMenuRefused) << "'" << c.answer << "'";
      EXPECT_EQ(run.errors, "handicap: end of input\n");
      EXPECT_EQ(run.status, 1);
    }
  }
}

TEST(ShellDialogue, EntriesTAndPStartTheirFirstModule) {
  ProgramRun t = RunHandicap("shell_entry_t", "ABC0501.DRF\n1\nt\n");
  EXPECT_EQ(t.screen, kStart + kNppPrompt + kMenu + "\r\n" + std::string(18, ' ') +
                          "You may translate the entire card or a single race." + "\r\n" + "\r\n" +
                          std::string(18, ' ') + "Translate the entire card? (Y/N) Y");
  ProgramRun p = RunHandicap("shell_entry_p", "ABC0501.DRF\n4\nP\n");
  EXPECT_EQ(p.screen, kStart + kNppPrompt + kMenu + At20(" PACE - Pace Figures of a Race") +
                          "\r\n" + "\r\n" +
                          At20(" Handicap Race No.  1; File ABCR1.TMP   ? (Y/N) Y"));
}

TEST(ShellDialogue, NppOutsideOneToFourIsRefused) {
  struct Case {
    const char* answer;
    bool accepted;
  };
  const std::string refused = At20(" Valid Responses are 1, 2, 3 or 4") + "\r\n" + kNppPrompt;
  for (const Case& c : {Case{"2", true}, Case{" 2", true}, Case{"2  ", true}, Case{"4", true},
                        Case{"12", false}, Case{"1234", false}, Case{"0", false}, Case{"", false},
                        Case{"-1", false}, Case{"X", false}, Case{"5", false}}) {
    ProgramRun run = RunHandicap("shell_npp", "NONE.DRF\n" + std::string(c.answer) + "\n");
    EXPECT_EQ(run.screen, kStart + kNppPrompt + (c.accepted ? kMenu : refused))
        << "'" << c.answer << "'";
    EXPECT_EQ(run.status, 1);
  }
}

TEST(ShellDialogue, ANameBeginningWithADotIsRefused) {
  std::string dir = NewScratchDirectory("shell_dot");
  ProgramRun run = RunProgram(HANDICAP_EXE, dir, ".LONGER.NAME.DRF\nAB.DRF\n");
  EXPECT_EQ(run.screen, kStart + At20(" The File Name Must Not Begin With a Dot") +
                            At20(" Enter The Full Name of the *.DRF File That") +
                            At20(" You Downloaded from BRIS =  ") + kNppPrompt);
  EXPECT_EQ(ReadBytes(dir + "/junk"), "AB.DRF" + std::string(19, ' '));
  EXPECT_EQ(ReadBytes(dir + "/FNTEMP"), "AB");
}

TEST(ShellDialogue, TheScratchFilesHoldTheNameWhenNppIsAsked) {
  struct Case {
    const char* name;
    const char* fntemp;
  };
  for (const Case& c : {Case{"ABC0501.DRF", "ABC0501"}, Case{"ABCDEFGHIJ.DRF", "ABCDEFGH"},
                        Case{"ABC", "ABC     "}, Case{"C:\\DATA\\X.DRF", "C:\\DATA\\"},
                        Case{"A_NAME_OF_MORE_THAN_25_CHARACTERS.DRF", "A_NAME_O"}}) {
    std::string dir = NewScratchDirectory("shell_scratch_files");
    ProgramRun run = RunProgram(HANDICAP_EXE, dir, std::string(c.name) + "\n");
    EXPECT_EQ(run.screen, kStart + kNppPrompt) << c.name;
    std::string junk = std::string(c.name).substr(0, 25);
    junk.resize(25, ' ');
    EXPECT_EQ(ReadBytes(dir + "/junk"), junk) << c.name;
    EXPECT_EQ(ReadBytes(dir + "/FNTEMP"), c.fntemp) << c.name;
  }
}

TEST(ShellDialogue, EndOfInputAtEachPromptEndsTheRun) {
  for (const auto& [answers, screen] : {std::pair<std::string, std::string>{"", kStart},
                                        {"ABC0501.DRF\n", kStart + kNppPrompt},
                                        {"ABC0501.DRF\n3\n", kStart + kNppPrompt + kMenu}}) {
    ProgramRun run = RunHandicap("shell_end_of_input", answers);
    EXPECT_EQ(run.screen, screen);
    EXPECT_EQ(run.errors, "handicap: end of input\n");
    EXPECT_EQ(run.status, 1);
  }
}

TEST(ShellDialogue, ScratchFilesThatCannotBeWrittenEndTheRun) {
  std::string dir = NewScratchDirectory("shell_no_scratch");
  std::filesystem::create_directory(dir + "/FNTEMP");
  ProgramRun run = RunProgram(HANDICAP_EXE, dir, "ABC0501.DRF\n");
  // After an answer no line is open: the message follows the prompt directly.
  EXPECT_EQ(run.screen, kStart + Col20(expected::CannotWriteFile("FNTEMP")) + "\r\n\r\n");
  EXPECT_EQ(run.status, 1);
}

}  // namespace
}  // namespace tests
