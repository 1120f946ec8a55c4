// Hostile input through the built `handicap`: the answers ending after every answer of a full
// run, DRF files that are empty, cut off, of LF line ends, of binary garbage, with missing commas
// or a 2000-byte field, card files, race files and data files whose fields are not numbers or
// whose records are short or missing, and files that cannot be created. Each run must end with a
// clear message or the specified result, never crash or hang, and keep every file written so far.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "readcdf/drf_format.h"
#include "readcdf/drf_record.h"
#include "readcdf/test_drf_record.h"
#include "tests/e2e_fixtures.h"
#include "tests/expected_messages.h"

namespace tests {
namespace {

namespace drf = readcdf::drf;
namespace test_drf = readcdf::test_drf;
using readcdf::DrfRecord;

// A field between the beaten lengths at the second call and at the finish that no step keeps.
constexpr int kAfterSecondCallLengths = drf::kRaceShapeFirstCall + 4;

// --- The small card: race 1 of two horses, race 2 of one, two past performance lines each. ---

// A past performance line on the dirt (the card reader's fields of it; no time at 8 or 10
// furlongs).
test_drf::PastLine PastLine(const std::string& distance, const std::string& track,
                            const std::string& condition, const std::string& time_2f,
                            const std::string& time_4f, const std::string& time_6f,
                            const std::string& final_time, const std::string& l1,
                            const std::string& l2, const std::string& l3, const std::string& bris,
                            const std::string& days, const std::string& classification,
                            const std::string& finish, const std::string& trip_comment) {
  return {.distance = distance,
          .surface = "D",
          .track = track,
          .condition = condition,
          .time_2f = time_2f,
          .time_4f = time_4f,
          .time_6f = time_6f,
          .final_time = final_time,
          .lengths_first_call = l1,
          .lengths_second_call = l2,
          .lengths_finish = l3,
          .speed_rating = bris,
          .days_to_next_race = days,
          .classification = classification,
          .finish_position = finish,
          .trip_comment = trip_comment};
}

// A horse of a race of the small card on the dirt, for three-year-olds and up, with its lines.
DrfRecord Horse(const std::string& race, const std::string& post, const std::string& distance,
                const std::string& race_type, const std::string& classification,
                const std::string& purse, const std::string& claiming, const std::string& name,
                const std::vector<test_drf::PastLine>& lines) {
  DrfRecord r = test_drf::RecordWithoutLines();
  r.Set(drf::kRaceNumber, race);
  r.Set(drf::kPostPosition, post);
  r.Set(drf::kDistance, distance);
  r.Text(drf::kSurface, "D");
  r.Text(drf::kRaceType, race_type);
  r.Text(drf::kAgeSex, "3U");
  r.Text(drf::kClassification, classification);
  r.Set(drf::kPurse, purse);
  r.Set(drf::kClaimingPrice, claiming);
  r.Text(drf::kHorseName, name);
  for (size_t i = 0; i < lines.size(); ++i)
    test_drf::SetPastLine(r, static_cast<int>(i) + 1, lines[i]);
  return r;
}

std::vector<DrfRecord> SmallCard() {
  return {
      Horse(" 1", " 1", "1320", "A", "Alw 40000", "40000", "", "ALPHA",
            {PastLine("1320", "AQU", "ft", "22.40", "45.60", "", "70.80", "2.00", "1.50", "0.50",
                      "85", "45", "drew clear", "WO", "4w1/4, drew clear"),
             PastLine("1100", "BEL", "gd", "21.90", "45.10", "", "57.80", "3.00", "2.50", "1.00",
                      "80", "7", "faded", "E", "pressed, faded")}),
      Horse(" 1", " 2", "1320", "A", "Alw 40000", "40000", "", "BRAVO",
            {PastLine("1320", "SAR", "ft", "22.60", "46.00", "", "71.20", "1.00", "1.00", "2.00",
                      "82", "12", "rallied", "C", "rallied 4 wide"),
             // 4 furlongs: below the shortest distance that qualifies.
             PastLine("880", "SAR", "ft", "22.00", "46.00", "", "46.00", "", "", "", "60", "5", "",
                      "", "")}),
      Horse(" 2", " 1", "1760", "C", "Clm 16000", "20000", "16000", "CHARLIE",
            {// 8 furlongs: the calls at 4 and 6 furlongs.
             PastLine("1760", "AQU", "ft", "23.00", "46.80", "71.40", "97.00", "4.00", "3.00",
                      "1.25", "78", "3", "stalked", "S", "stalked, no rally"),
             // No 2-furlong time: no first call, the line is dropped.
             PastLine("1320", "AQU", "sy", "", "45.80", "", "71.00", "", "", "", "70", "", "", "",
                      "")}),
  };
}

std::string SmallCardDrf(const std::string& line_end = "\r\n") {
  std::string bytes;
  for (const DrfRecord& horse : SmallCard()) bytes += horse.Line(line_end);
  return bytes;
}

// --- Race files and card stream, worked out by hand. ---

// A race-file line record, the values as they stand in their columns.
std::string RaceLine(const std::string& post, const std::string& horse, const std::string& rlgth,
                     const std::string& t1, const std::string& t2, const std::string& t3,
                     const std::string& l1, const std::string& l2, const std::string& l3,
                     const std::string& comment, const std::string& trk, const std::string& s,
                     const std::string& cd, const std::string& bris) {
  std::string record = "  " + post + "  " + horse + " " + rlgth + " " + t1 + " " + t2 + " " + t3 +
                       " " + l1 + " " + l2 + " " + l3 + " " + comment + " " + trk + " " + s + " " +
                       cd + "  " + bris;
  EXPECT_EQ(record.size(), 103u) << record;
  return record;
}

const std::string kClass1 = "D A    40000 3U ";
// Race type "C": the claiming form, the claiming price in place of the purse.
const std::string kClass2 = "D C   16000  3U ";
// Comment texts: line number, code, comment number, three blanks, the last 12 columns of the
// right-justified comment words.
const std::string kAlphaLine1 =
    RaceLine(" 1", "ALPHA     ", "  6.0", " 22.40", " 45.60", " 70.80", " 2.00", " 1.50", "  .50",
             " 1-WO- 45-     drew clear", " AQU", "D", "ft", "  85");
const std::string kAlphaLine2 =
    RaceLine(" 1", "ALPHA     ", "  5.0", " 21.90", " 45.10", " 57.80", " 3.00", " 2.50", " 1.00",
             " 2- E-  7-          faded", " BEL", "D", "gd", "  80");
const std::string kBravoLine1 =
    RaceLine(" 2", "BRAVO     ", "  6.0", " 22.60", " 46.00", " 71.20", " 1.00", " 1.00", " 2.00",
             " 1- C- 12-        rallied", " SAR", "D", "ft", "  82");
const std::string kCharlieLine1 =
    RaceLine(" 1", "CHARLIE   ", "  8.0", " 46.80", " 71.40", " 97.00", " 4.00", " 3.00", " 1.25",
             " 1- S-  3-        stalked", " AQU", "D", "ft", "  78");

const std::string kRace1File = RaceFile("  6.0", kClass1, {kAlphaLine1, kAlphaLine2, kBravoLine1});
const std::string kRace2File = RaceFile("  8.0", kClass2, {kCharlieLine1});

// The race items of each horse data block: steps 2 to 18 of the scan, 48 bytes.
const std::string kRaceItems[] = {std::string(" 1") + " 1" + "  1320" + " D " + "A  " + "3U  " +
                                      "    40000" + "        " + " " + "ALPHA     ",
                                  std::string(" 1") + " 2" + "  1320" + " D " + "A  " + "3U  " +
                                      "    40000" + "        " + " " + "BRAVO     ",
                                  std::string(" 2") + " 1" + "  1760" + " D " + "C  " + "3U  " +
                                      "    20000" + "   16000" + " " + "CHARLIE   "};
constexpr size_t kBlockBytes = 331;  // 47 + 142 x 2

// The card file the record writer makes of a card stream with two lines per horse: every
// complete record, blank-filled to 176 characters.
std::string CardFromStream(const std::string& stream) {
  const size_t lengths[] = {87, 92, 72, 80};
  std::string card;
  size_t at = 0;
  for (size_t r = 0;; r = (r + 1) % 4) {
    if (at + lengths[r] > stream.size()) return card;
    std::string record = stream.substr(at, lengths[r]);
    at += lengths[r];
    card += record + std::string(176 - record.size(), ' ') + "\r\n";
  }
}

// --- Screen, worked out from the carriage-control rules. ---

// A message at column 20 right after an answer (no line open), the Shell's empty line, and the
// line end sent at exit.
std::string FailureRightAfterAnswer(const std::string& message) {
  return Col20(message) + "\r\n" + "\r\n";
}
std::string FailureWithLineOpen(const std::string& message) {
  return At20(message) + "\r\n" + "\r\n";
}

std::string Readcdf(int progress_lines) {
  std::string screen = At20(" READCDF - Reading the DRF File");
  for (int i = 1; i <= progress_lines; ++i) screen += "\r\nHorse No.   " + std::to_string(i);
  return screen;
}

const std::string kRoute = At20(" Route Printer Output to a DOS File (Y/N)? Y");
const std::string kUseStd = At20(" Use Std. Data File PACE.DAT (Y/N)? Y");
// PACE's banner and first proposal, when no line is open before them.
const std::string kPaceStart = At20(" PACE - Pace Figures of a Race") + "\r\n" + "\r\n" +
                               At20(" Handicap Race No.  1; File ABCR1.TMP   ? (Y/N) Y");

std::string Finished(const std::string& n) {
  return At20(" File ABCR" + n + ".TMP    Finished") + "\r\n" +
         At20(" Your Output is on File ABCR" + n + "   .PRN") + "\r\n" +
         At20(" More Races (Y/N)? Y");
}

// The full scenario: entry R, NPP 2, the whole card, no editing, both race files as proposed,
// both races in PACE on the DOS-file route with PACE.DAT.
const std::vector<std::string> kAnswers = {
    "ABC0501.DRF", "2", "R", "", "N", "", "", "", "", "", "", "", "", "", "N"};

std::string Answers(size_t count) {
  std::string answers;
  for (size_t i = 0; i < count; ++i) answers += kAnswers[i] + "\n";
  return answers;
}

// What the screen shows from one answer to the next: segment k ends with the question that
// reads answer k + 1.
std::vector<std::string> Segments(int progress_lines = 4) {
  return {
      At20(" QELT Shell - Pace Handicapping of a Day's Card") +
          At20(" Enter The Full Name of the *.DRF File That") +
          At20(" You Downloaded from BRIS =  "),
      At20(" Enter No. of Past Performances (1 to 4) = "),
      ShellMenu(),
      Readcdf(progress_lines) + "\r\n" +
          At20("You may translate the entire card or a single race.") + "\r\n" +
          At20("Translate the entire card? (Y/N) Y"),
      At20(" Reading Card File ABC0501 .INP") + "\r\n" + At20(" Edit While Translating? (Y/N) Y"),
      Announcement(" 1:  6.0", kClass1, "ABCR1.TMP   "),
      // The empty line opened after the file-name answer is ended by race 2's empty line.
      "\r\n" + Announcement(" 2:  8.0", kClass2, "ABCR2.TMP   "),
      "\r\n" + kPaceStart,
      "\r\n" + kRoute,
      At20(" Today's Race Class: " + kClass1) + "\r\n" + "\r\n" + kUseStd,
      Finished("1"),
      "\r\n" + At20(" Handicap Race No.  2; File ABCR2.TMP   ? (Y/N) Y"),
      "\r\n" + kRoute,
      At20(" Today's Race Class: " + kClass2) + "\r\n" + "\r\n" + kUseStd,
      Finished("2"),
  };
}

// Segments first to last, both included.
std::string ScreenOf(const std::vector<std::string>& segments, size_t first, size_t last) {
  std::string screen;
  for (size_t k = first; k <= last; ++k) screen += segments[k];
  return screen;
}

const char kPaceDat[] = "  .000\r\n  .000\r\n15.500\r\n  .500\r\n";

// --- The full run, once: its files are what every interrupted run must have kept. ---

struct FullRun {
  ProgramRun run;
  std::string card, stream, report1, report2, scratch;
};

std::string NewRunDirectory(const std::string& name) {
  std::string dir = NewScratchDirectory(name);
  WriteBytes(dir + "/ABC0501.DRF", SmallCardDrf());
  WriteBytes(dir + "/PACE.DAT", kPaceDat);
  return dir;
}

const FullRun& Full() {
  static const FullRun full = [] {
    std::string dir = NewRunDirectory("hostile_full_run");
    FullRun f;
    f.run = RunProgram(HANDICAP_EXE, dir, Answers(kAnswers.size()));
    f.card = ReadBytes(dir + "/ABC0501.INP");
    f.stream = ReadBytes(dir + "/PGFILE");
    f.report1 = ReadBytes(dir + "/ABCR1.PRN");
    f.report2 = ReadBytes(dir + "/ABCR2.PRN");
    f.scratch = ReadBytes(dir + "/TMPFILE");
    return f;
  }();
  return full;
}

// The files of the full scenario and the answer after which each is complete.
struct StagedFile {
  std::string name;
  size_t stage;
  std::string content;
};

std::vector<StagedFile> StagedFiles() {
  const FullRun& f = Full();
  return {{"PGFILE", 3, f.stream},      {"ABC0501.INP", 3, f.card},   {"ABCR1.TMP", 6, kRace1File},
          {"ABCR2.TMP", 7, kRace2File}, {"ABCR1.PRN", 10, f.report1}, {"ABCR2.PRN", 14, f.report2}};
}

// After `answers` answers, every file of an earlier stage holds its whole content and no later
// file exists (`except` is left out).
void ExpectFilesAfter(const std::string& dir, size_t answers, const std::string& except = "") {
  for (const StagedFile& file : StagedFiles()) {
    if (file.name == except) continue;
    std::string path = dir + "/" + file.name;
    if (answers >= file.stage) {
      EXPECT_EQ(ReadBytes(path), file.content) << file.name << " after " << answers;
    } else {
      EXPECT_FALSE(FileExists(path)) << file.name << " after " << answers;
    }
  }
}

std::vector<std::string> Records(const std::string& text_file) {
  std::vector<std::string> records;
  size_t at = 0;
  while (at < text_file.size()) {
    size_t end = text_file.find("\r\n", at);
    if (end == std::string::npos) end = text_file.size();
    records.push_back(text_file.substr(at, end - at));
    at = end + 2;
  }
  return records;
}

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(HostileInput, FullScenarioForReference) {
  const FullRun& f = Full();
  ASSERT_EQ(f.run.status, 0) << f.run.errors;
  EXPECT_EQ(f.run.screen, ScreenOf(Segments(), 0, 14) + "\r\n");
  // Three complete horses: the race items of each block as the scan writes them.
  ASSERT_EQ(f.stream.size(), 3 * kBlockBytes);
  for (size_t horse = 0; horse < 3; ++horse) {
    EXPECT_EQ(f.stream.substr(horse * kBlockBytes, 48), kRaceItems[horse]) << horse;
  }
  EXPECT_EQ(f.card, CardFromStream(f.stream));
  for (const std::string& report : {f.report1, f.report2}) {
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(Records(report)[0], TitleLine("ABC0501.DRF"));
  }
  EXPECT_EQ(Count(f.report1, " 2 Horses;  ****** AVERAGES FOLLOW ******\r\n"), 1u);
  EXPECT_EQ(Count(f.report1, " Today's Race Length =  6.0 Furlongs\r\n"), 2u);
  EXPECT_EQ(Count(f.report2, " 1 Horses;  ****** AVERAGES FOLLOW ******\r\n"), 1u);
  EXPECT_EQ(Count(f.report2, " Today's Race Length =  8.0 Furlongs\r\n"), 2u);
  EXPECT_EQ(Records(f.scratch)[1], kClass2);
}

TEST(HostileInput, EndOfInputAfterEveryAnswerKeepsTheFilesWritten) {
  const std::vector<std::string> segments = Segments();
  const std::string scratch_head = kDetailHeading + "\r\n";
  std::string race1_scratch;
  for (size_t k = 0; k < kAnswers.size(); ++k) {
    SCOPED_TRACE("answers given: " + std::to_string(k));
    std::string dir = NewRunDirectory("hostile_end_of_input");
    ProgramRun run = RunProgram(HANDICAP_EXE, dir, Answers(k));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "handicap: end of input\n");
    // Nothing after the question that found no answer, not even a closing line end.
    EXPECT_EQ(run.screen, ScreenOf(segments, 0, k));
    ExpectFilesAfter(dir, k);

    // The base-name scratch files: the DRF file name, then on the DOS-file route the race's.
    std::string junk = ReadBytes(dir + "/junk"), fntemp = ReadBytes(dir + "/FNTEMP");
    if (k == 0) {
      EXPECT_FALSE(FileExists(dir + "/junk"));
    } else if (k < 9) {
      EXPECT_EQ(junk, "ABC0501.DRF" + std::string(14, ' '));
      EXPECT_EQ(fntemp, "ABC0501");
    } else {
      EXPECT_EQ(junk, k < 13 ? "ABCR1.TMP   " : "ABCR2.TMP   ");
      EXPECT_EQ(fntemp, k < 13 ? "ABCR1" : "ABCR2");
    }

    // The scratch report file: the heading and the class as soon as the race file is read, the
    // detail lines when the report is written.
    std::string scratch = ReadBytes(dir + "/TMPFILE");
    if (k < 9) {
      EXPECT_FALSE(FileExists(dir + "/TMPFILE"));
    } else if (k == 9) {
      EXPECT_EQ(scratch, scratch_head + kClass1 + "\r\n");
    } else if (k == 10) {
      race1_scratch = scratch;
      std::vector<std::string> records = Records(scratch);
      ASSERT_EQ(records.size(), 6u);  // heading, class, ALPHA's two lines, empty, BRAVO's line
      EXPECT_EQ(records[1], kClass1);
      EXPECT_EQ(records[4], "");
      // The report holds it as copied: a blank, then the record in 139 columns.
      std::vector<std::string> report = Records(Full().report1);
      for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(report[1 + i], " " + records[i] + std::string(139 - records[i].size(), ' '));
      }
    } else if (k < 13) {
      EXPECT_EQ(scratch, race1_scratch);
    } else if (k == 13) {
      EXPECT_EQ(scratch, scratch_head + kClass2 + "\r\n");
    } else {
      EXPECT_EQ(scratch, Full().scratch);
    }
  }
}

