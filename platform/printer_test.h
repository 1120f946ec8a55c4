// The fixture of the printer's tests: LPT1 removed after each, a printer command that exits early
// a failure of the printer, not of the test.
#ifndef PLATFORM_PRINTER_TEST_H_
#define PLATFORM_PRINTER_TEST_H_

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace platform {

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The message of the failure that `use` ends with, or "no failure".
  static std::string FailureOf(const std::function<void()>& use);
};

}  // namespace platform

#endif  // PLATFORM_PRINTER_TEST_H_
