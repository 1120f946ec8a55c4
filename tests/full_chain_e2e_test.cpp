// End-to-end run of the whole chain on the sample card: entry R, four past performances, the
// whole card, no editing, every race file accepted, every report on a DOS file, the standard
// PACE.DAT. Every race is checked for its files, its three tables and its horses; race 4 is
// checked record by record and figure by figure against values worked out from the card's fields.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "readcdf/drf_format.h"
#include "tests/e2e_fixtures.h"

namespace tests {
namespace {

namespace drf = readcdf::drf;

struct CardHorse {
  int post;
  std::string name;  // the first 10 characters of the card's name, blank-padded
};

struct CardRace {
  int number;
  std::vector<CardHorse> horses;
};

// The races of the vendor's file, in file order, with the post and the name of each horse.
std::vector<CardRace> RacesOfTheCard(const std::string& drf) {
  std::vector<CardRace> races;
  for (const std::string& line : CrLfLines(drf)) {
    std::vector<std::string> fields = SplitDrfFields(line);
    EXPECT_EQ(fields.size(), static_cast<size_t>(drf::kFieldCount));
    if (fields.size() < drf::kHorseName) continue;
    int race = std::atoi(fields[drf::kRaceNumber - 1].c_str());
    if (races.empty() || races.back().number != race) races.push_back({race, {}});
    races.back().horses.push_back({std::atoi(fields[drf::kPostPosition - 1].c_str()),
                                   (fields[drf::kHorseName - 1] + Blanks(10)).substr(0, 10)});
  }
  return races;
}

// Race 4 of the sample card, worked out from the card's fields. Today's race: 1210 yards, 5.5
// furlongs; surface D, race type M, purse 20000, ages BON. Each past performance line gives
// RLgth = yards / 220; up to 7.5 furlongs the first and second calls are the 2- and 4-furlong
// times, above it the 4- and 6-furlong times; the final time, the beaten lengths (fields 666,
// 686, 746 on), the comment code, number and words, track, surface, condition and rating come
// as the card gives them. HARBOR GINGER's lines 3 and 4 are empty and qualify not; every other
// line does. Names are cut to 10 characters (ROCKET LUCKY is ROCKET LUC).
const char* const kRaceFourFile[] = {
    "  5.5",
    "D M    20000 BON",
    "   1  LANTERN      5.0  23.19  46.75  58.73  6.75  7.50  7.25 "
    " 1- 6- 16-         MdSpWt"
    "  SMP D FT    70",
    "   1  LANTERN      7.0  24.00  48.48  85.89  4.00  4.50  4.00 "
    " 2- 4- 25-         MdSpWt"
    "  SMP D FT    74",
    "   1  LANTERN      6.5  23.12  46.62  76.68  4.50  5.75  8.50 "
    " 3- 8- 37-        fMdSpWt"
    "  SMP D FT    78",
    "   1  LANTERN      8.5  48.06  72.72 103.99  3.75  3.25  2.50 "
    " 4- 3- 18-         MdSpWt"
    "  SMP D FT    85",
    "   2  TIN CIDER    8.0  48.42  73.31  98.55  3.50  7.25 10.00 "
    " 1- 9- 42-        Md12500"
    "  BRK D FT    73",
    "   2  TIN CIDER    5.5  23.21  46.79  64.84  5.25  5.00  5.25 "
    " 2- 5- 19-         MdSpWt"
    "   WH D FT    76",
    "   2  TIN CIDER    8.5  48.77  73.60 105.24  3.75  3.50  3.00 "
    " 3- 4- 40-       fMd12500"
    "  SMP D MY    82",
    "   2  TIN CIDER    7.0  24.06  48.53  86.13  3.50  5.50  8.00 "
    " 4- 6- 41-        Md12500"
    "  SMP D FT    69",
    "   3  ROCKET LUC   5.5  23.38  47.03  64.89  4.00  3.25  3.25 "
    " 1- 4- 41-        Md12500"
    "  SMP T FM    76",
    "   3  ROCKET LUC   6.0  23.07  46.45  70.21  3.25  3.25  3.75 "
    " 2- 4-185-         MdSpWt"
    "  SMP D FT    81",
    "   3  ROCKET LUC   5.5  23.40  47.27  65.41  3.00  4.00  4.25 "
    " 3- 5- 18-         MdSpWt"
    "  QLT D FT    75",
    "   3  ROCKET LUC   7.0  24.08  48.57  86.08  6.25  5.50  5.25 "
    " 4- 5- 21-        Md12500"
    "  SMP D MY    71",
    "   4  HARBOR GIN   5.5  23.15  46.50  64.13 11.50  7.50  1.25 "
    " 1- 2- 39-        Md12500"
    "  SMP T FM    86",
    "   4  HARBOR GIN   6.5  23.46  47.23  77.35  9.00  5.75   .50 "
    " 2- 2- 17-       fMd12500"
    "  SMP T FM    84",
    "   5  EMBER TOPA   6.0  23.43  47.23  71.46   .00   .75  1.50 "
    " 1- 3- 26-        Md12500"
    "  OKH D GD    81",
    "   5  EMBER TOPA   5.0  23.36  47.13  59.15   .00  4.00  8.25 "
    " 2- 7- 38-       fMd12500"
    "  SMP D MY    68",
    "   5  EMBER TOPA   6.0  23.36  46.95  70.73   .00  3.75 11.25 "
    " 3-10- 35-       fMd12500"
    "  SMP T FM    72",
    "   5  EMBER TOPA   6.0  23.49  47.33  71.48   .25  1.00  3.75 "
    " 4- 4- 33-         MdSpWt"
    "  SMP D GD    76",
    "   6  FOXGLOVE H   5.5  23.29  47.06  65.18  2.75  3.00  1.75 "
    " 1- 3- 37-        fMdSpWt"
    "  BRK D MY    76",
    "   6  FOXGLOVE H   7.0  23.85  48.06  85.00   .50  1.50  2.00 "
    " 2- 3- 19-        Md12500"
    "  SMP D FT    81",
    "   6  FOXGLOVE H   5.0  23.07  46.45  58.30  1.50  3.00  6.75 "
    " 3- 6- 36-        Md12500"
    "  OKH D FT    75",
    "   6  FOXGLOVE H   6.0  23.48  47.31  71.52   .00  2.75  5.50 "
    " 4- 5- 34-        Md12500"
    "   WH D FT    75",
};

struct LineFigures {  // detail line of each race-file line, in file order
  const char* early_pace;
  const char* sustained_pace;
  const char* percent_early;
};

struct SegmentRow {  // segment table, in printed order
  int line;          // the race-file line it shows, 1 = the first line record
  const char *s1, *s2, *s3;
  int r1, r2, r3;
  const char *time, *lengths_behind, *early, *sustained, *percent_early;
};

// Detail figures of race 4, per line: EP = d2 / HT2, SP = (S2 + S3) / 2 and % Early = 100 x EP /
// (EP + S3), HT being the leader's time plus the lengths behind at .3617 - .01 x V seconds each.
const LineFigures kRaceFourDetail[] = {
    {"18.310", "18.476", "49.88"}, {"17.850", "17.788", "50.24"}, {"18.478", "18.264", "50.67"},
    {"18.004", "17.780", "50.48"}, {"17.682", "17.130", "50.88"}, {"18.462", "18.450", "50.33"},
    {"17.779", "17.587", "50.50"}, {"17.767", "17.519", "50.63"}, {"18.487", "18.587", "50.02"},
    {"18.718", "18.628", "50.37"}, {"18.341", "18.213", "50.28"}, {"17.752", "17.830", "50.20"},
    {"18.410", "19.673", "48.00"}, {"18.240", "18.895", "49.19"}, {"18.580", "18.221", "50.71"},
    {"18.396", "17.590", "51.67"}, {"18.485", "17.835", "51.34"}, {"18.524", "18.103", "50.92"},
    {"18.491", "18.450", "50.08"}, {"18.208", "17.930", "50.54"}, {"18.735", "18.092", "51.60"},
    {"18.411", "17.949", "50.84"},
};

// The segment table of race 4. Reference velocity 22.201 - .438 x 5.5 = 19.792. The lines of
// 8.0 and 8.5 furlongs are more than 2 furlongs longer than today's race and have an S1 below the
// reference, so their S1 becomes 19.79 (ranks 1, 1, 1) and their early pace is recomputed from
// it; every S3 is carried over by AC2 x 220 x (5.5 - RLgth) / 2. Time = 440 / S1 + 440 / S2 +
// 330 / S3; BL = (Time - 64.35) x 5, the best line being HARBOR GINGER's first. Figures are
// 32-bit values evaluated in double and rounded to float at each stored step.
const SegmentRow kRaceFourSegment[] = {
    {13, "17.51", "19.40", "19.94", 21, 1, 1, "64.35", ".00", "18.41", "19.67", "48.00"},
    {10, "18.62", "18.81", "18.49", 10, 3, 3, "64.86", "2.57", "18.72", "18.65", "50.31"},
    {4, "19.79", "17.90", "17.82", 1, 19, 14, "65.34", "4.94", "19.12", "17.86", "51.76"},
    {9, "18.28", "18.70", "18.47", 15, 4, 4, "65.47", "5.58", "18.49", "18.59", "50.02"},
    {19, "18.51", "18.47", "18.43", 11, 9, 5, "65.49", "5.73", "18.49", "18.45", "50.08"},
    {14, "17.58", "18.95", "18.86", 20, 2, 2, "65.74", "6.95", "18.24", "18.91", "49.16"},
    {15, "18.78", "18.38", "18.10", 7, 10, 10, "65.60", "6.24", "18.58", "18.24", "50.66"},
    {7, "19.79", "17.74", "17.64", 1, 20, 17, "65.74", "6.94", "19.06", "17.69", "51.93"},
    {6, "18.25", "18.68", "18.22", 16, 5, 7, "65.78", "7.15", "18.46", "18.45", "50.33"},
    {3, "18.42", "18.54", "18.11", 12, 8, 9, "65.84", "7.48", "18.48", "18.33", "50.50"},
    {1, "18.07", "18.56", "18.37", 17, 7, 6, "66.03", "8.39", "18.31", "18.46", "49.92"},
    {18, "18.70", "18.35", "17.92", 9, 11, 11, "65.93", "7.89", "18.52", "18.13", "50.83"},
    {21, "18.86", "18.61", "17.40", 4, 6, 20, "65.93", "7.93", "18.74", "18.01", "51.84"},
    {11, "18.39", "18.29", "18.14", 13, 12, 8, "66.17", "9.13", "18.34", "18.21", "50.28"},
    {22, "18.74", "18.09", "17.84", 8, 14, 13, "66.29", "9.73", "18.41", "17.97", "50.79"},
    {17, "18.84", "18.15", "17.60", 5, 13, 18, "66.36", "10.04", "18.48", "17.87", "51.23"},
    {20, "18.38", "18.04", "17.89", 14, 16, 12, "66.78", "12.16", "18.21", "17.96", "50.45"},
    {5, "19.79", "17.19", "17.14", 1, 22, 21, "67.08", "13.66", "18.84", "17.17", "52.36"},
    {16, "18.84", "17.98", "17.08", 5, 17, 22, "67.16", "14.07", "18.40", "17.53", "51.86"},
    {2, "17.80", "17.90", "17.74", 19, 18, 15, "67.90", "17.74", "17.85", "17.82", "50.15"},
    {12, "17.46", "18.05", "17.74", 22, 15, 16, "68.17", "19.12", "17.75", "17.90", "50.02"},
    {8, "17.82", "17.71", "17.44", 18, 21, 19, "68.45", "20.51", "17.77", "17.58", "50.46"},
};

// The averages of race 4, per post: S1, S2, S3, early and sustained pace averaged over the
// horse's lines of the segment table, BRIS averaged with the fraction dropped, % Early from the
// averages; ordered by 4 / 5.5 x average early pace + 1.5 / 5.5 x average S3.
const char* const kRaceFourAverages[] = {
    "   4    2   HARBOR GIN"               // post, races, name
    "  17.55   19.18   19.40   6   1   1"  // S1, S2, S3, ranks
    "    18.33   5    19.29    1     85     48.57 %",
    "   1    4   LANTERN   "               // post, races, name
    "  18.52   18.22   18.01   4   4   3"  // S1, S2, S3, ranks
    "    18.44   4    18.12    3     76     50.59 %",
    "   6    4   FOXGLOVE H"               // post, races, name
    "  18.62   18.30   17.89   3   3   4"  // S1, S2, S3, ranks
    "    18.46   3    18.10    4     76     50.79 %",
    "   3    4   ROCKET LUC"               // post, races, name
    "  18.19   18.46   18.21   5   2   2"  // S1, S2, S3, ranks
    "    18.32   6    18.34    2     75     50.16 %",
    "   2    4   TIN CIDER "               // post, races, name
    "  18.91   17.83   17.61   1   6   6"  // S1, S2, S3, ranks
    "    18.53   1    17.72    6     75     51.27 %",
    "   5    4   EMBER TOPA"               // post, races, name
    "  18.79   18.22   17.67   2   5   5"  // S1, S2, S3, ranks
    "    18.50   2    17.94    5     74     51.14 %",
};

std::string RaceFileBytes() {
  std::string bytes;
  for (const char* record : kRaceFourFile) bytes += std::string(record) + "\r\n";
  return bytes;
}

// Race-file line record columns, counted from 0: post 2-3, horse 6-15, RLgth 17-21, the call
// times and beaten lengths with their separating blanks 23-60, comment 62-86, track 88-91,
// surface 93, condition 95-96, rating 100-102.
std::string DetailLine(const std::string& record, const LineFigures& figures) {
  return "  " + record.substr(2, 2) + " " + record.substr(6, 10) + record.substr(23, 38) + " " +
         record.substr(88, 4) + "  " + record.substr(93, 1) + "  " + record.substr(95, 2) +
         record.substr(17, 5) + " " + record.substr(62, 25) + " " + Right(6, figures.early_pace) +
         " " + Right(6, figures.sustained_pace) + " " + Right(6, figures.percent_early) + " % " +
         record.substr(100, 3);
}

std::string SegmentLine(const std::string& record, const SegmentRow& row) {
  return " " + record.substr(2, 2) + "  " + record.substr(6, 10) + Right(6, row.s1) +
         Right(6, row.s2) + Right(6, row.s3) + " " + Right(2, row.r1) + "  " + Right(2, row.r2) +
         "  " + Right(2, row.r3) + " " + record.substr(88, 4) + " " + record.substr(93, 1) + " " +
         record.substr(95, 2) + " " + record.substr(18, 4) + " " + record.substr(62, 25) + " " +
         Right(6, row.time) + " " + Right(5, row.lengths_behind) + " " + Right(6, row.early) + " " +
         Right(6, row.sustained) + "   " + Right(6, row.percent_early) + " %" + " " +
         record.substr(100, 3);
}

std::vector<std::string> RaceFourReport() {
  const std::vector<std::string> records(std::begin(kRaceFourFile), std::end(kRaceFourFile));
  std::vector<std::string> report{TitleLine("SMP1231.DRF"), Copied(kDetailHeading),
                                  Copied(records[1])};
  std::string previous_post = " 1";
  for (size_t line = 0; line + 2 < records.size(); ++line) {
    const std::string& record = records[line + 2];
    if (record.substr(2, 2) != previous_post) report.push_back(Copied(""));
    previous_post = record.substr(2, 2);
    report.push_back(Copied(DetailLine(record, kRaceFourDetail[line])));
  }
  report.insert(report.end(),
                {" ", RaceLengthLine("5.5"),
                 " Class Is: " + records[1] + Blanks(6) + " ; Data File Is: PACE.DAT" + Blanks(17),
                 kSegmentHeading});
  for (const SegmentRow& row : kRaceFourSegment) {
    report.push_back(SegmentLine(records[row.line + 1], row));
  }
  report.insert(report.end(), {" ", CountLine(6), " ", kAveragesGroupHeading, kAveragesHeading});
  report.insert(report.end(), std::begin(kRaceFourAverages), std::end(kRaceFourAverages));
  report.insert(report.end(), {" ", RaceLengthLine("5.5")});
  return report;
}

class FullChainRun : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = NewScratchDirectory("full_chain");
    const std::string source = SOURCE_DIR;
    drf_ = ReadBytes(source + "/sample/SMP1231.DRF");
    WriteBytes(dir_ + "/SMP1231.DRF", drf_);
    WriteBytes(dir_ + "/PACE.DAT", ReadBytes(source + "/pace/PACE.DAT"));
    run_ = RunProgram(HANDICAP_EXE, dir_, ReadBytes(source + "/sample/demo.answers"));
  }

