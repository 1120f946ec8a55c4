// READCDF through the built program: entry R on a small DRF file, the progress on the screen and
// the card file it leaves for TRANS.
#include <gtest/gtest.h>

#include <string>

#include "readcdf/drf_format.h"
#include "readcdf/drf_record.h"
#include "readcdf/test_drf_record.h"
#include "tests/program_run.h"

namespace tests {
namespace {

namespace drf = readcdf::drf;

// A maiden of race 1 at 6 furlongs on the dirt with one past performance line, 14 days ago.
std::string Horse(const std::string& post, const std::string& name) {
  readcdf::DrfRecord r = readcdf::test_drf::RecordWithoutLines();
  r.Set(drf::kRaceNumber, " 1");
  r.Set(drf::kPostPosition, post);
  r.Set(drf::kDistance, "1320");
  r.Text(drf::kSurface, "D");
  r.Text(drf::kRaceType, "S");
  r.Text(drf::kAgeSex, "BUM");
  r.Text(drf::kClassification, "Md Sp Wt");
  r.Set(drf::kPurse, "42000");
  r.Set(drf::kClaimingPrice, "");
  r.Text(drf::kHorseName, name);
  readcdf::test_drf::SetPastLine(r, 1,
                                 {.distance = "1320",
                                  .surface = "D",
                                  .track = "SMP",
                                  .condition = "FT",
                                  .days_to_next_race = "14"});
  return r.Line();
}

TEST(ReadcdfRun, ShowsEachHorseAndWritesFourCardRecordsPerHorse) {
  std::string dir = NewScratchDirectory("readcdf_run");
  WriteBytes(dir + "/SMP0101.DRF", Horse(" 2", "SAMPLE ONE") + Horse(" 3", "SAMPLE TWO HORSE"));
  ProgramRun run = RunProgram(HANDICAP_EXE, dir, "smp0101.drf\n1\nR\n");
  const std::string indent(19, ' ');
  std::string after_menu = run.screen.substr(run.screen.find("(R,T or P)?") + 11);
  // The banner, a progress record per horse and one for the attempt that meets the end of the
  // file, then TRANS's first question, where the answers run out.
  EXPECT_EQ(after_menu, "\r\n" + indent + "READCDF - Reading the DRF File" +
                            "\r\nHorse No.   1\r\nHorse No.   2\r\nHorse No.   3" + "\r\n" +
                            "\r\n" + std::string(18, ' ') +
                            "You may translate the entire card or a single race." + "\r\n" +
                            "\r\n" + std::string(18, ' ') + "Translate the entire card? (Y/N) Y");
  EXPECT_EQ(run.status, 1);

  // The card file is created under the name built from the name as typed.
  std::string card = ReadBytes(dir + "/smp0101.INP");
  ASSERT_EQ(card.size(), 8u * 178u);
  auto record = [&](int n) { return card.substr((n - 1) * 178, 178); };
  std::string first = " 1 2  1320 D S  BUM     42000         SAMPLE ONE   14 SMPFT   1320D";
  EXPECT_EQ(record(1), first + std::string(176 - first.size(), ' ') + "\r\n");
  EXPECT_EQ(record(5).substr(0, 48), " 1 3  1320 D S  BUM     42000         SAMPLE TWO");
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(record(n).substr(176), "\r\n") << n;
}

}  // namespace
}  // namespace tests