// --- DRF files of the wrong form. ---

class HostileDrf : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = NewScratchDirectory(std::string("hostile_drf_") +
                               testing::UnitTest::GetInstance()->current_test_info()->name());
    WriteBytes(Path("PACE.DAT"), kPaceDat);
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  ProgramRun Run(const std::string& drf, const std::string& answers) {
    WriteBytes(Path("ABC0501.DRF"), drf);
    return RunProgram(HANDICAP_EXE, dir_, answers);
  }
  std::string dir_;
};

TEST_F(HostileDrf, EmptyFile) {
  ProgramRun run = Run("", "ABC0501.DRF\n2\nR\n\nN\n\n\n");
  const std::vector<std::string> s = Segments(1);
  // One progress line, no horse, no race: PACE finds no race file.
  EXPECT_EQ(run.screen, ScreenOf(s, 0, 4) + kPaceStart + "\r\n" + kRoute +
                            FailureRightAfterAnswer(expected::CannotOpenFile("ABCR1.TMP")));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "handicap: ABC0501.DRF: " + expected::kEmptyFile + "\n");
  EXPECT_TRUE(FileExists(Path("PGFILE")));
  EXPECT_EQ(ReadBytes(Path("PGFILE")), "");
  EXPECT_TRUE(FileExists(Path("ABC0501.INP")));
  EXPECT_EQ(ReadBytes(Path("ABC0501.INP")), "");
  EXPECT_EQ(ReadBytes(Path("TMPFILE")), kDetailHeading + "\r\n");
}

