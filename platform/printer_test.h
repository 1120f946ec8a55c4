// The fixture of the printer's tests: LPT1 removed after each, a printer command that exits early
// a failure of the printer, not of the test.
#ifndef PLATFORM_PRINTER_TEST_H_
#define PLATFORM_PRINTER_TEST_H_

#include <gtest/gtest.h>

#include <string>

#include "platform/result.h"

namespace platform {

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The printer opened, sent `bytes` and closed.
  static Status Send(const std::string& bytes);
  // The dialogue's text of the failure of sending `bytes`, or "no failure".
  static std::string FailureOf(const std::string& bytes);
};

}  // namespace platform

#endif  // PLATFORM_PRINTER_TEST_H_
