#include "platform/printer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/environment.h"
#include "platform/printer_test.h"
#include "platform/program.h"
#include "platform/run_failure.h"
#include "platform/scratch_directory.h"
#include "platform/system_files.h"

namespace platform {

std::string PrinterTest::FailureOf(const std::function<void()>& use) {
  try {
    use();
  } catch (const RunFailure& failure) {
    return failure.what();
  }
  return "no failure";
}

void PrinterTest::SetUp() { StartProgram(); }
void PrinterTest::TearDown() { UnsetVariable("LPT1"); }

namespace {

TEST_F(PrinterTest, APlainFileIsCreatedAndAppendedTo) {
  ScratchDirectory dir;
  SetVariable("LPT1", "printer.out");
  for (const char* bytes : {"AB", "CD"}) {
    Printer printer;
    printer.Write(bytes);
    printer.Close();
  }
  EXPECT_EQ(ScratchDirectory::Read("printer.out"), "ABCD");
}

TEST_F(PrinterTest, ACommandReceivesTheBytes) {
  ScratchDirectory dir;
  // The capture program copies its input into the file named: the bytes as the command got them.
  const std::string capture =
      TextOf(std::filesystem::absolute(PathOf(CAPTURE_EXE)).make_preferred());
  SetVariable("LPT1", "|" + capture + " piped.out");
  Printer printer;
  printer.Write(std::string("\x1b\x0f\r\n\n\x1a\r"));
  printer.Close();
  EXPECT_EQ(ScratchDirectory::Read("piped.out"), "\x1b\x0f\r\n\n\x1a\r");
}

TEST_F(PrinterTest, AFailingCommandIsAPrinterFailure) {
  SetVariable("LPT1", "|exit 3");
  EXPECT_EQ(FailureOf([] {
              Printer printer;
              printer.Write(std::string(100000, 'x'));  // more than a pipe holds
              printer.Close();
            }),
            " Cannot Open Printer |exit 3");
}

}  // namespace
}  // namespace platform