TEST_F(HostileDrf, CutOffInsideTheSecondRecord) {
  // BRAVO's record ends inside a field between the beaten lengths L2 and L3: its card stream
  // stops after the beaten lengths L2, inside card record 3.
  std::vector<DrfRecord> card = SmallCard();
  const std::vector<std::string>& bravo = card[1].fields();
  std::string drf =
      card[0].Line() +
      DrfRecord::JoinFields(
          std::vector<std::string>(bravo.begin(), bravo.begin() + kAfterSecondCallLengths - 1),
          ",") +
      bravo[kAfterSecondCallLengths - 1].substr(0, 1);
  ProgramRun run = Run(drf, "ABC0501.DRF\n2\nR\n\nN\n\n\n\n\nN\n");
  const std::vector<std::string> s = Segments(2);
  // The scan ends inside horse 2: no third progress line. TRANS drops the incomplete horse.
  EXPECT_EQ(run.screen, ScreenOf(s, 0, 5) + s[7] + s[8] + s[9] + s[10] + "\r\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  std::string stream = ReadBytes(Path("PGFILE"));
  EXPECT_EQ(stream.size(), kBlockBytes + 48 + 5 + 6 + 2 * (4 + 2 + 7 + 1 + 30 + 16 + 3 + 7 + 7));
  EXPECT_EQ(stream.substr(kBlockBytes, 48), kRaceItems[1]);
  // Horse 1 whole, and records 1 and 2 of horse 2.
  std::string card_file = ReadBytes(Path("ABC0501.INP"));
  EXPECT_EQ(card_file, CardFromStream(stream));
  EXPECT_EQ(Records(card_file).size(), 6u);
  EXPECT_EQ(ReadBytes(Path("ABCR1.TMP")), RaceFile("  6.0", kClass1, {kAlphaLine1, kAlphaLine2}));
  EXPECT_FALSE(FileExists(Path("ABCR2.TMP")));
  EXPECT_EQ(Count(ReadBytes(Path("ABCR1.PRN")), " 1 Horses;  ****** AVERAGES FOLLOW ******"), 1u);
}

TEST_F(HostileDrf, LineFeedLineEndsReadAsCarriageReturnLineFeed) {
  ProgramRun run = Run(SmallCardDrf("\n"), Answers(kAnswers.size()));
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.screen, Full().run.screen);
  ExpectFilesAfter(dir_, kAnswers.size());
}

