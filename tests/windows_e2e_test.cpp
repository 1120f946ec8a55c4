// The cases of Windows' own, run on the .exe: a card named by a path with a drive letter and
// backslashes, the printer LPT1 named (the device LPT1; in the tests' Wine prefix that device is
// the file WINE_LPT1_FILE; LPT1 unset is the Windows default printer, tried with the spooler by
// tests/wine_spooler_test.py), two cards whose names differ only in case, wildcards that the
// program expands itself, a card in a folder of non-ASCII name, PACE.DAT beside the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/system_files.h"
#include "tests/e2e_fixtures.h"
#include "tests/expected_messages.h"

namespace tests {
namespace {

namespace fs = std::filesystem;

const std::string kSampleCard = std::string(SOURCE_DIR) + "/sample/SMP1231.DRF";
const std::string kPaceDat = std::string(SOURCE_DIR) + "/pace/PACE.DAT";

// The Windows path of `path`: drive letter, backslashes.
std::string WindowsPath(const std::string& path) {
  return platform::TextOf(fs::absolute(platform::PathOf(path)).make_preferred());
}

ProgramRun Pacecard(const std::string& dir, const std::vector<std::string>& arguments) {
  return RunProgram(PACECARD_EXE, dir, "", {}, arguments);
}

TEST(Windows, ACardNamedWithADriveLetterAndBackslashes) {
  std::string dir = NewScratchDirectory("windows_drive_letter");
  fs::create_directories(dir + "/cards");
  WriteBytes(dir + "/cards/SMP1231.DRF", ReadBytes(kSampleCard));
  WriteBytes(dir + "/PACE.DAT", ReadBytes(kPaceDat));
  const std::string card = WindowsPath(dir + "/cards/SMP1231.DRF");
  ASSERT_EQ(card.substr(1, 2), ":\\") << card;
  ProgramRun run = Pacecard(dir, {"-q", "-f", "prn", "-o", "out", card});
  ASSERT_EQ(run.status, 0) << run.errors;
  ProgramRun relative = Pacecard(dir, {"-q", "-f", "prn", "-o", "relative", "cards\\SMP1231.DRF"});
  ASSERT_EQ(relative.status, 0) << relative.errors;
  for (int race = 1; race <= 6; ++race) {
    const std::string report = "/SMP1231/SMPR" + std::to_string(race) + ".PRN";
    EXPECT_FALSE(ReadBytes(dir + "/out" + report).empty()) << report;
    EXPECT_EQ(ReadBytes(dir + "/out" + report), ReadBytes(dir + "/relative" + report)) << report;
  }
  // A message names the card as the user wrote it.
  const std::string missing = "C:\\no\\such\\folder\\ABC0501.DRF";
  ProgramRun bad = Pacecard(dir, {"-q", "-o", "out", missing});
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.errors, "pacecard: " + expected::CannotBeOpened(missing) + "\n");
}

TEST(Windows, TheDeviceLpt1Named) {
  std::string dir = NewScratchDirectory("windows_lpt1_device");
  const std::string before = ReadBytes(WINE_LPT1_FILE);
  ProgramRun run = RunProgram(PRNSETUP_EXE, dir, "N\n", {{"LPT1", "LPT1"}});
  ASSERT_EQ(run.status, 0) << run.errors;
  // Other tests may print to the device at the same time: the bytes are in it after what was.
  const std::string after = ReadBytes(WINE_LPT1_FILE);
  EXPECT_NE(after.find("\x1b\x0f\r\n", before.size()), std::string::npos);
  // No file of that name was made in the folder (a name that Windows says exists everywhere).
  for (const auto& entry : fs::directory_iterator(dir)) {
    EXPECT_NE(entry.path().filename().string(), "LPT1");
  }
}

TEST(Windows, CardsWhoseNamesDifferOnlyInCaseAreOneFolderAndRefused) {
  std::string dir = NewScratchDirectory("windows_case");
  fs::create_directories(dir + "/a");
  fs::create_directories(dir + "/b");
  WriteBytes(dir + "/a/SMP1231.DRF", ReadBytes(kSampleCard));
  WriteBytes(dir + "/b/smp1231.drf", ReadBytes(kSampleCard));
  ProgramRun run = Pacecard(dir, {"-q", "-o", "out", "a\\SMP1231.DRF", "b\\smp1231.drf"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.errors.find(expected::BothWriteInto("b\\smp1231.drf", "a\\SMP1231.DRF", "smp1231")),
            std::string::npos)
      << run.errors;
  EXPECT_FALSE(FileExists(dir + "/out"));
}

TEST(Windows, WildcardsAreExpandedByTheProgram) {
  std::string dir = NewScratchDirectory("windows_wildcards");
  fs::create_directories(dir + "/downloads");
  for (const char* name : {"ONE.DRF", "TWO.DRF"}) {
    WriteBytes(dir + "/downloads/" + name, ReadBytes(kSampleCard));
  }
  WriteBytes(dir + "/downloads/notes.txt", "not a card");
  WriteBytes(dir + "/PACE.DAT", ReadBytes(kPaceDat));
  ProgramRun run = Pacecard(dir, {"-q", "-f", "prn", "-o", "out", "downloads\\*.DRF"});
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(ReadBytes(dir + "/out/ONE/ONER1.PRN").size(),
            ReadBytes(dir + "/out/TWO/TWOR1.PRN").size());
  EXPECT_FALSE(ReadBytes(dir + "/out/ONE/ONER1.PRN").empty());
  EXPECT_FALSE(FileExists(dir + "/out/notes"));
  // A pattern that matches nothing stays as written, and is named in the message.
  ProgramRun none = Pacecard(dir, {"-q", "-o", "out", "downloads\\*.XYZ"});
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.errors.find("downloads\\*.XYZ"), std::string::npos) << none.errors;
}

TEST(Windows, ACardInAFolderOfNonAsciiName) {
  std::string dir = NewScratchDirectory("windows_non_ascii");
  const std::string folder = dir +
                             "/Carreras \xc3\xa9t\xc3\xa9 \xe2\x84\x96"
                             "1";
  fs::create_directories(platform::PathOf(folder));
  WriteBytes(dir + "/PACE.DAT", ReadBytes(kPaceDat));
  {
    std::ofstream card(platform::PathOf(folder + "/SMP1231.DRF"), std::ios::binary);
    card << ReadBytes(kSampleCard);
  }
  const std::string card =
      "Carreras \xc3\xa9t\xc3\xa9 \xe2\x84\x96"
      "1\\SMP1231.DRF";
  ProgramRun run = Pacecard(dir, {"-q", "-f", "prn", "-o", "out", card});
  ASSERT_EQ(run.status, 0) << run.errors;
  ProgramRun plain = Pacecard(dir, {"-q", "-f", "prn", "-o", "plain", kSampleCard});
  ASSERT_EQ(plain.status, 0) << plain.errors;
  EXPECT_FALSE(ReadBytes(dir + "/out/SMP1231/SMPR1.PRN").empty());
  EXPECT_EQ(ReadBytes(dir + "/out/SMP1231/SMPR1.PRN"), ReadBytes(dir + "/plain/SMP1231/SMPR1.PRN"));
}

TEST(Windows, PaceDatIsFoundBesideTheProgram) {
  std::string dir = NewScratchDirectory("windows_beside");
  fs::create_directories(dir + "/program");
  fs::create_directories(dir + "/work");
  fs::copy_file(PACECARD_EXE, dir + "/program/pacecard.exe");
  // A data file of other values than the sample's, beside the program only.
  std::string data = ReadBytes(kPaceDat);
  data.replace(data.find("22.201"), 6, "23.456");
  WriteBytes(dir + "/program/PACE.DAT", data);
  WriteBytes(dir + "/work/SMP1231.DRF", ReadBytes(kSampleCard));
  ProgramRun beside = RunProgram(dir + "/program/pacecard.exe", dir + "/work", "", {},
                                 {"-q", "-f", "prn", "-o", "beside", "SMP1231.DRF"});
  ASSERT_EQ(beside.status, 0) << beside.errors;
  ProgramRun named =
      Pacecard(dir + "/work", {"-q", "-f", "prn", "-o", "named", "-d",
                               WindowsPath(dir + "/program/PACE.DAT"), "SMP1231.DRF"});
  ASSERT_EQ(named.status, 0) << named.errors;
  ProgramRun sample =
      Pacecard(dir + "/work", {"-q", "-f", "prn", "-o", "sample", "-d", kPaceDat, "SMP1231.DRF"});
  ASSERT_EQ(sample.status, 0) << sample.errors;
  const std::string report = "/SMP1231/SMPR1.PRN";
  EXPECT_NE(ReadBytes(dir + "/work/beside" + report), ReadBytes(dir + "/work/sample" + report));
}

}  // namespace
}  // namespace tests
