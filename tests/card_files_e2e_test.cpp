// What both programs make of a card that is no file a card can be: larger than any card (a
// sparse file, nothing of it written) or a device. Each is refused before a byte of it is read;
// pacecard goes on with the other cards, the dialogue says why and ends its run as for a file it
// cannot read or open.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e_fixtures.h"
#include "tests/expected_messages.h"
#include "tests/program_run.h"
#include "tests/system_cases.h"

namespace tests {
namespace {

constexpr uintmax_t kMostCardBytes = uintmax_t{512} * 1024 * 1024;
const std::string kLarger = "larger than any card (512 MiB at most)";
const std::string kDeviceRefused = "cannot be opened: a device, not a file";

// A card of the bound and one of a byte more, of no byte written.
std::string CardsOfTheBound() {
  const std::string dir = NewScratchDirectory("cards_of_the_bound");
  WriteBytes(dir + "/EXACT.DRF", "");
  WriteBytes(dir + "/BIG.DRF", "");
  std::filesystem::resize_file(dir + "/EXACT.DRF", kMostCardBytes);
  std::filesystem::resize_file(dir + "/BIG.DRF", kMostCardBytes + 1);
  WriteBytes(dir + "/SMP1231.DRF", ReadBytes(std::string(SOURCE_DIR) + "/sample/SMP1231.DRF"));
  WriteBytes(dir + "/PACE.DAT", ReadBytes(std::string(SOURCE_DIR) + "/pace/PACE.DAT"));
  return dir;
}

TEST(CardInputs, PacecardRefusesACardTooLargeOrADeviceAndGoesOn) {
  const std::string dir = CardsOfTheBound();
  const ProgramRun run =
      RunProgram(PACECARD_EXE, dir, "", {}, {"-q", "-o", "out", "BIG.DRF", "SMP1231.DRF"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "pacecard: BIG.DRF: " + kLarger + "\n");
  EXPECT_TRUE(std::filesystem::is_directory(dir + "/out/SMP1231"));
  EXPECT_FALSE(std::filesystem::exists(dir + "/out/BIG"));
  // A device: on Windows its name is one no card's folder can have, refused before any work.
  const ProgramRun device =
      RunProgram(PACECARD_EXE, dir, "", {}, {"-q", "-o", "dev", kDevice, "SMP1231.DRF"});
  if (kWindowsNamesRefused) {
    EXPECT_EQ(device.status, 2);
    EXPECT_EQ(device.errors, "pacecard: " +
                                 expected::CardFolderCannotBeNamed(kDevice, kDevice,
                                                                   expected::DeviceName(kDevice)) +
                                 "\nRun 'pacecard --help' for the options.\n");
  } else {
    EXPECT_EQ(device.status, 1);
    EXPECT_EQ(device.errors, "pacecard: " + std::string(kDevice) + ": " + kDeviceRefused + "\n");
    EXPECT_TRUE(std::filesystem::is_directory(dir + "/dev/SMP1231"));
  }
  // A card of the bound is read: 512 MiB of no record with a race number and a post.
  const ProgramRun exact = RunProgram(PACECARD_EXE, dir, "", {}, {"-q", "-o", "out", "EXACT.DRF"});
  EXPECT_EQ(exact.errors, "pacecard: EXACT.DRF: " + expected::kNotADrfFile + "\n");
}

TEST(CardInputs, TheDialogueSaysWhyACardCannotBeReadAndEndsItsRun) {
  const std::string dir = CardsOfTheBound();
  struct Case {
    std::string name, error, screen_end;
  };
  std::vector<Case> cases = {
      {"BIG.DRF", "handicap: BIG.DRF: " + kLarger + "\n", " Cannot Read File BIG.DRF"},
      // A file that is not there ends the run as ever, with nothing said on standard error.
      {"NONE.DRF", "", expected::CannotOpenFile("NONE.DRF")},
  };
  // (On Windows a device's name is refused as it is typed: see card_names_e2e_test.cpp.)
  if (!kWindowsNamesRefused) {
    cases.push_back({kDevice, "handicap: " + std::string(kDevice) + ": " + kDeviceRefused + "\n",
                     expected::CannotOpenFile(kDevice)});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramRun run = RunProgram(HANDICAP_EXE, dir, c.name + "\n4\nR\n\nN\n\n\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, c.error);
    const std::string end = At20(" READCDF - Reading the DRF File") + At20(c.screen_end);
    ASSERT_GE(run.screen.size(), end.size());
    EXPECT_NE(run.screen.find(end), std::string::npos) << run.screen;
    EXPECT_EQ(run.screen.find("Horse No."), std::string::npos);  // not a byte of it read
  }
}

}  // namespace
}  // namespace tests
