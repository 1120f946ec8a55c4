#include "platform/printer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include "platform/run_failure.h"
#include "platform/scratch_directory.h"

namespace platform {
namespace {

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override { std::signal(SIGPIPE, SIG_IGN); }
  void TearDown() override { unsetenv("LPT1"); }
  static std::string FailureOf(const std::function<void()>& use) {
    try {
      use();
    } catch (const RunFailure& failure) {
      return failure.what();
    }
    return "no failure";
  }
};

TEST_F(PrinterTest, DefaultsToTheFirstParallelPort) {
  unsetenv("LPT1");
  EXPECT_EQ(PrinterTarget(), "/dev/lp0");
  setenv("LPT1", "", 1);
  EXPECT_EQ(PrinterTarget(), "/dev/lp0");
}

TEST_F(PrinterTest, APlainFileIsCreatedAndAppendedTo) {
  ScratchDirectory dir;
  setenv("LPT1", "printer.out", 1);
  for (const char* bytes : {"AB", "CD"}) {
    Printer printer;
    printer.Write(bytes);
    printer.Close();
  }
  EXPECT_EQ(ScratchDirectory::Read("printer.out"), "ABCD");
}

TEST_F(PrinterTest, ACommandReceivesTheBytes) {
  ScratchDirectory dir;
  setenv("LPT1", "|cat > piped.out", 1);
  Printer printer;
  printer.Write(std::string("\x1b\x0f\r\n"));
  printer.Close();
  EXPECT_EQ(ScratchDirectory::Read("piped.out"), "\x1b\x0f\r\n");
}

TEST_F(PrinterTest, AMissingDeviceOrAFailingCommandIsAPrinterFailure) {
  setenv("LPT1", "/dev/no-such-printer", 1);
  EXPECT_EQ(FailureOf([] { Printer printer; }), " Cannot Open Printer /dev/no-such-printer");
  setenv("LPT1", "|exit 3", 1);
  EXPECT_EQ(FailureOf([] {
              Printer printer;
              printer.Write(std::string(100000, 'x'));  // more than a pipe holds
              printer.Close();
            }),
            " Cannot Open Printer |exit 3");
}

}  // namespace
}  // namespace platform
