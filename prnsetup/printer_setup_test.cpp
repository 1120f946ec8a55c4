#include "prnsetup/printer_setup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "console/test_console.h"
#include "platform/environment.h"
#include "platform/scratch_directory.h"

namespace prnsetup {
namespace {

using console::testing::At20;
using platform::ScratchDirectory;

// The bytes at the printer, worked out from the control strings: each sent as one printer line,
// its end (CR LF) when the next line begins or the printer closes.
const std::string kDotMatrix("\x1b\x0f\r\n", 4);
const std::string kLaser =
    std::string("\x1b%-12345X\r\n") + "\x1b(8U\x1b(s0p(16.66h(s8.5v(s0s(s0b(s4102T\r\n";

TEST(PrinterSetup, EachAnswerSendsItsControlStrings) {
  ASSERT_EQ(kLaser.size(), 50u);
  struct Case {
    const char* answer;
    bool dot_matrix;
  };
  for (const Case& c : {Case{"n\n", true}, Case{"N   \n", true}, Case{"\n", false},
                        Case{"No\n", false}, Case{" n\n", false}, Case{"nnnnnn\n", false}}) {
    ScratchDirectory dir;
    platform::SetVariable("LPT1", "printer.out");
    console::testing::ScriptedConsole keyboard(c.answer);
    EXPECT_EQ(RunPrinterSetup(keyboard.console()), 0) << c.answer;
    platform::UnsetVariable("LPT1");
    EXPECT_EQ(ScratchDirectory::Read("printer.out"), c.dot_matrix ? kDotMatrix : kLaser)
        << c.answer;
    EXPECT_EQ(
        keyboard.screen(),
        At20(" Are You Using a Laser Printer? (Y/N) Y") + "\r\n" + std::string(18, ' ') +
            (c.dot_matrix ? " Your Dot Matrix Printer Is Ready" : " Your Laser Printer Is Ready"))
        << c.answer;
  }
}

}  // namespace
}  // namespace prnsetup