TEST_F(HostileDrf, FieldsOf2000Bytes) {
  // A 2000-byte last field (a quoted text with commas inside), a horse name padded to 2000
  // bytes, and a 2000-digit number among the fields no step keeps: no horse is shifted.
  std::vector<DrfRecord> card = SmallCard();
  std::vector<std::string> alpha = card[0].fields(), bravo = card[1].fields(),
                           charlie = card[2].fields();
  std::string long_text;
  while (long_text.size() < 1998) long_text += "long, ";
  std::string& last = alpha[drf::kFieldCount - 1];
  std::string& name = bravo[drf::kHorseName - 1];
  last = "\"" + long_text.substr(0, 1998) + "\"";
  name = "\"BRAVO" + std::string(1993, ' ') + "\"";
  charlie[drf::kLifetimeRecords - 1] = std::string(2000, '7');
  ASSERT_EQ(last.size(), 2000u);
  ASSERT_EQ(name.size(), 2000u);
  ProgramRun run = Run(
      DrfRecord::JoinFields(alpha) + DrfRecord::JoinFields(bravo) + DrfRecord::JoinFields(charlie),
      Answers(kAnswers.size()));
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.screen, Full().run.screen);
  ExpectFilesAfter(dir_, kAnswers.size());
}

TEST_F(HostileDrf, MissingCommaShiftsTheRestOfTheRecordAndTakesTheNextRecord) {
  // Two of ALPHA's fields between L2 and L3 run together: every item from the beaten lengths L3 on
  // is read one field late (line 2's value for line 1, line 3's empty field for line 2), and the
  // last skip of the horse ends after the first comma of BRAVO's record, so the scan goes on after
  // the line end of that record: BRAVO is not read, CHARLIE is horse 2.
  std::vector<DrfRecord> card = SmallCard();
  std::vector<std::string> alpha = card[0].fields();
  alpha[kAfterSecondCallLengths - 1] += alpha[kAfterSecondCallLengths];
  alpha.erase(alpha.begin() + kAfterSecondCallLengths);
  ProgramRun run =
      Run(DrfRecord::JoinFields(alpha) + card[1].Line() + card[2].Line(), Answers(kAnswers.size()));
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.screen, ScreenOf(Segments(3), 0, 14) + "\r\n");
  std::string stream = ReadBytes(Path("PGFILE"));
  ASSERT_EQ(stream.size(), 2 * kBlockBytes);
  EXPECT_EQ(stream.substr(kBlockBytes, 48), kRaceItems[2]);
  EXPECT_EQ(ReadBytes(Path("ABC0501.INP")), CardFromStream(stream));
  // Line 1 takes L3 1.00, BRIS 80 and the times of line 2; line 2 has no 2-furlong time left.
  EXPECT_EQ(ReadBytes(Path("ABCR1.TMP")),
            RaceFile("  6.0", kClass1,
                     {RaceLine(" 1", "ALPHA     ", "  6.0", " 21.90", " 45.10", " 57.80", " 2.00",
                               " 1.50", " 1.00", " 1-WO- 45-     drew clear", " AQU", "D", "ft",
                               "  80")}));
  EXPECT_EQ(ReadBytes(Path("ABCR2.TMP")), kRace2File);
}

