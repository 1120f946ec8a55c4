// The command line of the dialogue programs: --help and --version answer and end the program;
// any other argument is refused with the usage; the dialogue never starts with an argument.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e_fixtures.h"
#include "tests/system_cases.h"

namespace tests {
namespace {

// Runs the built programs with arguments and judges them by exit status, standard output and
// standard error. The first two tests go through the dialogue programs in kPrograms, the last adds
// pacecard. Where a file name is piped in as well, it is bait: a dialogue that started would take
// it as an answer, and handicap would leave the scratch file "junk" behind, so the absence of that
// file shows that the arguments alone decided the run.
struct Program {
  const char* name;
  const char* path;
};
const Program kPrograms[] = {{"handicap", HANDICAP_EXE}, {"prnsetup", PRNSETUP_EXE}};

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutput) {
  for (const Program& program : kPrograms) {
    for (const char* help : {"--help", "-h"}) {
      std::string dir = NewScratchDirectory("command_line_help");
      ProgramRun run = RunProgram(program.path, dir, "ABC0501.DRF\n", {}, {help});
      EXPECT_EQ(run.status, 0) << program.name << " " << help;
      EXPECT_TRUE(run.screen.starts_with("Usage: " + std::string(program.name) + " [--help"))
          << run.screen;
      EXPECT_NE(run.screen.find("LPT1"), std::string::npos) << program.name;
      // The default printer closes the help text, so this also shows that the text was not cut
      // short.
      EXPECT_TRUE(run.screen.ends_with(std::string("unset, ") + kDefaultPrinter + ".\n"))
          << run.screen;
      EXPECT_EQ(run.errors, "");
      EXPECT_FALSE(FileExists(dir + "/junk")) << "the dialogue started";
    }
    std::string dir = NewScratchDirectory("command_line_version");
    ProgramRun run = RunProgram(program.path, dir, "", {}, {"--version"});
    EXPECT_EQ(run.status, 0);
    // The whole output is compared, so a single extra line would fail the test.
    EXPECT_EQ(run.screen, std::string(program.name) + " " + PROJECT_VERSION + "\n");
  }
}

TEST(CommandLine, AnyOtherArgumentIsRefusedWithTheUsage) {
  for (const Program& program : kPrograms) {
    // The first list names its type because the element type cannot be deduced from bare braces.
    // The last case is one empty argument, which still counts as an argument.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"ABC0501.DRF"}, {"--helpme"}, {"--help", "--version"}, {""}}) {
      std::string dir = NewScratchDirectory("command_line_refused");
      ProgramRun run = RunProgram(program.path, dir, "ABC0501.DRF\n", {}, arguments);
      EXPECT_EQ(run.status, 2) << program.name << " " << arguments[0];
      // The usage goes to standard error here, unlike the answer to --help, and standard output
      // stays empty.
      EXPECT_EQ(run.screen, "");
      EXPECT_NE(run.errors.find("Usage: " + std::string(program.name)), std::string::npos);
      EXPECT_FALSE(FileExists(dir + "/junk")) << "the dialogue started";
    }
  }
}

// Each program's help speaks of the printers of the system it runs on, and of no other's.
TEST(CommandLine, HelpSpeaksOfThePrintersOfItsSystem) {
  const Program programs[] = {
      {"handicap", HANDICAP_EXE}, {"prnsetup", PRNSETUP_EXE}, {"pacecard", PACECARD_EXE}};
  for (const Program& program : programs) {
    ProgramRun run =
        RunProgram(program.path, NewScratchDirectory("command_line_printers"), "", {}, {"--help"});
    // ASSERT ends the whole test at the first program that fails, since the word checks below mean
    // nothing without its help text.
    ASSERT_EQ(run.status, 0) << program.name;
    for (const char* words : kOwnPrinterHelp) {
      EXPECT_NE(run.screen.find(words), std::string::npos) << program.name << ": " << words;
    }
    for (const char* words : kOtherSystemsPrinterHelp) {
      EXPECT_EQ(run.screen.find(words), std::string::npos) << program.name << ": " << words;
    }
  }
}

}  // namespace
}  // namespace tests
