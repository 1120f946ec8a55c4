// pacecard through the built program: its reports against the dialogue's, byte for byte, for the
// same card, lines per horse, races, scratches, deletions and data file; the same output whatever
// the number of jobs; and every error a user can meet, with its message and exit status.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "readcdf/drf_format.h"
#include "tests/e2e_fixtures.h"
#include "tests/expected_messages.h"
#include "tests/system_cases.h"

namespace tests {
namespace {

namespace fs = std::filesystem;
namespace drf = readcdf::drf;

const std::string kSampleCard = std::string(SOURCE_DIR) + "/sample/SMP1231.DRF";
const std::string kPaceDat = std::string(SOURCE_DIR) + "/pace/PACE.DAT";
const fs::path kRealCards = fs::path(SOURCE_DIR) / ".." / "shared" / "drf";

// The reports among the files of a folder.
std::map<std::string, std::string> Reports(const std::map<std::string, std::string>& files) {
  std::map<std::string, std::string> reports;
  for (const auto& [name, bytes] : files) {
    if (name.ends_with(".PRN")) reports[name] = bytes;
  }
  return reports;
}

struct CardHorse {
  int race, post;
  std::string program;  // as printed, without blanks; empty for none
};

// The horses of a DRF file in file order, by their race, post and program number fields.
std::vector<CardHorse> HorsesOf(const std::string& drf) {
  std::vector<CardHorse> horses;
  for (const std::string& line : CrLfLines(drf)) {
    std::vector<std::string> fields = SplitDrfFields(line);
    if (fields.size() < static_cast<size_t>(drf::kProgramNumber)) continue;
    std::string program = fields[drf::kProgramNumber - 1];
    program.erase(0, program.find_first_not_of(' '));
    program.erase(program.find_last_not_of(' ') + 1);
    horses.push_back({std::stoi(fields[drf::kRaceNumber - 1]),
                      std::stoi(fields[drf::kPostPosition - 1]), program});
  }
  return horses;
}

// How pacecard names the horse of race and post `horse` of the card: its program number, or its
// post when it has none.
std::string NameOf(const std::string& drf, std::pair<int, int> horse) {
  for (const CardHorse& h : HorsesOf(drf)) {
    if (h.race == horse.first && h.post == horse.second && !h.program.empty()) return h.program;
  }
  return std::to_string(horse.second);
}

// What the dialogue is told, and what pacecard is told for the same run.
struct Scenario {
  int npp = 4;
  int race = 0;                                                 // 0: the whole card
  std::map<std::pair<int, int>, std::vector<int>> deletions{};  // lines, by race and post
  std::set<std::pair<int, int>> scratches{};
  std::string data_file{};  // "": PACE.DAT
  // pacecard's --scratch and --delete as given, in place of those made from the posts above.
  std::vector<std::string> named{};
};

// The answers of `handicap` for entry R on `card` (its file name `name`): every race (or the
// one race) translated, each race file accepted, the edits answered horse by horse, every race
// reported on the DOS-file route.
std::string DialogueAnswers(const std::string& name, const std::string& drf, const Scenario& s) {
  std::vector<CardHorse> horses = HorsesOf(drf);
  const bool edit = !s.deletions.empty() || !s.scratches.empty();
  std::string answers = name + "\n" + std::to_string(s.npp) + "\nR\n";
  answers += s.race == 0 ? "\n" : "N\n" + std::to_string(s.race) + "\n";
  answers += edit ? "\n" : "N\n";
  std::vector<int> races;
  int in_hand = 0;
  for (const CardHorse& horse : horses) {
    if (s.race != 0 && horse.race != s.race) continue;
    const bool begins = s.race != 0 ? races.empty() : horse.race != in_hand;
    if (begins) {
      in_hand = horse.race;
      races.push_back(horse.race);
      answers += "\n";  // the race file's name accepted
    }
    if (!edit) continue;
    const std::pair<int, int> key{horse.race, horse.post};
    if (s.scratches.count(key)) {
      answers += "Y\n9\n";
    } else if (s.deletions.count(key)) {
      answers += "Y\n";
      const std::vector<int>& lines = s.deletions.at(key);
      for (size_t i = 0; i < lines.size(); ++i) {
        answers += std::to_string(lines[i]) + "\n" + (i + 1 < lines.size() ? "Y\n" : "N\n");
      }
    } else {
      answers += "N\n";
    }
  }
  // PACE proposes race 1 first: the one race is named by its number.
  for (size_t i = 0; i < races.size(); ++i) {
    if (s.race != 0) answers += "N\n" + std::to_string(s.race) + "\n";
    answers += "\n\n";  // the proposed race file, the DOS-file route
    answers += s.data_file.empty() ? "\n" : "N\n" + s.data_file + "\n";
    answers += i + 1 < races.size() ? "\n" : "N\n";
  }
  return answers;
}

std::vector<std::string> PacecardArguments(const std::string& name, const std::string& drf,
                                           const Scenario& s) {
  std::vector<std::string> arguments{"-q", "-n", std::to_string(s.npp), "-o", "out", name};
  if (s.race != 0) arguments.insert(arguments.end(), {"-r", std::to_string(s.race)});
  arguments.insert(arguments.end(), s.named.begin(), s.named.end());
  for (const auto& [horse, lines] : s.named.empty() ? s.deletions : decltype(s.deletions)()) {
    std::string value = std::to_string(horse.first) + ":" + NameOf(drf, horse) + ":";
    for (size_t i = 0; i < lines.size(); ++i) value += (i ? "," : "") + std::to_string(lines[i]);
    arguments.insert(arguments.end(), {"-x", value});
  }
  for (const auto& [race, post] : s.named.empty() ? s.scratches : decltype(s.scratches)()) {
    arguments.insert(arguments.end(),
                     {"-s", std::to_string(race) + ":" + NameOf(drf, {race, post})});
  }
  if (!s.data_file.empty()) arguments.insert(arguments.end(), {"-d", s.data_file});
  return arguments;
}

// Runs the dialogue and pacecard on the card in folders of their own, and compares the reports.
void ExpectTheDialoguesReports(const std::string& card, const Scenario& s,
                               const std::string& what) {
  const std::string name = fs::path(card).filename().string();
  const std::string stem = fs::path(card).stem().string();
  const std::string drf = ReadBytes(card);
  const std::string alternate = "  .000\r\n  .000\r\n21.000\r\n -.300\r\n";

  const std::string dialogue = NewScratchDirectory("pacecard_dialogue");
  const std::string batch = NewScratchDirectory("pacecard_batch");
  for (const std::string& dir : {dialogue, batch}) {
    WriteBytes(dir + "/" + name, drf);
    WriteBytes(dir + "/PACE.DAT", ReadBytes(kPaceDat));
    if (!s.data_file.empty()) WriteBytes(dir + "/" + s.data_file, alternate);
  }
  ProgramRun run = RunProgram(HANDICAP_EXE, dialogue, DialogueAnswers(name, drf, s));
  ASSERT_EQ(run.status, 0) << what << "\n" << run.screen.substr(run.screen.size() - 400);
  ProgramRun made = RunProgram(PACECARD_EXE, batch, "", {}, PacecardArguments(name, drf, s));
  ASSERT_EQ(made.status, 0) << what << ": " << made.errors;

  std::map<std::string, std::string> want = Reports(FilesUnder(dialogue));
  std::map<std::string, std::string> got = Reports(FilesUnder(fs::path(batch) / "out" / stem));
  ASSERT_FALSE(want.empty()) << what;
  EXPECT_EQ(got.size(), want.size()) << what;
  for (const auto& [file, bytes] : want) {
    EXPECT_TRUE(got.count(file) && got[file] == bytes) << what << ": " << file;
  }
  // No scratch file of the dialogue's: the folder holds the card, the data files and the output.
  for (const char* scratch : {"PGFILE", "TMPFILE", "junk", "FNTEMP"}) {
    EXPECT_FALSE(FileExists(batch + "/" + scratch)) << what << ": " << scratch;
  }
  EXPECT_EQ(ReadBytes(batch + "/" + name), drf) << "the card is only read";
}

TEST(Pacecard, ReportsOfTheSampleCardAreTheDialogues) {
  for (int npp = 1; npp <= 4; ++npp) {
    ExpectTheDialoguesReports(kSampleCard, {.npp = npp}, "NPP " + std::to_string(npp));
  }
  const std::map<std::pair<int, int>, std::vector<int>> deletions{{{1, 2}, {1, 3}}, {{4, 5}, {2}}};
  const std::set<std::pair<int, int>> scratches{{1, 1}, {3, 4}};
  ExpectTheDialoguesReports(kSampleCard, {.scratches = scratches}, "scratches");
  ExpectTheDialoguesReports(kSampleCard, {.npp = 3, .deletions = deletions}, "deletions");
  ExpectTheDialoguesReports(kSampleCard, {.deletions = deletions, .scratches = scratches},
                            "scratches and deletions");
  ExpectTheDialoguesReports(kSampleCard, {.race = 4}, "race 4");
  ExpectTheDialoguesReports(kSampleCard, {.npp = 2, .race = 1, .scratches = {{1, 1}}},
                            "race 1 with a scratch");
  ExpectTheDialoguesReports(kSampleCard, {.data_file = "ALT.DAT"}, "another data file");
}

TEST(Pacecard, ReportsOfTheRealCardsAreTheDialogues) {
  if (!fs::is_directory(kRealCards)) GTEST_SKIP() << "no DRF folder at " << kRealCards;
  int cards = 0;
  for (const auto& entry : fs::directory_iterator(kRealCards)) {
    if (entry.path().extension() != ".DRF") continue;
    ++cards;
    const std::string card = entry.path().string();
    for (int npp = 1; npp <= 4; ++npp) {
      ExpectTheDialoguesReports(card, {.npp = npp}, card + " NPP " + std::to_string(npp));
    }
    const std::vector<CardHorse> horses = HorsesOf(ReadBytes(card));
    ASSERT_GE(horses.size(), 3u);
    const std::pair<int, int> first{horses[0].race, horses[0].post};
    const std::pair<int, int> third{horses[2].race, horses[2].post};
    ExpectTheDialoguesReports(card, {.deletions = {{third, {1, 2}}}, .scratches = {first}},
                              card + " edited");
    ExpectTheDialoguesReports(card, {.npp = 3, .race = horses.back().race}, card + " last race");
    // A horse of a coupled entry, or any whose program number is not its post: named by it.
    for (const CardHorse& horse : horses) {
      if (horse.program.empty() || horse.program == std::to_string(horse.post)) continue;
      ExpectTheDialoguesReports(card,
                                {.deletions = {{{horse.race, horse.post}, {1}}},
                                 .scratches = {{horse.race, horse.post == 1 ? 2 : 1}}},
                                card + " program " + horse.program);
      break;
    }
    ExpectTheDialoguesReports(card, {.data_file = "ALT.DAT"}, card + " another data file");
  }
  if (cards == 0) GTEST_SKIP() << "no DRF file in " << kRealCards;
}

TEST(Pacecard, TheOutputIsTheSameForAnyNumberOfJobs) {
  const std::string dir = NewScratchDirectory("pacecard_jobs");
  std::vector<std::string> names;
  for (const char* name : {"AAA0101.DRF", "BBB0101.DRF", "CCC0101.DRF", "DDD0101.DRF"}) {
    WriteBytes(dir + "/" + name, ReadBytes(kSampleCard));
    names.push_back(name);
  }
  WriteBytes(dir + "/PACE.DAT", ReadBytes(kPaceDat));
  std::map<std::string, std::map<std::string, std::string>> outputs;
  for (const char* jobs : {"1", "8"}) {
    std::vector<std::string> arguments{"-j", jobs, "-o", std::string("out") + jobs};
    arguments.insert(arguments.end(), names.begin(), names.end());
    ProgramRun run = RunProgram(PACECARD_EXE, dir, "", {}, arguments);
    ASSERT_EQ(run.status, 0) << run.errors;
    // Without a terminal, one line per finished card, in card order.
    EXPECT_EQ(run.errors,
              "AAA0101: 6 races, 47 horses\nBBB0101: 6 races, 47 horses\n"
              "CCC0101: 6 races, 47 horses\nDDD0101: 6 races, 47 horses\n");
    outputs[jobs] = FilesUnder(fs::path(dir) / (std::string("out") + jobs));
  }
  // Per card its reports, CSV, JSON, pages and summary; the page of the cards; the lock files
  // of the four folders and of that page.
  EXPECT_EQ(outputs["1"].size(), 4u * (6 + 3 + 7 + 1) + 1 + 5);
  EXPECT_EQ(outputs["1"], outputs["8"]);
}

TEST(Pacecard, PrintsTheBytesOfTheDialoguesPrinterRoute) {
  const std::string dir = NewScratchDirectory("pacecard_print");
  WriteBytes(dir + "/SMP1231.DRF", ReadBytes(kSampleCard));
  WriteBytes(dir + "/PACE.DAT", ReadBytes(kPaceDat));
  const int races = 6;
  std::string answers = "SMP1231.DRF\n4\nR\n\nN\n" + std::string(races, '\n');
  for (int race = 1; race <= races; ++race) answers += race < races ? "\nn\n\n\n" : "\nn\n\nN\n";
  ProgramRun dialogue = RunProgram(HANDICAP_EXE, dir, answers, {{"LPT1", dir + "/dialogue.lpt"}});
  ASSERT_EQ(dialogue.status, 0) << dialogue.errors;
  ProgramRun batch = RunProgram(PACECARD_EXE, dir, "", {{"LPT1", dir + "/pacecard.lpt"}},
                                {"-q", "-p", "-f", "prn", "-o", "out", "SMP1231.DRF"});
  ASSERT_EQ(batch.status, 0) << batch.errors;
  const std::string printed = ReadBytes(dir + "/dialogue.lpt");
  EXPECT_EQ(ReadBytes(dir + "/pacecard.lpt"), printed);
  // Six reports, each ended by its page eject.
  size_t ejects = 0;
  for (size_t at = 0; (at = printed.find("\r\n\f\b \r", at)) != std::string::npos; ++at) ++ejects;
  EXPECT_EQ(ejects, 6u);
}

struct Refusal {
  std::vector<std::string> arguments;
  std::string message;  // what the first line of standard error says
};

// Each refusal run in `dir`: exit status 2, its message, and no work done.
void ExpectRefusals(const std::string& dir, const std::vector<Refusal>& refusals) {
  for (const Refusal& r : refusals) {
    std::vector<std::string> arguments{"-o", "out"};
    arguments.insert(arguments.end(), r.arguments.begin(), r.arguments.end());
    ProgramRun run = RunProgram(PACECARD_EXE, dir, "", {}, arguments);
    EXPECT_EQ(run.status, 2) << r.message;
    EXPECT_EQ(run.errors.substr(0, run.errors.find('\n')), "pacecard: " + r.message);
    EXPECT_NE(run.errors.find("pacecard --help"), std::string::npos) << r.message;
    EXPECT_FALSE(FileExists(dir + "/out")) << r.message << ": work was done";
  }
}

TEST(Pacecard, ABadOptionOrValueIsAUsageErrorBeforeAnyWork) {
  const std::string dir = NewScratchDirectory("pacecard_usage");
  WriteBytes(dir + "/SMP1231.DRF", ReadBytes(kSampleCard));
  WriteBytes(dir + "/PACE.DAT", ReadBytes(kPaceDat));
  fs::create_directories(dir + "/other");
  WriteBytes(dir + "/other/SMP1231.DRF", ReadBytes(kSampleCard));
  const std::string card = "SMP1231.DRF";
  ExpectRefusals(
      dir,
      {
          {{"--npp", "5", card}, "--npp: Value 5 not in range 1 to 4"},
          {{"--scratch", "3", card}, "--scratch 3: expected RACE:PROGRAM[,PROGRAM...]"},
          {{"--scratch", "3:1-A", card}, "--scratch 3:1-A: expected RACE:PROGRAM[,PROGRAM...]"},
          {{"--delete", "2:3:7", card},
           "--delete 2:3:7: expected RACE:PROGRAM:LINE[,LINE...], lines 1 to 4"},
          {{"--race", "9", card}, "SMP1231.DRF: --race 9: no such race on the card"},
          {{"--scratch", "1:15", card},
           "SMP1231.DRF: " + expected::NoHorseWithProgram(1, "15", "1, 2, 3, 4, 5, 6, 7, 8")},
          {{"--delete", "8:1:1", card}, "SMP1231.DRF: race 8 is not on the card"},
          {{"--race", "1", card, card + "X"},
           "--race, --scratch and --delete name races of one card: give exactly one"},
          {{"-f", "prn,pdf", card}, "--format: unknown format 'pdf' (prn, csv, json or html)"},
          {{card, "other/SMP1231.DRF"},
           expected::BothWriteInto("other/SMP1231.DRF", "SMP1231.DRF", "SMP1231")},
          {{"-d", "NO.DAT", card}, expected::CannotBeOpened("NO.DAT", "the data file")},
          {{"--jobs", "0", card}, "--jobs: Value 0 not in range 1 to 1024"},
          {{}, "cards is required"},
      });
}

TEST(Pacecard, HelpAndVersion) {
  const std::string dir = NewScratchDirectory("pacecard_help");
  ProgramRun help = RunProgram(PACECARD_EXE, dir, "", {}, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.screen.find("--scratch"), std::string::npos);
  EXPECT_NE(help.screen.find("scratch the horses of race R with program numbers H"),
            std::string::npos);
  ProgramRun version = RunProgram(PACECARD_EXE, dir, "", {}, {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.screen, std::string("pacecard ") + PROJECT_VERSION + "\n");
}

TEST(Pacecard, BadInputGetsAMessageAndTheOtherCardsAreStillDone) {
  const std::string dir = NewScratchDirectory("pacecard_bad_input");
  WriteBytes(dir + "/PACE.DAT", ReadBytes(kPaceDat));
  const std::string sample = ReadBytes(kSampleCard);
  WriteBytes(dir + "/GOOD.DRF", sample);
  // A record with a comma missing (line 2, race 1, program 2, FOXGLOVE MEADOW): the horse after
  // it (line 3, race 1, program 3, CIDER CHARM) is lost, passed over by the reading.
  std::vector<std::string> lines = CrLfLines(sample);
  std::vector<std::string> fields = SplitDrfFields(lines[1]);
  std::string short_record = lines[1];
  short_record.erase(short_record.rfind(','), 1);
  std::string bad;
  for (size_t i = 0; i < lines.size(); ++i) bad += (i == 1 ? short_record : lines[i]) + "\r\n";
  WriteBytes(dir + "/SHORT.DRF", bad);
  // A file in place of a card's folder; a folder in place of a report goes with the previous
  // folder, which the new one replaces whole.
  WriteBytes(dir + "/FOLDER.DRF", sample);
  fs::create_directories(dir + "/out");
  WriteBytes(dir + "/out/FOLDER", "a file");
  WriteBytes(dir + "/REPORT.DRF", sample);
  fs::create_directories(dir + "/out/REPORT/REPR1.PRN");

  ProgramRun run = RunProgram(
      PACECARD_EXE, dir, "", {},
      {"-q", "-o", "out", "MISSING.DRF", "SHORT.DRF", "FOLDER.DRF", "REPORT.DRF", "GOOD.DRF"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(FileExists(dir + "/out/GOOD/GOOR1.PRN"));
  EXPECT_TRUE(FileExists(dir + "/out/SHORT/SHOR1.PRN"));
  EXPECT_TRUE(fs::is_regular_file(dir + "/out/REPORT/REPR1.PRN"));
  EXPECT_EQ(
      run.errors,
      "pacecard: " + expected::CannotBeOpened("MISSING.DRF") + "\n" + "pacecard: " +
          expected::AtLine(
              "SHORT.DRF", 2,
              expected::ReadByFieldPositions(1434, expected::Horse("FOXGLOVE MEADOW", "1", "2"))) +
          "\n" + "pacecard: " +
          expected::AtLine("SHORT.DRF", 3,
                           expected::LostHorse(expected::Horse("CIDER CHARM", "1", "3"), 2)) +
          "\n" + "pacecard: " +
          expected::FileInPlaceOfFolder(Joined({"out", "FOLDER"}), "the card's folder") + "\n");
  EXPECT_EQ(ReadBytes(dir + "/out/FOLDER"), "a file");
}

// The generated cards of coupled entries and of names that look like formulas, and the program
// numbers of the coupled card by race and post as the generator's plan gives them (race 4: each
// horse's post).
const std::string kCoupledCard = std::string(TEST_CARDS_DIR) + "/CPL0102.DRF";
const std::string kFormulaCard = std::string(TEST_CARDS_DIR) + "/FML0103.DRF";
const std::map<int, std::vector<std::string>> kCoupledPrograms = {
    {1, {"2", "1", "3", "4", "1A", "5", "6", "7"}},
    {2, {"1", "2", "", "3", "4", "5", "6"}},
    {3, {"1A", "2", "1", "3", "4", "2B", "5", "6", "7"}},
    {4, {"1", "2", "3", "4", "5", "6"}}};

std::string CoupledProgram(int race, int post) {
  return kCoupledPrograms.at(race).at(static_cast<size_t>(post) - 1);
}

TEST(Pacecard, ScratchesAndDeletionsNameHorsesByProgramNumber) {
  // Race 1: program 1A is post 5 and 1 is post 2; race 3: 1A is post 1, 2B post 6 and 1 post 3.
  ExpectTheDialoguesReports(kCoupledCard,
                            {.deletions = {{{3, 1}, {1, 2}}, {{3, 6}, {1}}},
                             .scratches = {{1, 2}, {1, 5}},
                             .named = {"-s", "1:1A,1", "-x", "3:1a:1,2", "-x", "3:2b:1"}},
                            "coupled entries, in either case");
  ExpectTheDialoguesReports(kCoupledCard,
                            {.race = 3, .scratches = {{3, 3}}, .named = {"-s", "3:1"}},
                            "race 3's program number 1");
  // FML0103 race 1: post 3 has no program number, and no horse has program number 3.
  ExpectTheDialoguesReports(kFormulaCard, {.scratches = {{1, 3}}, .named = {"-s", "1:3"}},
                            "a horse without a program number, by its post");
  ExpectTheDialoguesReports(kFormulaCard, {.deletions = {{{1, 3}, {2}}}, .named = {"-x", "1:3:2"}},
                            "a line of a horse without a program number, by its post");
}

TEST(Pacecard, AHorseThatIsNotInTheRaceOrNamesTwoIsRefused) {
  const std::string dir = NewScratchDirectory("pacecard_programs_refused");
  WriteBytes(dir + "/CPL0102.DRF", ReadBytes(kCoupledCard));
  WriteBytes(dir + "/PACE.DAT", ReadBytes(kPaceDat));
  const std::string card = "CPL0102.DRF";
  const std::string twice =
      "CPL0102.DRF: " + expected::NamesMoreThanOneHorse(2, "3", {{3, ""}, {4, "3"}});
  ExpectRefusals(
      dir,
      {
          {{"-s", "2:3", card}, twice},
          {{"-x", "2:3:1", card}, twice},
          {{"-s", "1:8", card},
           "CPL0102.DRF: " + expected::NoHorseWithProgram(1, "8", "1, 1A, 2, 3, 4, 5, 6, 7")},
          {{"-s", "1:1A", "-x", "3:1b:1", card},
           "CPL0102.DRF: " + expected::NoHorseWithProgram(3, "1B", "1, 1A, 2, 2B, 3, 4, 5, 6, 7")},
          {{"-x", "2:7:1", card},
           "CPL0102.DRF: " +
               expected::NoHorseWithProgram(2, "7", "1, 2, 3, 4, 5, 6; post 3 has none")},
          {{"-s", "5:1", card}, "CPL0102.DRF: race 5 is not on the card"},
      });
}

// The texts of the cells of each row of the table of class `table_class` on `page`, markup left
// out.
std::vector<std::vector<std::string>> TableRows(const std::string& page,
                                                const std::string& table_class) {
  std::vector<std::vector<std::string>> rows;
  const size_t table = page.find("<table class=\"" + table_class + "\">");
  if (table == std::string::npos) return rows;
  const size_t end = page.find("</tbody>", table);
  for (size_t at = page.find("<tbody>", table); (at = page.find("<tr", at)) < end;) {
    const size_t row_end = page.find("</tr>", at);
    std::vector<std::string>& cells = rows.emplace_back();
    for (size_t cell = page.find("<td", at); cell < row_end; cell = page.find("<td", cell)) {
      const size_t cell_end = page.find("</td>", cell);
      std::string text;
      bool in_tag = false;
      for (size_t i = page.find('>', cell) + 1; i < cell_end; ++i) {
        if (page[i] == '<' || page[i] == '>') {
          in_tag = page[i] == '<';
        } else if (!in_tag) {
          text += page[i];
        }
      }
      cells.push_back(text);
      cell = cell_end;
    }
    at = row_end;
  }
  return rows;
}

// A CSV file's rows of cells (texts without commas or quotes).
std::vector<std::vector<std::string>> CsvRows(const std::string& bytes) {
  std::vector<std::vector<std::string>> rows;
  for (size_t at = 0; at < bytes.size();) {
    const size_t end = bytes.find('\n', at);
    std::vector<std::string>& cells = rows.emplace_back(1);
    for (char c : bytes.substr(at, end - at)) {
      if (c == ',') {
        cells.emplace_back();
      } else {
        cells.back() += c;
      }
    }
    at = end + 1;
  }
  return rows;
}

TEST(Pacecard, PagesAndFilesGiveEachHorsesProgramNumberBesideItsPost) {
  const std::string dir = NewScratchDirectory("pacecard_programs");
  WriteBytes(dir + "/CPL0102.DRF", ReadBytes(kCoupledCard));
  WriteBytes(dir + "/PACE.DAT", ReadBytes(kPaceDat));
  ProgramRun run =
      RunProgram(PACECARD_EXE, dir, "", {}, {"-q", "-o", "out", "-s", "1:1a", "CPL0102.DRF"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string folder = dir + "/out/CPL0102/";
  // Each horse as the pages name it: its program number (its post for none) and its name.
  std::map<std::pair<int, int>, std::string> label;
  for (const std::string& line : CrLfLines(ReadBytes(kCoupledCard))) {
    const std::vector<std::string> fields = SplitDrfFields(line);
    const int race = std::stoi(fields[drf::kRaceNumber - 1]);
    const int post = std::stoi(fields[drf::kPostPosition - 1]);
    const std::string program = CoupledProgram(race, post);
    label[{race, post}] =
        (program.empty() ? std::to_string(post) : program) + " " + fields[drf::kHorseName - 1];
  }
  ASSERT_EQ(label.size(), 30u);
  EXPECT_EQ(label.at({1, 5}).substr(0, 3), "1A ");

  const std::string card_page = ReadBytes(folder + "index.html");
  const std::vector<std::vector<std::string>> races = TableRows(card_page, "races");
  ASSERT_EQ(races.size(), 4u);
  size_t named = 0;
  for (int race = 1; race <= 4; ++race) {
    const std::string page = ReadBytes(folder + "CPLR" + std::to_string(race) + ".html");
    for (const char* table : {"averages", "segments", "lines"}) {
      const size_t horse = std::string(table) == "averages" ? 2 : 1;  // after the post (and races)
      const std::vector<std::vector<std::string>> rows = TableRows(page, table);
      EXPECT_FALSE(rows.empty()) << race << " " << table;
      for (const std::vector<std::string>& row : rows) {
        ASSERT_GT(row.size(), horse) << race << " " << table;
        if (row[horse] == "N/A") continue;  // a post without lines in the averages
        EXPECT_EQ(row[horse], label.at({race, std::stoi(row[0])})) << race << " " << table;
        ++named;
      }
    }
    // The race at a glance: the averages table's horses in its order, each by its program number
    // and name, with the table's early and sustained speeds.
    const std::vector<std::vector<std::string>> averages = TableRows(page, "averages");
    const std::vector<std::vector<std::string>> glance = TableRows(page, "glance");
    ASSERT_EQ(glance.size(), averages.size()) << race;
    for (size_t i = 0; i < glance.size(); ++i) {
      ASSERT_EQ(glance[i].size(), 7u) << race;
      ASSERT_GT(averages[i].size(), 13u) << race;
      EXPECT_EQ(glance[i][0] + " " + glance[i][1], label.at({race, std::stoi(averages[i][0])}))
          << race;
      EXPECT_EQ(glance[i][4], averages[i][11]) << race << " early";
      EXPECT_EQ(glance[i][5], averages[i][13]) << race << " sustained";
    }
    // The best three by projected speed: the report's first three averages lines with lines.
    const std::vector<std::string> report =
        CrLfLines(ReadBytes(folder + "CPLR" + std::to_string(race) + ".PRN"));
    std::string best;
    int shown = 0;
    for (size_t i = 0; i < report.size(); ++i) {
      if (!report[i].starts_with(" Post Races")) continue;
      for (size_t j = i + 1; j < report.size() && shown < 3 && report[j].size() > 10; ++j) {
        if (std::stoi(report[j].substr(6, 3)) == 0) continue;
        best += (shown++ ? ", " : "") + label.at({race, std::stoi(report[j].substr(1, 4))});
      }
    }
    EXPECT_EQ(shown, 3) << race;
    EXPECT_EQ(races[race - 1].at(6), best) << race;
  }
  EXPECT_GT(named, 150u);
  EXPECT_NE(ReadBytes(folder + "CPLR1.html")
                .find("<p class=\"apart scratched\">Scratched: " + label.at({1, 5}) + "</p>"),
            std::string::npos);

  // horses.csv and lines.csv: the post and the program number, a row per horse and per line.
  const std::vector<std::vector<std::string>> horses = CsvRows(ReadBytes(folder + "horses.csv"));
  const std::vector<std::vector<std::string>> lines = CsvRows(ReadBytes(folder + "lines.csv"));
  ASSERT_EQ(horses.size(), 31u);
  ASSERT_GT(lines.size(), 31u);
  for (const auto* rows : {&horses, &lines}) {
    EXPECT_EQ((*rows)[0][2], "post");
    EXPECT_EQ((*rows)[0][3], "program");
    for (size_t r = 1; r < rows->size(); ++r) {
      const std::vector<std::string>& row = (*rows)[r];
      EXPECT_EQ(row[3], CoupledProgram(std::stoi(row[1]), std::stoi(row[2]))) << row[4];
    }
  }
  // card.json: each horse's and each line's race, post and program number.
  const std::string json = ReadBytes(folder + "card.json");
  // A row's keys stand one a line, in the columns' order: card, race, post, program, ...
  std::vector<std::string> keys;
  for (size_t at = 0; at < json.size();) {
    const size_t end = json.find('\n', at);
    const std::string line = json.substr(at, end - at);
    keys.push_back(line.substr(std::min(line.size(), line.find_first_not_of(' '))));
    at = end == std::string::npos ? json.size() : end + 1;
  }
  const auto value = [](const std::string& key_line, const std::string& key) {
    if (!key_line.starts_with("\"" + key + "\": ")) return std::string("-");
    std::string text = key_line.substr(key.size() + 4);
    if (text.ends_with(",")) text.pop_back();
    if (text.size() >= 2 && text.front() == '"') text = text.substr(1, text.size() - 2);
    return text;
  };
  size_t entries = 0;
  for (size_t k = 0; k + 2 < keys.size(); ++k) {
    const std::string race = value(keys[k], "race"), post = value(keys[k + 1], "post");
    if (race == "-" || post == "-") continue;
    EXPECT_EQ(value(keys[k + 2], "program"), CoupledProgram(std::stoi(race), std::stoi(post)));
    ++entries;
  }
  EXPECT_EQ(entries, horses.size() + lines.size() - 2);
}

TEST(Pacecard, ANameThatLooksLikeAFormulaIsTextInTheSpreadsheetsAndAsItIsInTheJson) {
  const std::string dir = NewScratchDirectory("pacecard_formulas");
  WriteBytes(dir + "/FML0103.DRF", ReadBytes(kFormulaCard));
  WriteBytes(dir + "/PACE.DAT", ReadBytes(kPaceDat));
  ProgramRun run = RunProgram(PACECARD_EXE, dir, "", {}, {"-q", "-o", "out", "FML0103.DRF"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string folder = dir + "/out/FML0103/";
  const std::vector<std::vector<std::string>> horses = CsvRows(ReadBytes(folder + "horses.csv"));
  const std::vector<std::vector<std::string>> lines = CsvRows(ReadBytes(folder + "lines.csv"));
  const std::string json = ReadBytes(folder + "card.json");
  // Race 1's first four posts, as the generator names them.
  const std::vector<std::string> names = {"=1+2 FORMULA", "+PLUS SIGN", "-MINUS SIGN", "@AT SIGN"};
  for (size_t post = 1; post <= names.size(); ++post) {
    const std::string& name = names[post - 1];
    ASSERT_GT(horses.size(), post);
    EXPECT_EQ(horses[post][2], std::to_string(post));
    EXPECT_EQ(horses[post][4], "'" + name);
    size_t lines_of_horse = 0;
    for (const std::vector<std::string>& row : lines) {
      if (row[1] != "1" || row[2] != std::to_string(post)) continue;
      EXPECT_EQ(row[4], "'" + name);
      ++lines_of_horse;
    }
    EXPECT_GT(lines_of_horse, 0u) << name;
    EXPECT_NE(json.find("\"horse\": \"" + name + "\""), std::string::npos) << name;
    EXPECT_EQ(json.find("'" + name), std::string::npos) << name;
  }
  // Post 5's name, as the generator leaves it, is written as it is.
  const std::vector<std::string> fifth = SplitDrfFields(CrLfLines(ReadBytes(kFormulaCard))[4]);
  ASSERT_GT(horses.size(), 5u);
  EXPECT_EQ(horses[5][4], fifth[drf::kHorseName - 1]);
}

TEST(Pacecard, AControlByteOfAHorsesNameIsReplacedInTheSpreadsheetsAndPages) {
  const std::string dir = NewScratchDirectory("pacecard_control_bytes");
  WriteBytes(dir + "/PACE.DAT", ReadBytes(kPaceDat));
  // Race 1, program 2, FOXGLOVE MEADOW, its blank an escape; CIDER CHARM's a NUL.
  std::string card = ReadBytes(kSampleCard);
  for (const auto& [name, control] : {std::pair<std::string, char>{"FOXGLOVE MEADOW", '\x1b'},
                                      std::pair<std::string, char>{"CIDER CHARM", '\0'}}) {
    std::string damaged = name;
    damaged[damaged.find(' ')] = control;
    for (size_t at = card.find(name); at != std::string::npos; at = card.find(name, at + 1)) {
      card.replace(at, name.size(), damaged);
    }
  }
  WriteBytes(dir + "/SMP1231.DRF", card);
  ProgramRun run = RunProgram(PACECARD_EXE, dir, "", {}, {"-q", "-o", "out", "SMP1231.DRF"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string fffd = "\xEF\xBF\xBD";
  size_t pages = 0;
  for (const auto& [file, bytes] : FilesUnder(fs::path(dir) / "out")) {
    const bool csv = file.ends_with(".csv"), html = file.ends_with(".html");
    if (!csv && !html) continue;
    pages += html ? 1 : 0;
    EXPECT_EQ(bytes.find('\x1b'), std::string::npos) << file;
    EXPECT_EQ(bytes.find('\0'), std::string::npos) << file;
    if (file.ends_with("horses.csv") || file.ends_with("R1.html")) {
      EXPECT_NE(bytes.find("FOXGLOVE" + fffd + "MEADOW"), std::string::npos) << file;
      EXPECT_NE(bytes.find("CIDER" + fffd + "CHARM"), std::string::npos) << file;
    }
  }
  EXPECT_GT(pages, 0u);
  const std::string json = ReadBytes(dir + "/out/SMP1231/card.json");
  EXPECT_NE(json.find("FOXGLOVE\\u001bMEADOW"), std::string::npos);
  EXPECT_NE(json.find("CIDER\\u0000CHARM"), std::string::npos);
}

TEST(Pacecard, ACardWhoseFolderIsNotPutInPlaceIsShownNotWritten) {
  const std::string dir = NewScratchDirectory("pacecard_not_written");
  WriteBytes(dir + "/PACE.DAT", ReadBytes(kPaceDat));
  WriteBytes(dir + "/SMP1231.DRF", ReadBytes(kSampleCard));
  WriteBytes(dir + "/GOOD.DRF", ReadBytes(kSampleCard));
  fs::create_directories(dir + "/out");
  WriteBytes(dir + "/out/SMP1231", "a file");
  ProgramRun run = RunProgram(PACECARD_EXE, dir, "", {}, {"-o", "out", "SMP1231.DRF", "GOOD.DRF"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors,
            expected::CardDoneLine("SMP1231", 6, 47, false) + "\n" +
                expected::CardDoneLine("GOOD", 6, 47, true) + "\n" + "pacecard: " +
                expected::FileInPlaceOfFolder(Joined({"out", "SMP1231"}), "the card's folder") +
                "\n");
}

TEST(Pacecard, ARaceNumberOutsideOneTo99IsNamedAndNamesNoFileByAMisreadNumber) {
  const std::string dir = NewScratchDirectory("pacecard_race_numbers");
  WriteBytes(dir + "/PACE.DAT", ReadBytes(kPaceDat));
  // The sample card with race 6 (lines 39 to 47) given another number: each card's files.
  const std::vector<std::string> sample = CrLfLines(ReadBytes(kSampleCard));
  const auto files_of_races = [](const std::string& head, int races) {
    std::vector<std::string> files;
    for (int race = 1; race <= races; ++race) {
      files.push_back(head + "R" + std::to_string(race) + ".PRN");
      files.push_back(head + "R" + std::to_string(race) + ".html");
    }
    return files;
  };
  struct Case {
    std::string file, race;
    std::vector<std::string> reports_and_pages;  // the card's, sorted
  };
  std::vector<std::string> with_race0 = {"ZERR0.PRN", "ZERR0.html"};
  for (const std::string& file : files_of_races("ZER", 5)) with_race0.push_back(file);
  for (const Case& c : std::vector<Case>{
           // Race 0 is read as it is written: a race of its own (the dialogue's file name).
           {"ZERO.DRF", " 0", with_race0},
           // 100 would be read as 10, -1 and -10 as a field of asterisks, A as 0: none is a file.
           {"HUNDRED.DRF", "100", files_of_races("HUN", 5)},
           {"MINUS.DRF", "-1", files_of_races("MIN", 5)},
           {"MINUS10.DRF", "-10", files_of_races("MIN", 5)},
           {"LETTER.DRF", " A", files_of_races("LET", 5)},
       }) {
    SCOPED_TRACE(c.file);
    std::string card;
    for (size_t line = 0; line < sample.size(); ++line) {
      std::string record = sample[line];
      if (line >= 38) {
        // The third field: the race number, after the track and the date.
        const size_t from = record.find(',', record.find(',') + 1) + 1;
        record.replace(from, record.find(',', from) - from, c.race);
      }
      card += record + "\r\n";
    }
    WriteBytes(dir + "/" + c.file, card);
    const ProgramRun run = RunProgram(PACECARD_EXE, dir, "", {}, {"-q", "-o", "out", c.file});
    EXPECT_EQ(run.status, 1);
    // Each of race 6's nine horses named, as before.
    const std::string trimmed = c.race.substr(c.race.find_first_not_of(' '));
    EXPECT_NE(run.errors.find(
                  "pacecard: " +
                  expected::AtLine(c.file, 39,
                                   expected::RaceOutOfRange(trimmed, "HOLLOW MEADOW", "1", "1")) +
                  "\n"),
              std::string::npos)
        << run.errors;
    std::vector<std::string> files;
    const std::string folder = c.file.substr(0, c.file.size() - 4);
    for (const auto& [name, bytes] : FilesUnder(fs::path(dir) / "out" / folder)) {
      if (name.ends_with(".PRN") || (name.ends_with(".html") && name != "index.html")) {
        files.push_back(name);
      }
    }
    std::vector<std::string> want = c.reports_and_pages;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(files, want);
  }
}

TEST(Pacecard, ACardNameUpToTheLongestItsFolderCanHoldIsAcceptedAndALongerOneRefused) {
  const std::string dir = NewScratchDirectory("pacecard_long_name");
  WriteBytes(dir + "/PACE.DAT", ReadBytes(kPaceDat));
  // 255 bytes a name, less ".", ".staging-" and a token of three 32-bit numbers: 219.
  const std::string longest(219, 'L'), longer(220, 'L');
  WriteBytes(dir + "/" + longest + ".DRF", ReadBytes(kSampleCard));
  WriteBytes(dir + "/" + longer + ".DRF", ReadBytes(kSampleCard));
  // Twice: the second run puts its folder in place of the first's.
  for (int run = 1; run <= 2; ++run) {
    const ProgramRun accepted =
        RunProgram(PACECARD_EXE, dir, "", {}, {"-q", "-o", "out", longest + ".DRF"});
    EXPECT_EQ(accepted.status, 0) << accepted.errors;
    EXPECT_EQ(accepted.errors, "");
    EXPECT_TRUE(FileExists(dir + "/out/" + longest + "/LLLR1.PRN")) << run;
  }
  const ProgramRun refused =
      RunProgram(PACECARD_EXE, dir, "", {}, {"-q", "-o", "out2", longer + ".DRF"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.errors.substr(0, refused.errors.find('\n')),
            "pacecard: " + expected::NameTooLong(longer + ".DRF", 220, 219));
  EXPECT_FALSE(FileExists(dir + "/out2"));
}

}  // namespace
}  // namespace tests