TEST_F(HostileDrf, BinaryGarbage) {
  // Every byte value 0 to 255 (NULs, quotes, CR among them), from a small generator, with
  // commas and line feeds mixed in often enough that the scan passes many fields and records.
  std::string garbage;
  for (int b = 0; b < 256; ++b) garbage += static_cast<char>(b);
  uint32_t x = 12345;
  while (garbage.size() < 64 * 1024) {
    x = x * 1103515245u + 12345u;
    uint32_t r = x >> 8;
    garbage += r % 4 == 0 ? ',' : (r % 97 == 0 ? '\n' : static_cast<char>(r >> 8));
  }
  ProgramRun run = Run(garbage, "ABC0501.DRF\n2\nR\n\nN\n" + std::string(60, '\n'));
  ASSERT_EQ(run.status, 1) << run.errors;  // no signal: the run ended by its own rules
  EXPECT_NE(run.screen.find("\r\nHorse No.   1"), std::string::npos);
  EXPECT_NE(run.screen.find(At20(" Reading Card File ABC0501 .INP")), std::string::npos);
  EXPECT_NE(run.screen.find(At20(" PACE - Pace Figures of a Race")), std::string::npos);
  // The card file holds exactly the complete records of the card stream.
  EXPECT_EQ(ReadBytes(Path("ABC0501.INP")), CardFromStream(ReadBytes(Path("PGFILE"))));
  // READCDF names the file as no card; the run goes on as before.
  const std::string not_a_card = "handicap: ABC0501.DRF: " + expected::kNotADrfFile + "\n";
  if (run.errors == not_a_card) {
    EXPECT_TRUE(run.screen.ends_with("\r\n\r\n")) << run.screen;
  } else {
    EXPECT_EQ(run.errors, not_a_card + "handicap: end of input\n");
  }
}

