// The printer's cases of Windows: LPT1 unset is the Windows default printer (printed to by
// tests/wine_spooler_test.py, which holds the spooler's queue), the device LPT1 named (in the
// tests' Wine prefix that device is the file WINE_LPT1_FILE), a name that no printer has, a device
// that is not there, a path with a drive letter.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/environment.h"
#include "platform/printer.h"
#include "platform/printer_test.h"
#include "platform/scratch_directory.h"
#include "platform/system_files.h"

namespace platform {
namespace {

TEST_F(PrinterTest, UnsetIsTheWindowsDefaultPrinter) {
  UnsetVariable("LPT1");
  EXPECT_EQ(PrinterTarget(), "the Windows default printer");
  SetVariable("LPT1", "");
  EXPECT_EQ(PrinterTarget(), "the Windows default printer");
}

TEST_F(PrinterTest, TheDeviceLpt1Named) {
  SetVariable("LPT1", "LPT1");
  const std::string before = ScratchDirectory::Read(WINE_LPT1_FILE);
  ASSERT_TRUE(Send(std::string("\x1b\x0fLPT1\r\n\x0c", 9)).ok());
  EXPECT_EQ(ScratchDirectory::Read(WINE_LPT1_FILE),
            before + std::string("\x1b\x0fLPT1\r\n\x0c", 9));
}

TEST_F(PrinterTest, ANameThatNoPrinterHasIsAFile) {
  ScratchDirectory dir;
  SetVariable("LPT1", "No Such Laser");
  ASSERT_TRUE(Send("AB\r\n").ok());
  EXPECT_EQ(ScratchDirectory::Read("No Such Laser"), "AB\r\n");
}

TEST_F(PrinterTest, AMissingDeviceIsAPrinterFailure) {
  SetVariable("LPT1", "\\\\.\\NO-SUCH-PRINTER");
  EXPECT_EQ(FailureOf(""), " Cannot Open Printer \\\\.\\NO-SUCH-PRINTER");
}

TEST_F(PrinterTest, APathWithADriveLetterAndBackslashes) {
  ScratchDirectory dir;
  std::filesystem::create_directory("sub");
  const std::string path =
      TextOf(std::filesystem::absolute("sub").make_preferred()) + "\\printer.out";
  ASSERT_EQ(path[1], ':') << path;
  SetVariable("LPT1", path);
  ASSERT_TRUE(Send("\r\nAB\n").ok());
  EXPECT_EQ(ScratchDirectory::Read("sub/printer.out"), "\r\nAB\n");
}

}  // namespace
}  // namespace platform
