// pacecard on the damaged cards the build makes (make_sample_card --test-cards): each problem of a
// card named on standard error as handicap names it, shown at the top of the card page and on the
// page of each race it touches, listed in card.json, and the exit status 1; a file that is not a
// card leaves no folder (an earlier run's folder stays as it was) while the other cards are done.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/e2e_fixtures.h"
#include "tests/expected_messages.h"
#include "tests/program_run.h"

namespace tests {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const std::string kCards = TEST_CARDS_DIR;
const std::string kPaceDat = std::string(SOURCE_DIR) + "/pace/PACE.DAT";

// A problem as card.json lists it (its line and message: `at`), and the pages that show it.
struct Problem {
  std::string kind;
  expected::LineProblem at;
  int other_line;  // 0: null
  int records;     // 0: null
  std::vector<int> races;
  std::string post, program, name;
  std::string on_race_pages;  // what a race page it touches adds after the message
};

struct DamagedCard {
  std::string file;
  std::vector<std::string> race_pages;  // every race page the card's folder holds
  std::vector<Problem> problems;
  bool is_a_card = true;
  std::string not_a_card_message = "";  // its one message, for a file that is not a card
};

std::string LineText(const Problem& problem) {
  return "line " + std::to_string(problem.at.line) + ": " + problem.at.problem;
}

std::string Messages(const DamagedCard& card) {
  if (!card.is_a_card) return "pacecard: " + card.file + ": " + card.not_a_card_message + "\n";
  std::string messages;
  for (const Problem& problem : card.problems) {
    messages += "pacecard: " + card.file + " " + LineText(problem) + "\n";
  }
  return messages;
}

Json ProblemsJson(const std::vector<Problem>& problems) {
  Json out = Json::array();
  for (const Problem& p : problems) {
    out.push_back({{"kind", p.kind},
                   {"line", p.at.line},
                   {"other_line", p.other_line ? Json(p.other_line) : Json(nullptr)},
                   {"records", p.records ? Json(p.records) : Json(nullptr)},
                   {"races", p.races},
                   {"post", p.post},
                   {"program", p.program},
                   {"name", p.name},
                   {"message", p.at.problem}});
  }
  return out;
}

// The race page of race `race` of the card (its report's name, XXXRn, with .html).
std::string RacePage(const DamagedCard& card, int race) {
  return card.file.substr(0, 3) + "R" + std::to_string(race) + ".html";
}

constexpr char kProblemsSection[] = "<section class=\"problems\">";

// The card's folder after a run: its pages show each problem where it belongs, and nothing on
// the pages of races no problem touches; card.json lists them.
void ExpectProblemsShown(const DamagedCard& card, const std::map<std::string, std::string>& files) {
  ASSERT_TRUE(files.count("index.html") && files.count("card.json"));
  const std::string& card_page = files.at("index.html");
  EXPECT_EQ(card_page.find(kProblemsSection) != std::string::npos, !card.problems.empty());
  for (const Problem& problem : card.problems) {
    EXPECT_NE(card_page.find("<li>" + LineText(problem) + "</li>"), std::string::npos)
        << "the card page: " << problem.at.problem;
  }
  for (const std::string& page : card.race_pages) {
    ASSERT_TRUE(files.count(page)) << page;
    const std::string& html = files.at(page);
    bool touched = false;
    for (const Problem& problem : card.problems) {
      bool touches = false;
      for (int race : problem.races) touches |= RacePage(card, race) == page;
      touched |= touches;
      const std::string item = "<li>" + LineText(problem) + problem.on_race_pages + "</li>";
      EXPECT_EQ(html.find(item) != std::string::npos, touches)
          << page << ": " << problem.at.problem;
    }
    EXPECT_EQ(html.find(kProblemsSection) != std::string::npos, touched) << page;
  }
  const Json card_json = Json::parse(files.at("card.json"));
  EXPECT_EQ(card_json.at("format_version"), 1);
  EXPECT_EQ(card_json.at("problems"), ProblemsJson(card.problems));
}

TEST(PacecardDamagedCards, EachProblemIsNamedShownOnItsPagesAndListedInCardJson) {
  // The damaged cards' problems, line by line, and the coupled card's lines they name:
  // expected_messages.h. pacecard keeps the last race of each number, as the dialogue's race
  // files do.
  auto pages = [](const std::string& prefix, int first, int last) {
    std::vector<std::string> names;
    for (int race = first; race <= last; ++race) {
      names.push_back(prefix + "R" + std::to_string(race) + ".html");
    }
    return names;
  };
  const std::vector<DamagedCard> cards = {
      {"CPL0102.DRF", pages("CPL", 1, 4), {}},
      {"EMPTY.DRF", {}, {}, false, expected::kEmptyFile},
      {"BINARY.DRF", {}, {}, false, expected::kNotADrfFile},
      {"SHORT.DRF",
       pages("SHO", 1, 4),
       {{"field_count",
         expected::kShortRecordProblems[0],
         0,
         0,
         {1},
         "5",
         "1A",
         "LANTERN SILVER",
         " (post 5)"},
        {"lost_horse",
         expected::kShortRecordProblems[1],
         5,
         0,
         {1},
         "6",
         "5",
         "SILVER BRAMBLE",
         " (post 6)"}}},
      {"EXTRA.DRF",
       pages("EXT", 1, 4),
       {{"field_count",
         expected::kExtraFieldsProblems[0],
         0,
         0,
         {2},
         "2",
         "2",
         "DYNAMO DYNAMO",
         " (post 2)"}}},
      {"JOINED.DRF",
       pages("JOI", 1, 6),
       {{"second_card", expected::kJoinedProblems[0], 0, 47, {1, 2, 3, 4, 5, 6}, "", "", "", ""}}},
      {"TWICE.DRF",
       pages("TWI", 1, 4),
       {{"repeated_horse",
         expected::kRepeatedPostProblems[0],
         20,
         0,
         {3},
         "5",
         "2B",
         "PRAIRIE TANGO",
         ""}}},
      // Race 0 is a race of its own, with its page.
      {"RACE0.DRF",
       pages("RAC", 0, 4),
       {{"race_out_of_range",
         expected::kRaceOutOfRangeProblems[0],
         0,
         0,
         {0},
         "6",
         "6",
         "ZEPHYR CANYON",
         ""}}},
      // Read as race 10, which its record does not say: the race is left out, the horse named
      // under race 100.
      {"RACE100.DRF",
       pages("RAC", 1, 4),
       {{"read_otherwise",
         expected::kRace100Problems[0],
         0,
         0,
         {100},
         "6",
         "6",
         "ZEPHYR CANYON",
         ""},
        {"race_out_of_range",
         expected::kRace100Problems[1],
         0,
         0,
         {100},
         "6",
         "6",
         "ZEPHYR CANYON",
         ""}}},
      // Its name read as "12.00,": the horse is its record's, on race 4's page (whose message
      // names the post) and in its report.
      {"PURSE.DRF",
       pages("PUR", 1, 4),
       {{"read_otherwise",
         expected::kWidePurseProblems[0],
         0,
         0,
         {4},
         "6",
         "6",
         "ZEPHYR CANYON",
         ""}}},
  };
  ASSERT_TRUE(FileExists(kCards + "/CPL0102.DRF")) << "no cards in " << kCards;
  const std::string all = NewScratchDirectory("pacecard_damaged_all");
  WriteBytes(all + "/PACE.DAT", ReadBytes(kPaceDat));
  std::vector<std::string> arguments = {"-q", "-o", "out"};
  std::string all_messages;

  for (const DamagedCard& card : cards) {
    SCOPED_TRACE(card.file);
    const std::string bytes = ReadBytes(kCards + "/" + card.file);
    WriteBytes(all + "/" + card.file, bytes);
    arguments.push_back(card.file);
    all_messages += Messages(card);

    // The card alone, into a folder where an earlier run of another card under its name stands.
    const std::string dir = NewScratchDirectory("pacecard_damaged_" + card.file);
    WriteBytes(dir + "/PACE.DAT", ReadBytes(kPaceDat));
    WriteBytes(dir + "/" + card.file, ReadBytes(kCards + "/CPL0102.DRF"));
    const ProgramRun earlier =
        RunProgram(PACECARD_EXE, dir, "", {}, {"-q", "-o", "out", card.file});
    ASSERT_EQ(earlier.status, 0) << earlier.errors;
    const fs::path folder = fs::path(dir) / "out" / card.file.substr(0, card.file.find('.'));
    const std::map<std::string, std::string> before = FilesUnder(folder);
    ASSERT_TRUE(before.count("index.html"));

    WriteBytes(dir + "/" + card.file, bytes);
    const ProgramRun run = RunProgram(PACECARD_EXE, dir, "", {}, {"-q", "-o", "out", card.file});
    EXPECT_EQ(run.errors, Messages(card));
    EXPECT_EQ(run.status, card.is_a_card && card.problems.empty() ? 0 : 1);
    if (!card.is_a_card) {
      EXPECT_TRUE(FilesUnder(folder) == before) << "the earlier run's folder stays as it was";
      // Asked for a race of it: the same message and status, not a usage error.
      const ProgramRun race =
          RunProgram(PACECARD_EXE, dir, "", {}, {"-q", "-o", "out", "-r", "1", card.file});
      EXPECT_EQ(race.errors, Messages(card));
      EXPECT_EQ(race.status, 1);
      continue;
    }
    ExpectProblemsShown(card, FilesUnder(folder));
  }

  // Every card in one run: the cards that are cards are still done, and those that are not leave
  // no folder.
  const ProgramRun run = RunProgram(PACECARD_EXE, all, "", {}, arguments);
  EXPECT_EQ(run.errors, all_messages);
  EXPECT_EQ(run.status, 1);
  for (const DamagedCard& card : cards) {
    SCOPED_TRACE(card.file);
    const fs::path folder = fs::path(all) / "out" / card.file.substr(0, card.file.find('.'));
    EXPECT_EQ(fs::exists(folder), card.is_a_card);
    if (card.is_a_card) ExpectProblemsShown(card, FilesUnder(folder));
  }
}

TEST(PacecardDamagedCards, AHorseTheScanReadOtherwiseIsReportedUnderItsRecordsRacePostAndName) {
  // PURSE.DRF is the coupled card with line 30's purse ten digits wide (expected_messages.h): the
  // scan reads the name of race 4's post 6, ZEPHYR CANYON, as "12.00,". Its record decides: the
  // reports and the spreadsheets are the coupled card's but for the card's name, at every number
  // of lines, and a horse scratched by its program number in race 4 is that horse.
  ASSERT_TRUE(FileExists(kCards + "/PURSE.DRF")) << "no cards in " << kCards;
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{"-n", "1"}, {"-n", "4"}, {"-r", "4", "-s", "4:6"}}) {
    std::string asked;
    for (const std::string& option : options) asked += option + " ";
    SCOPED_TRACE(asked);
    std::map<std::string, std::map<std::string, std::string>> files;
    for (const std::string card : {"PURSE", "CPL0102"}) {
      const std::string dir = NewScratchDirectory("pacecard_read_otherwise_" + card);
      WriteBytes(dir + "/PACE.DAT", ReadBytes(kPaceDat));
      WriteBytes(dir + "/" + card + ".DRF", ReadBytes(kCards + "/" + card + ".DRF"));
      std::vector<std::string> arguments = {"-q", "-o", "out"};
      arguments.insert(arguments.end(), options.begin(), options.end());
      arguments.push_back(card + ".DRF");
      const ProgramRun run = RunProgram(PACECARD_EXE, dir, "", {}, arguments);
      EXPECT_EQ(run.errors, card == "PURSE" ? "pacecard: PURSE.DRF line 30: " +
                                                  expected::kWidePurseProblems[0].problem + "\n"
                                            : "");
      EXPECT_EQ(run.status, card == "PURSE" ? 1 : 0);
      files[card] = FilesUnder(fs::path(dir) / "out" / card);
    }
    const std::map<std::string, std::string>& damaged = files["PURSE"];
    const std::map<std::string, std::string>& whole = files["CPL0102"];
    for (const std::string race : {"1", "2", "3", "4"}) {
      if (!whole.count("CPLR" + race + ".PRN")) continue;  // a race not asked for
      SCOPED_TRACE(race);
      ASSERT_TRUE(damaged.count("PURR" + race + ".PRN"));
      std::vector<std::string> report = LinesOf(damaged.at("PURR" + race + ".PRN"));
      std::vector<std::string> whole_report = LinesOf(whole.at("CPLR" + race + ".PRN"));
      ASSERT_FALSE(report.empty());
      ASSERT_FALSE(whole_report.empty());
      EXPECT_EQ(report[0].rfind("    Pace Figures and Rankings for DRF File PURSE.DRF ", 0), 0u);
      report.erase(report.begin());
      whole_report.erase(whole_report.begin());
      EXPECT_EQ(report, whole_report);
    }
    // The spreadsheets: the card's name in the first column.
    for (const std::string sheet : {"horses.csv", "lines.csv"}) {
      SCOPED_TRACE(sheet);
      ASSERT_TRUE(damaged.count(sheet) && whole.count(sheet));
      std::string renamed;
      for (const std::string& line : LinesOf(whole.at(sheet))) {
        renamed += (line.rfind("CPL0102,", 0) == 0 ? "PURSE" + line.substr(7) : line) + "\n";
      }
      EXPECT_EQ(damaged.at(sheet), renamed);
    }
  }
}

}  // namespace
}  // namespace tests
