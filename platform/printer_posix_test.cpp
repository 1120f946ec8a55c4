// The printer's cases of Linux: its default device and a device that is not there.
#include <gtest/gtest.h>

#include "platform/environment.h"
#include "platform/printer.h"
#include "platform/printer_test.h"

namespace platform {
namespace {

TEST_F(PrinterTest, DefaultsToTheFirstParallelPort) {
  UnsetVariable("LPT1");
  EXPECT_EQ(PrinterTarget(), "/dev/lp0");
  SetVariable("LPT1", "");
  EXPECT_EQ(PrinterTarget(), "/dev/lp0");
}

TEST_F(PrinterTest, AMissingDeviceIsAPrinterFailure) {
  SetVariable("LPT1", "/dev/no-such-printer");
  EXPECT_EQ(FailureOf(""), " Cannot Open Printer /dev/no-such-printer");
}

}  // namespace
}  // namespace platform
