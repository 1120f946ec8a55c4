// Card names beyond ASCII, on both systems: a card named ABÉ0821.DRF gives race files and reports
// named by the first three characters of its name (ABÉR1.TMP, ABÉR1.PRN), in the dialogue and in
// pacecard alike; and the names Windows cannot give a folder are refused there with the reason,
// while Linux takes them.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e_fixtures.h"
#include "tests/expected_messages.h"
#include "tests/system_cases.h"

namespace tests {
namespace {

const std::string kSampleCard = std::string(SOURCE_DIR) + "/sample/SMP1231.DRF";
const std::string kPaceDat = std::string(SOURCE_DIR) + "/pace/PACE.DAT";
const std::string kAccented = "AB\xC3\x89";  // ABÉ, in UTF-8

TEST(CardNames, AnAccentedNameGivesRaceFilesOfItsFirstThreeCharacters) {
  const std::string dir = NewScratchDirectory("card_names_accented");
  WriteBytes(dir + "/" + kAccented + "0821.DRF", ReadBytes(kSampleCard));
  WriteBytes(dir + "/PACE.DAT", ReadBytes(kPaceDat));
  // The dialogue's demonstration, on this card: every race's file and report kept as a DOS file.
  std::string answers = ReadBytes(std::string(SOURCE_DIR) + "/sample/demo.answers");
  answers.replace(0, answers.find('\n'), kAccented + "0821.DRF");
  ProgramRun dialogue = RunProgram(HANDICAP_EXE, dir, answers);
  ASSERT_EQ(dialogue.status, 0) << dialogue.errors;
  EXPECT_NE(dialogue.screen.find(" Is File Name " + kAccented + "R1.TMP  OK for Output?"),
            std::string::npos);
  EXPECT_TRUE(FileExists(dir + "/" + kAccented + "0821.INP"));
  ProgramRun run =
      RunProgram(PACECARD_EXE, dir, "", {}, {"-q", "-o", "out", kAccented + "0821.DRF"});
  ASSERT_EQ(run.status, 0) << run.errors;
  for (int race = 1; race <= 6; ++race) {
    const std::string race_file = kAccented + "R" + std::to_string(race);
    EXPECT_TRUE(FileExists(dir + "/" + race_file + ".TMP")) << race_file;
    const std::string report = ReadBytes(dir + "/" + race_file + ".PRN");
    EXPECT_FALSE(report.empty()) << race_file;
    EXPECT_EQ(ReadBytes(dir + "/out/" + kAccented + "0821/" + race_file + ".PRN"), report)
        << race_file;
  }
}

TEST(CardNames, ANameWindowsCannotGiveAFolderIsRefusedThereWithTheReason) {
  const std::string dir = NewScratchDirectory("card_names_refused");
  WriteBytes(dir + "/PACE.DAT", ReadBytes(kPaceDat));
  struct Case {
    std::string card;
    std::string folder;
    std::string why;
  };
  for (const Case& c : {Case{"CON.DRF", "CON", expected::DeviceName("CON")},
                        Case{"lpt1.drf", "lpt1", expected::DeviceName("LPT1")},
                        Case{"Nul.x.DRF", "Nul.x", expected::DeviceName("NUL")},
                        Case{"ABC..DRF", "ABC.", expected::kNameEndsWithADot},
                        Case{"ABC .DRF", "ABC ", expected::kNameEndsWithABlank}}) {
    ProgramRun run = RunProgram(PACECARD_EXE, dir, "", {}, {"-q", "-o", "out", c.card});
    if (kWindowsNamesRefused) {
      EXPECT_EQ(run.status, 2) << c.card;
      EXPECT_EQ(run.errors,
                "pacecard: " + expected::CardFolderCannotBeNamed(c.card, c.folder, c.why) +
                    "\nRun 'pacecard --help' for the options.\n")
          << c.card;
    } else {
      // Linux names the folder so; the card is not there.
      EXPECT_EQ(run.errors, "pacecard: " + expected::CannotBeOpened(c.card) + "\n") << c.card;
    }
  }
  // The dialogue asks again for a name it cannot use, and says why.
  ProgramRun dialogue = RunProgram(HANDICAP_EXE, dir, "CON.DRF\n");
  EXPECT_EQ(dialogue.status, 1);
  const std::string refusal = Col20(" That Name Cannot Be Used: " + expected::DeviceName("CON"));
  EXPECT_EQ(dialogue.screen.find(refusal) != std::string::npos, kWindowsNamesRefused)
      << dialogue.screen;
}

}  // namespace
}  // namespace tests