  static std::string File(const std::string& name) { return ReadBytes(dir_ + "/" + name); }
  static bool Exists(const std::string& name) { return FileExists(dir_ + "/" + name); }

  static std::string dir_;
  static std::string drf_;
  static ProgramRun run_;
};

std::string FullChainRun::dir_;
std::string FullChainRun::drf_;
ProgramRun FullChainRun::run_;

TEST_F(FullChainRun, EndsNormallyWithOneRaceFileAndOneReportPerRace) {
  EXPECT_EQ(run_.status, 0) << run_.errors;
  EXPECT_EQ(run_.errors, "");
  std::vector<CardRace> races = RacesOfTheCard(drf_);
  ASSERT_EQ(races.size(), 6u);
  for (size_t i = 0; i < races.size(); ++i) {
    EXPECT_EQ(races[i].number, static_cast<int>(i) + 1);
    const std::string base = "SMPR" + std::to_string(i + 1);
    EXPECT_TRUE(Exists(base + ".TMP")) << base;
    EXPECT_TRUE(Exists(base + ".PRN")) << base;
  }
  EXPECT_FALSE(Exists("SMPR7.TMP"));
  EXPECT_FALSE(Exists("SMPR7.PRN"));
}

// Every report: the title, the copied detail heading, the segment table's length line, class
// line and heading with one row per race-file line, the averages' count line and headings with
// one row per post 1 to H, H being the last post of the race, and every horse of the card's race
// under its own post.
TEST_F(FullChainRun, EveryReportHoldsTheThreeTablesAndEveryHorse) {
  for (const CardRace& race : RacesOfTheCard(drf_)) {
    SCOPED_TRACE("race " + std::to_string(race.number));
    const std::string base = "SMPR" + std::to_string(race.number);
    std::vector<std::string> records = CrLfLines(File(base + ".TMP"));
    ASSERT_GE(records.size(), 3u);
    const size_t line_count = records.size() - 2;
    const int last_post = std::atoi(records.back().substr(2, 2).c_str());
    EXPECT_EQ(last_post, race.horses.back().post);

    std::vector<std::string> report = CrLfLines(File(base + ".PRN"));
    ASSERT_GE(report.size(), 3u);
    EXPECT_EQ(report[0], TitleLine("SMP1231.DRF"));
    EXPECT_EQ(report[1], Copied(kDetailHeading));
    EXPECT_EQ(report[2], Copied(records[1]));

    size_t at = 3;
    while (at < report.size() && report[at].rfind(" Today's Race Length = ", 0) != 0) ++at;
    ASSERT_LT(at + 2 + line_count, report.size());
    EXPECT_EQ(report[at], RaceLengthLine(records[0].substr(1)));
    EXPECT_EQ(report[at + 1].rfind(" Class Is: " + records[1], 0), 0u) << report[at + 1];
    EXPECT_EQ(report[at + 2], kSegmentHeading);
    at += 3 + line_count;  // the segment rows

    const std::vector<std::string> averages_top{" ", CountLine(last_post), " ",
                                                kAveragesGroupHeading, kAveragesHeading};
    ASSERT_EQ(report.size(), at + averages_top.size() + last_post + 2);
    for (size_t i = 0; i < averages_top.size(); ++i) {
      EXPECT_EQ(report[at + i], averages_top[i]);
    }
    at += averages_top.size();
    std::vector<std::string> name_of_post(last_post + 1);
    for (int row = 0; row < last_post; ++row) {
      const std::string& line = report[at + row];
      ASSERT_EQ(line.size(), 103u) << line;
      int post = std::atoi(line.substr(2, 2).c_str());
      ASSERT_TRUE(post >= 1 && post <= last_post) << line;
      EXPECT_EQ(name_of_post[post], "") << "post " << post << " printed twice";
      name_of_post[post] = line.substr(12, 10);
    }
    for (const CardHorse& horse : race.horses) {
      EXPECT_EQ(name_of_post[horse.post], horse.name) << "post " << horse.post;
    }
    EXPECT_EQ(report[at + last_post], " ");
    EXPECT_EQ(report[at + last_post + 1], RaceLengthLine(records[0].substr(1)));
  }
}

TEST_F(FullChainRun, RaceFourRaceFileWorkedOutByHand) {
  EXPECT_EQ(File("SMPR4.TMP"), RaceFileBytes());
}

TEST_F(FullChainRun, RaceFourReportWorkedOutByHand) {
  std::vector<std::string> want = RaceFourReport();
  std::vector<std::string> got = CrLfLines(File("SMPR4.PRN"));
  EXPECT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size() && i < got.size(); ++i) {
    EXPECT_EQ(got[i], want[i]) << "report line " << i + 1;
  }
}

}  // namespace
}  // namespace tests
