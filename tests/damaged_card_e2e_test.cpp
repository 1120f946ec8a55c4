// `handicap` on the damaged cards the build makes (make_sample_card --test-cards): each names its
// damage on standard error after READCDF's scan, while its screen, its files and its exit status
// are those of the same run whose standard error nothing reads; a card whose only damage is extra
// fields at a record's end reads as the undamaged card. The coupled-entry card itself has no
// problem.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e_fixtures.h"
#include "tests/expected_messages.h"
#include "tests/program_run.h"

namespace tests {
namespace {

namespace fs = std::filesystem;

const std::string kCards = TEST_CARDS_DIR;
const std::string kPaceDat = std::string(SOURCE_DIR) + "/pace/PACE.DAT";

struct DamagedCard {
  std::string file;
  int race_files;  // the race files TRANS proposes
  int races;       // the races PACE reports; 0: it finds no first race file
  std::vector<std::string> messages;
  bool reads_as_the_whole_card = false;
  // A horse's name as the card keeps it (10 characters) that race 1's race file has, or lacks.
  std::string race_1_has = "", race_1_lacks = "";
};

// Entry R with 4 lines, the whole card, no editing, every race file as proposed, then every race
// to a DOS file with PACE.DAT, "N" at the last "More Races"; with no race, PACE's first proposal
// and route.
std::string Answers(const DamagedCard& card) {
  std::string answers = card.file + "\n4\nR\n\nN\n" + std::string(card.race_files, '\n');
  for (int race = 1; race <= card.races; ++race)
    answers += race < card.races ? "\n\n\n\n" : "\n\n\nN\n";
  if (card.races == 0) answers += "\n\n";
  return answers;
}

// Every file of a run's directory, by name.
std::map<std::string, std::string> Files(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    files[entry.path().filename().string()] = ReadBytes(entry.path().string());
  }
  return files;
}

struct CardRun {
  ProgramRun run;
  std::map<std::string, std::string> files;
};

// A problem of a file as handicap says it on standard error: of the file as a whole, or each
// problem of a line.
std::string Said(const std::string& file, const std::string& problem) {
  return "handicap: " + file + ": " + problem;
}
std::vector<std::string> Said(const std::string& file,
                              const std::vector<expected::LineProblem>& problems) {
  std::vector<std::string> said;
  for (const expected::LineProblem& p : problems) {
    said.push_back("handicap: " + expected::AtLine(file, p.line, p.problem));
  }
  return said;
}

// `card_bytes` under the name of `card`, with PACE.DAT, in a new directory.
CardRun RunOn(const DamagedCard& card, const std::string& card_bytes, const std::string& name,
              bool errors_read) {
  const std::string dir = NewScratchDirectory("damaged_" + name);
  WriteBytes(dir + "/" + card.file, card_bytes);
  WriteBytes(dir + "/PACE.DAT", ReadBytes(kPaceDat));
  CardRun run;
  run.run = errors_read ? RunProgram(HANDICAP_EXE, dir, Answers(card))
                        : RunProgramErrorsUnread(HANDICAP_EXE, dir, Answers(card));
  run.files = Files(dir);
  return run;
}

TEST(DamagedCards, HandicapNamesTheDamageOnStandardErrorAndChangesNothingElse) {
  // The damaged cards' problems, line by line, and the coupled card's lines they name:
  // expected_messages.h.
  const std::vector<DamagedCard> cards = {
      {"CPL0102.DRF", 4, 4, {}, false, "SILVER BRA"},
      {"EMPTY.DRF", 0, 0, {Said("EMPTY.DRF", expected::kEmptyFile)}},
      {"BINARY.DRF", 2, 0, {Said("BINARY.DRF", expected::kNotADrfFile)}},
      {"SHORT.DRF", 4, 4, Said("SHORT.DRF", expected::kShortRecordProblems), false, "LANTERN SI",
       "SILVER BRA"},
      {"EXTRA.DRF", 4, 4, Said("EXTRA.DRF", expected::kExtraFieldsProblems), true},
      // Races 1 to 4 of CPL, then 1 to 6 of SMP, whose race files replace CPL's.
      {"JOINED.DRF", 10, 6, Said("JOINED.DRF", expected::kJoinedProblems)},
      {"TWICE.DRF", 4, 4, Said("TWICE.DRF", expected::kRepeatedPostProblems)},
      // Race 0 after race 4: a race file of its own, which PACE does not reach.
      {"RACE0.DRF", 5, 4, Said("RACE0.DRF", expected::kRaceOutOfRangeProblems)},
      // Read as race 10 after race 4: a race file of its own, which PACE does not reach.
      {"RACE100.DRF", 5, 4, Said("RACE100.DRF", expected::kRace100Problems)},
      {"PURSE.DRF", 4, 4, Said("PURSE.DRF", expected::kWidePurseProblems)},
  };
  const std::string whole_card = ReadBytes(kCards + "/CPL0102.DRF");
  ASSERT_FALSE(whole_card.empty()) << "no cards in " << kCards;
  for (const DamagedCard& card : cards) {
    SCOPED_TRACE(card.file);
    const std::string bytes = ReadBytes(kCards + "/" + card.file);
    ASSERT_TRUE(FileExists(kCards + "/" + card.file));
    const CardRun read = RunOn(card, bytes, "read", true);
    const CardRun unread = RunOn(card, bytes, "unread", false);
    std::string messages;
    for (const std::string& message : card.messages) messages += message + "\n";
    EXPECT_EQ(read.run.errors, messages);
    EXPECT_EQ(read.run.status, card.races > 0 ? 0 : 1);
    EXPECT_EQ(read.run.status, unread.run.status);
    EXPECT_EQ(read.run.screen, unread.run.screen);
    EXPECT_EQ(read.files, unread.files);
    if (card.races > 0) {
      EXPECT_TRUE(
          read.files.count(card.file.substr(0, 3) + "R" + std::to_string(card.races) + ".PRN"))
          << "the last report";
    }
    if (!card.race_1_has.empty()) {
      const std::string race_file = read.files.at(card.file.substr(0, 3) + "R1.TMP");
      EXPECT_NE(race_file.find(card.race_1_has), std::string::npos);
      if (!card.race_1_lacks.empty()) {
        EXPECT_EQ(race_file.find(card.race_1_lacks), std::string::npos);
      }
    }
    if (card.reads_as_the_whole_card) {
      const CardRun whole = RunOn(card, whole_card, "whole", true);
      EXPECT_EQ(whole.run.errors, "");
      EXPECT_EQ(whole.run.screen, read.run.screen);
      std::map<std::string, std::string> files = read.files, whole_files = whole.files;
      files.erase(card.file);
      whole_files.erase(card.file);
      EXPECT_EQ(files, whole_files);
    }
  }
}

TEST(DamagedCards, AHorseTheScanReadOtherwiseIsReportedUnderItsRecordsRacePostAndName) {
  // PURSE.DRF is the coupled card with line 30's purse ten digits wide (expected_messages.h): the
  // scan reads the name of race 4's post 6, ZEPHYR CANYON, as "12.00,". Its record decides: the
  // card file, the race files and the reports hold the coupled card's horse. The card file's
  // record differs from the coupled card's only where the scan read the purse: nine of its
  // digits, and the tenth as the claiming price; no race file or report shows them.
  const DamagedCard purse = {"PURSE.DRF", 4, 4, Said("PURSE.DRF", expected::kWidePurseProblems)};
  const DamagedCard coupled = {"CPL0102.DRF", 4, 4, {}};
  const CardRun damaged = RunOn(purse, ReadBytes(kCards + "/PURSE.DRF"), "purse", true);
  const CardRun whole = RunOn(coupled, ReadBytes(kCards + "/CPL0102.DRF"), "coupled", true);
  EXPECT_EQ(damaged.run.errors,
            "handicap: PURSE.DRF line 30: race 4, post 6, ZEPHYR CANYON read as race 4, post 6, "
            "12.00, by field positions\n");
  EXPECT_EQ(damaged.run.status, 0);

  // Horse 30's first record, the 117th: race, post, distance, surface, race type, age and sex,
  // then the purse (9 columns) and the claiming price (8), a blank and the name.
  std::vector<std::string> card_file = LinesOf(whole.files.at("CPL0102.INP"));
  ASSERT_GT(card_file.size(), 117u);
  EXPECT_EQ(card_file[116].substr(0, 48), " 4 6  1210 D M  BON     20000   12500 ZEPHYR CAN");
  card_file[116].replace(20, 17, "200000000       0");
  EXPECT_EQ(LinesOf(damaged.files.at("PURSE.INP")), card_file);

  for (int race = 1; race <= 4; ++race) {
    SCOPED_TRACE(race);
    const std::string n = std::to_string(race);
    EXPECT_EQ(damaged.files.at("PURR" + n + ".TMP"), whole.files.at("CPLR" + n + ".TMP"));
    // The reports, but for the title naming the card.
    std::vector<std::string> report = LinesOf(damaged.files.at("PURR" + n + ".PRN"));
    std::vector<std::string> whole_report = LinesOf(whole.files.at("CPLR" + n + ".PRN"));
    ASSERT_FALSE(report.empty());
    ASSERT_FALSE(whole_report.empty());
    EXPECT_EQ(report[0].rfind("    Pace Figures and Rankings for DRF File PURSE.DRF ", 0), 0u);
    report.erase(report.begin());
    whole_report.erase(whole_report.begin());
    EXPECT_EQ(report, whole_report);
  }
  EXPECT_NE(damaged.files.at("PURR4.TMP").find("   6  ZEPHYR CAN   5.5"), std::string::npos);
  EXPECT_EQ(damaged.files.at("PURR4.PRN").find("12.00,"), std::string::npos);
}

}  // namespace
}  // namespace tests