// --- Card files with fields that are not numbers and short records (entry T). ---

class HostileFiles : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = NewScratchDirectory(std::string("hostile_files_") +
                               testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  void Write(const std::string& name, const std::string& bytes) { WriteBytes(Path(name), bytes); }
  std::string Read(const std::string& name) { return ReadBytes(Path(name)); }
  ProgramRun Run(const std::string& answers) { return RunProgram(HANDICAP_EXE, dir_, answers); }

  // The card of the full scenario with its records changed by `change`.
  void WriteCard(const std::function<void(std::vector<std::string>&)>& change) {
    std::vector<std::string> records = Records(Full().card);
    change(records);
    std::string card;
    for (const std::string& record : records) card += record + "\r\n";
    Write("ABC0501.INP", card);
  }

  std::string dir_;
};

TEST_F(HostileFiles, CardFieldNotANumberAndAShortCardRecord) {
  WriteCard([](std::vector<std::string>& records) {
    records[0][7] = 'X';                    // ALPHA's race distance: "  1X20"
    records[7] = records[7].substr(0, 64);  // BRAVO's record 4 ends before the final times
  });
  Write("PACE.DAT", kPaceDat);
  ProgramRun run = Run("ABC0501.DRF\n2\nT\n\nN\n\n\n\n\n\n\n\n\n\nN\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  // ALPHA's race distance and every later field of its record 1 keep their cleared values: race
  // length 0, conditions all blanks, line distances 0 (its lines do not qualify).
  const std::string blank_class(16, ' ');
  EXPECT_NE(run.screen.find(At20(" Edit While Translating? (Y/N) Y") +
                            Announcement(" 1:   .0", blank_class, "ABCR1.TMP   ")),
            std::string::npos)
      << run.screen;
  // BRAVO's missing final time reads as 0; the line still qualifies.
  EXPECT_EQ(Read("ABCR1.TMP"),
            RaceFile("   .0", blank_class,
                     {RaceLine(" 2", "BRAVO     ", "  6.0", " 22.60", " 46.00", "   .00", " 1.00",
                               " 1.00", " 2.00", " 1- C- 12-        rallied", " SAR", "D", "ft",
                               "  82")}));
  EXPECT_EQ(Read("ABCR2.TMP"), kRace2File);
  // PACE takes today's race length 0.
  EXPECT_EQ(Count(Read("ABCR1.PRN"), " Today's Race Length =   .0 Furlongs\r\n"), 2u);
  EXPECT_EQ(Read("ABCR2.PRN"), Full().report2);
}

TEST_F(HostileFiles, SingleRaceModeEndsAtARaceNumberThatIsNotANumber) {
  WriteCard([](std::vector<std::string>& records) { records[4].replace(0, 2, "X1"); });
  ProgramRun run = Run("ABC0501.DRF\n2\nT\nN\n2\nN\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "handicap: end of input\n");
  // Race 2 stands after BRAVO: it is never reached, nothing is announced, no file is written.
  EXPECT_TRUE(run.screen.ends_with(At20(" That you Wish to Handicap = ") +
                                   At20(" Edit While Translating? (Y/N) Y") + kPaceStart))
      << run.screen;
  EXPECT_FALSE(FileExists(Path("ABCR1.TMP")));
  EXPECT_FALSE(FileExists(Path("ABCR2.TMP")));
}

// --- Race files and data files (entry P). ---

const char kToPace[] = "ABC0501.DRF\n2\nP\n";
const std::string kComment = " 1-WO- 45-   drew clear  ";

// The worked 6-furlong line of the pace figures: EP 19.190, SP 18.300, % Early 52.20.
std::string CleanRaceLine(const std::string& post, const std::string& horse,
                          const std::string& bris) {
  return RaceLine(post, horse, "  6.0", " 22.40", " 45.60", " 70.80", " 2.00", " 1.50", "  .50",
                  kComment, "CD  ", "D", "FT", bris);
}

// A detail line whose figures do not exist: every divisor of the line is 0 or its result inf.
std::string DetailWithoutFigures(const std::string& post, const std::string& horse,
                                 const std::string& t1) {
  return "  " + post + " " + horse + t1 + " " + "   .00" + " " + "   .00" + " " + "  .00" + " " +
         "  .00" + " " + "  .00" + " " + "    " + "  " + " " + "  " + "  " + "  6.0" + " " +
         std::string(25, ' ') + " " + "******" + " " + "******" + " " + "******" + " % " + "  0";
}

TEST_F(HostileFiles, RaceFileFieldsNotNumbersAndAShortRecord) {
  Write("PACE.DAT", kPaceDat);
  // BRIS "x85"; a T1 of letters (T1 and every later field cleared); a record that ends after T1.
  Write("ABCR1.TMP",
        RaceFile("  6.0", "ALW 40000       ",
                 {CleanRaceLine(" 1", "ALPHA     ", " x85"),
                  RaceLine(" 2", "BRAVO     ", "  6.0", " abc  ", " 45.60", " 70.80", " 2.00",
                           " 1.50", "  .50", kComment, "CD  ", "D", "FT", "  85"),
                  CleanRaceLine(" 3", "CHARLIE   ", "  85").substr(0, 29)}));
  ProgramRun run = Run(std::string(kToPace) + "\n\n\nN\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  const std::string alpha =
      "  " + std::string(" 1") + " " + "ALPHA     " + " 22.40" + " " + " 45.60" + " " + " 70.80" +
      " " + " 2.00" + " " + " 1.50" + " " + "  .50" + " " + "CD  " + "  " + "D" + "  " + "FT" +
      "  6.0" + " " + kComment + " " + "19.190" + " " + "18.300" + " " + " 52.20" + " % " + "  0";
  const std::vector<std::string> scratch = {kDetailHeading,
                                            "ALW 40000       ",
                                            alpha,
                                            "",
                                            DetailWithoutFigures(" 2", "BRAVO     ", "   .00"),
                                            "",
                                            DetailWithoutFigures(" 3", "CHARLIE   ", " 22.40")};
  EXPECT_EQ(Records(Read("TMPFILE")), scratch);
  std::vector<std::string> report = Records(Read("ABCR1.PRN"));
  ASSERT_GT(report.size(), scratch.size());
  for (size_t i = 0; i < scratch.size(); ++i) {
    EXPECT_EQ(report[1 + i], " " + scratch[i] + std::string(139 - scratch[i].size(), ' '));
  }
  EXPECT_EQ(Count(Read("ABCR1.PRN"), " 3 Horses;  ****** AVERAGES FOLLOW ******\r\n"), 1u);
}

TEST_F(HostileFiles, RaceLengthAndDataFileNotNumbers) {
  // Record 1 of letters: today's race length 0. A data file of values that are not numbers: all
  // 0; a one-line race of today's length does not use the reference velocity, so its report is
  // the one made with PACE.DAT but for the data file's name.
  const std::string race =
      RaceFile("  6.0", "ALW 40000       ", {CleanRaceLine(" 1", "ALPHA     ", "  85")});
  Write("ABCR1.TMP", "  x.0" + race.substr(5));
  Write("ABCR2.TMP", race);
  Write("ABCR3.TMP", race);
  Write("PACE.DAT", kPaceDat);
  Write("BAD.DAT", "abcdef\r\n1-2\r\n1..5\r\n++\r\n");
  ProgramRun run = Run(std::string(kToPace) + "\n\n\n\n" + "\n\nN\nBAD.DAT\n\n" + "\n\n\nN\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  std::string zero_length = Read("ABCR1.PRN");
  EXPECT_EQ(Count(zero_length, " Today's Race Length =   .0 Furlongs\r\n"), 2u);
  EXPECT_NE(zero_length.find(" 19.190 18.300  52.20 %  85"), std::string::npos) << zero_length;
  std::string bad_data = Read("ABCR2.PRN"), good_data = Read("ABCR3.PRN");
  EXPECT_NE(bad_data.find(" 19.36 19.02 17.58"), std::string::npos) << bad_data;
  const std::string bad_name = " ; Data File Is: BAD.DAT" + std::string(18, ' ');
  const std::string good_name = " ; Data File Is: PACE.DAT" + std::string(17, ' ');
  ASSERT_EQ(Count(bad_data, bad_name), 1u);
  bad_data.replace(bad_data.find(bad_name), bad_name.size(), good_name);
  EXPECT_EQ(bad_data, good_data);
}

struct PaceFailure {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;
  std::string answers;  // after entry P
  std::string tail;     // the end of the screen
  std::string scratch;  // TMPFILE
};

TEST_F(HostileFiles, RaceAndDataFilesMissingOrTooShort) {
  const std::string race =
      RaceFile("  6.0", "ALW 40000       ", {CleanRaceLine(" 1", "ALPHA     ", "  85")});
  const std::string heading = kDetailHeading + "\r\n";
  const std::string with_class = heading + "ALW 40000       \r\n";
  const std::vector<PaceFailure> cases = {
      {"race file missing",
       {{"PACE.DAT", kPaceDat}},
       "\n\n",
       kRoute + FailureRightAfterAnswer(expected::CannotOpenFile("ABCR1.TMP")),
       heading},
      {"race file empty",
       {{"PACE.DAT", kPaceDat}, {"ABCR1.TMP", ""}},
       "\n\n",
       kRoute + FailureRightAfterAnswer(expected::FileIsTooShort("ABCR1.TMP")),
       heading},
      {"data file missing",
       {{"ABCR1.TMP", race}},
       "\n\n\n",
       kUseStd + FailureRightAfterAnswer(expected::CannotOpenFile("PACE.DAT")),
       with_class},
      {"data file of three lines",
       {{"ABCR1.TMP", race}, {"PACE.DAT", "  .000\r\n  .000\r\n15.500\r\n"}},
       "\n\n\n",
       kUseStd + FailureRightAfterAnswer(expected::FileIsTooShort("PACE.DAT")),
       with_class},
      // The name is read after a completed line: the read sends CR LF first.
      {"alternate data file missing",
       {{"ABCR1.TMP", race}, {"PACE.DAT", kPaceDat}},
       "\n\nN\nNOPE.DAT\n",
       kUseStd + At20(" Enter Alternate Data File Name?") + "\r\n" +
           FailureRightAfterAnswer(expected::CannotOpenFile("NOPE.DAT")),
       with_class},
  };
  for (const PaceFailure& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();  // a fresh directory for each case
    for (const auto& [name, bytes] : c.files) Write(name, bytes);
    ProgramRun run = Run(kToPace + c.answers);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "");
    EXPECT_TRUE(run.screen.ends_with(c.tail)) << run.screen;
    EXPECT_EQ(Read("TMPFILE"), c.scratch);
    EXPECT_FALSE(FileExists(Path("ABCR1.PRN")));
    for (const auto& [name, bytes] : c.files) EXPECT_EQ(Read(name), bytes) << name;
  }
}

// --- Files that cannot be created: a directory stands where the file would be. ---

struct Blocked {
  std::string name;
  size_t answers;      // the answers given when the file is created
  std::string screen;  // from that answer on
};

TEST(HostileInput, AFileNameTakenByADirectoryEndsTheRun) {
  const std::vector<std::string> s = Segments();
  const std::vector<Blocked> cases = {
      {"PGFILE", 3,
       At20(" READCDF - Reading the DRF File") +
           FailureWithLineOpen(expected::CannotWriteFile("PGFILE"))},
      {"ABC0501.INP", 3,
       Readcdf(4) + FailureWithLineOpen(expected::CannotWriteFile("ABC0501.INP"))},
      // The empty line after the file-name answer is open when the race file is created.
      {"ABCR1.TMP", 6, FailureWithLineOpen(expected::CannotWriteFile("ABCR1.TMP"))},
      {"ABCR2.TMP", 7, FailureWithLineOpen(expected::CannotWriteFile("ABCR2.TMP"))},
      {"TMPFILE", 9, FailureRightAfterAnswer(expected::CannotWriteFile("TMPFILE"))},
      {"ABCR1.PRN", 10, FailureRightAfterAnswer(expected::CannotWriteFile("ABCR1.PRN"))},
      {"ABCR2.PRN", 14, FailureRightAfterAnswer(expected::CannotWriteFile("ABCR2.PRN"))},
  };
  for (const Blocked& c : cases) {
    SCOPED_TRACE(c.name);
    std::string dir = NewRunDirectory("hostile_blocked");
    std::filesystem::create_directory(dir + "/" + c.name);
    ProgramRun run = RunProgram(HANDICAP_EXE, dir, Answers(kAnswers.size()));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.screen, ScreenOf(s, 0, c.answers - 1) + c.screen);
    // The directory is left alone; the files written before it stay whole.
    EXPECT_TRUE(std::filesystem::is_directory(dir + "/" + c.name));
    EXPECT_TRUE(std::filesystem::is_empty(dir + "/" + c.name));
    size_t stage = c.name == "ABC0501.INP" ? 3 : c.answers - 1;
    ExpectFilesAfter(dir, stage, c.name);
  }
}

}  // namespace
}  // namespace tests
