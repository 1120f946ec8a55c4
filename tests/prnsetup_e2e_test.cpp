// prnsetup as a user runs it: one answer, the bytes that reach the printer, the screen.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e_fixtures.h"
#include "tests/expected_messages.h"
#include "tests/system_cases.h"

namespace tests {
namespace {

const std::string kPrompt = At20(" Are You Using a Laser Printer? (Y/N) Y");
const std::string kDotMatrixBytes = "\x1b\x0f\r\n";
const std::string kLaserBytes =
    "\x1b%-12345X\r\n"
    "\x1b(8U\x1b(s0p(16.66h(s8.5v(s0s(s0b(s4102T\r\n";

TEST(Prnsetup, EachAnswerSendsItsSetUpAndSaysSo) {
  struct Case {
    const char* answer;
    bool dot_matrix;
  };
  for (const Case& c : {Case{"n", true}, Case{"N", true}, Case{"n   ", true}, Case{"", false},
                        Case{"Y", false}, Case{"y", false}, Case{"No", false}, Case{"NO", false},
                        Case{" n", false}, Case{"nnnnnn", false}, Case{"x", false}}) {
    std::string dir = NewScratchDirectory("prnsetup_answer");
    ProgramRun run = RunProgram(PRNSETUP_EXE, dir, std::string(c.answer) + "\n",
                                {{"LPT1", dir + "/printer.out"}});
    EXPECT_EQ(run.status, 0) << c.answer;
    EXPECT_EQ(ReadBytes(dir + "/printer.out"), c.dot_matrix ? kDotMatrixBytes : kLaserBytes)
        << "'" << c.answer << "'";
    EXPECT_EQ(run.screen, kPrompt + "\r\n" +
                              Col20(c.dot_matrix ? " Your Dot Matrix Printer Is Ready"
                                                 : " Your Laser Printer Is Ready") +
                              "\r\n")
        << "'" << c.answer << "'";
  }
  EXPECT_EQ(kLaserBytes.size(), 50u);
}

TEST(Prnsetup, ACommandPrinterReceivesTheBytesOnItsInput) {
  std::string dir = NewScratchDirectory("prnsetup_command");
  ProgramRun run = RunProgram(PRNSETUP_EXE, dir, "N\n", {{"LPT1", CaptureCommand("piped.out")}});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(ReadBytes(dir + "/piped.out"), kDotMatrixBytes);
}

TEST(Prnsetup, APrinterThatCannotBeOpenedOrWrittenIsReported) {
  // A command that fails, and one that ends well without reading its input.
  for (const char* target : {kMissingPrinter, "|exit 1", "|exit 0"}) {
    std::string dir = NewScratchDirectory("prnsetup_no_printer");
    ProgramRun run = RunProgram(PRNSETUP_EXE, dir, "y\n", {{"LPT1", target}});
    EXPECT_EQ(run.status, 1) << target;
    EXPECT_EQ(run.screen, kPrompt + Col20(expected::CannotOpenPrinter(target)) + "\r\n\r\n")
        << target;
  }
}

TEST(Prnsetup, EndOfInputAtTheQuestionSendsNothing) {
  std::string dir = NewScratchDirectory("prnsetup_end_of_input");
  ProgramRun run = RunProgram(PRNSETUP_EXE, dir, "", {{"LPT1", dir + "/printer.out"}});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.screen, kPrompt);
  EXPECT_EQ(run.errors, "prnsetup: end of input\n");
  EXPECT_FALSE(FileExists(dir + "/printer.out"));
}

}  // namespace
}  // namespace tests
