#include "trans/race_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "console/test_console.h"
#include "platform/run_failure.h"
#include "platform/scratch_directory.h"
#include "tests/expected_messages.h"

namespace trans {
namespace {

namespace expected = tests::expected;

using console::testing::At20;
using console::testing::ScriptedConsole;
using platform::ScratchDirectory;

TEST(RaceFile, TheProposedNameKeptHoldsTheRecordsWritten) {
  ScratchDirectory dir;
  ScriptedConsole keyboard("\n");
  RaceFile race_file;
  race_file.Open(keyboard.console(), "ABC0501 ", 1, {"  8.3", "D C   12500  3UF"});
  EXPECT_EQ(keyboard.screen(), At20(" Is File Name ABCR1.TMP   OK for Output? (Y/N) Y"));
  race_file.Write("   4  SEA HERO");
  race_file.Close();
  EXPECT_FALSE(race_file.is_open());
  race_file.Write("nowhere");
  EXPECT_EQ(ScratchDirectory::Read("ABCR1.TMP"), "  8.3\r\nD C   12500  3UF\r\n   4  SEA HERO\r\n");
}

TEST(RaceFile, NoAsksForANewName) {
  ScratchDirectory dir;
  ScriptedConsole keyboard("no\nMYRACE.TMP\n");
  RaceFile race_file;
  race_file.Open(keyboard.console(), "ABC0501 ", 12, {"  6.0", "D A    25000 3UF"});
  race_file.Close();
  EXPECT_EQ(keyboard.screen(), At20(" Is File Name ABCR12.TMP  OK for Output? (Y/N) Y") +
                                   At20(" Enter A New Output File Name") +
                                   At20(" For Race Number12; It Must be a") +
                                   At20(" New File Name (Suggest .TMP Extension) = "));
  EXPECT_EQ(ScratchDirectory::Read("MYRACE.TMP"), "  6.0\r\nD A    25000 3UF\r\n");
  EXPECT_FALSE(std::filesystem::exists("ABCR12.TMP"));
}

TEST(RaceFile, OpeningTheNextRaceClosesTheOpenOne) {
  ScratchDirectory dir;
  ScriptedConsole keyboard("Y\nyes\n");
  RaceFile race_file;
  race_file.Open(keyboard.console(), "AB      ", 9, {"  6.0"});
  race_file.Open(keyboard.console(), "AB      ", 10, {"  8.5"});
  EXPECT_EQ(ScratchDirectory::Read("AB R9.TMP"), "  6.0\r\n");
  race_file.Close();
  EXPECT_EQ(ScratchDirectory::Read("AB R10.TMP"), "  8.5\r\n");
  // The empty line after the first answer is ended by the next empty line.
  EXPECT_EQ(keyboard.screen(), At20(" Is File Name AB R9.TMP   OK for Output? (Y/N) Y") + "\r\n" +
                                   At20(" Is File Name AB R10.TMP  OK for Output? (Y/N) Y"));
}

TEST(RaceFile, ANameThatCannotBeCreatedEndsTheRun) {
  ScratchDirectory dir;
  ScriptedConsole keyboard("n\nNO/SUCH.TMP\n");
  RaceFile race_file;
  try {
    race_file.Open(keyboard.console(), "ABC0501 ", 1, {});
    FAIL() << "opened";
  } catch (const platform::RunFailure& failure) {
    EXPECT_EQ(failure.what(), expected::CannotWriteFile("NO/SUCH.TMP"));
  }
}

}  // namespace
}  // namespace trans
