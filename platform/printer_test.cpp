#include "platform/printer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/environment.h"
#include "platform/printer_test.h"
#include "platform/program.h"
#include "platform/run_failure.h"
#include "platform/scratch_directory.h"
#include "platform/system_files.h"

namespace platform {

Status PrinterTest::Send(const std::string& bytes) {
  Result<std::unique_ptr<Printer>> printer = Printer::Open("printer test");
  if (!printer.ok()) return std::move(printer).failure();
  (*printer)->Write(bytes);
  return (*printer)->Close();
}

std::string PrinterTest::FailureOf(const std::string& bytes) {
  const Status sent = Send(bytes);
  return sent.ok() ? "no failure" : DialogueText(sent.failure());
}

void PrinterTest::SetUp() { StartProgram(); }
void PrinterTest::TearDown() { UnsetVariable("LPT1"); }

namespace {

TEST_F(PrinterTest, APlainFileIsCreatedAndAppendedTo) {
  ScratchDirectory dir;
  SetVariable("LPT1", "printer.out");
  for (const char* bytes : {"AB", "CD"}) ASSERT_TRUE(Send(bytes).ok());
  EXPECT_EQ(ScratchDirectory::Read("printer.out"), "ABCD");
}

TEST_F(PrinterTest, ACommandReceivesTheBytes) {
  ScratchDirectory dir;
  // The capture program copies its input into the file named: the bytes as the command got them.
  const std::string capture =
      TextOf(std::filesystem::absolute(PathOf(CAPTURE_EXE)).make_preferred());
  SetVariable("LPT1", "|" + capture + " piped.out");
  ASSERT_TRUE(Send(std::string("\x1b\x0f\r\n\n\x1a\r")).ok());
  EXPECT_EQ(ScratchDirectory::Read("piped.out"), "\x1b\x0f\r\n\n\x1a\r");
}

TEST_F(PrinterTest, AFailingCommandIsAPrinterFailure) {
  SetVariable("LPT1", "|exit 3");
  EXPECT_EQ(FailureOf(std::string(100000, 'x')),  // more than a pipe holds
            " Cannot Open Printer |exit 3");
  // Ending well without reading its input: the bytes reached no printer, few or many.
  SetVariable("LPT1", "|exit 0");
  for (const size_t bytes : {size_t{2}, size_t{100000}}) {
    EXPECT_EQ(FailureOf(std::string(bytes, 'x')), " Cannot Open Printer |exit 0") << bytes;
  }
}

}  // namespace
}  // namespace platform
