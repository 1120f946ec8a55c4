#include "readcdf/drf_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "readcdf/byte_stream.h"
#include "readcdf/drf_format.h"
#include "readcdf/drf_record.h"
#include "readcdf/test_drf_record.h"

namespace readcdf {
namespace {

using test_drf::ExpectedBlock;
using test_drf::TypicalRecord;

struct Scan {
  std::string stream;
  std::vector<int> progress;
};

Scan RunScan(const std::string& drf, int npp) {
  StringSource source(drf);
  StringOutput output;
  Scan scan;
  ScanDrf(source, output, npp, [&scan](int horse) { scan.progress.push_back(horse); });
  scan.stream = output.bytes();
  return scan;
}

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

TEST(DrfScanner, ExpectedBlockHasTheLayoutLength) {
  // Guards the hand-built expectation itself: 47 + 142 x NPP.
  for (int npp = 1; npp <= 4; ++npp) EXPECT_EQ(ExpectedBlock(npp).size(), 47u + 142u * npp);
}

TEST(DrfScanner, EveryHorseGivesItsBlockForEachNpp) {
  std::string record = TypicalRecord().Line();
  for (int npp = 1; npp <= 4; ++npp) {
    Scan scan = RunScan(Repeat(record, 3), npp);
    EXPECT_EQ(scan.stream, Repeat(ExpectedBlock(npp), 3)) << "NPP " << npp;
    EXPECT_EQ(scan.progress, (std::vector<int>{1, 2, 3, 4})) << "NPP " << npp;
  }
}

TEST(DrfScanner, RecordVariantsGiveTheSameCardItems) {
  // Each variant is the first of two records; the second is the typical one. Both horses must
  // come out as the typical block.
  struct Variant {
    const char* name;
    int field;  // 0: none
    std::string value;
    int extra_fields = 0;
    std::string line_end = "\r\n";
  };
  std::string long_text = "\"" + Repeat("long, text ", 200) + "\"";  // 2202 bytes
  for (const Variant& v : {
           Variant{"old form of field 11", drf::kClassification, "\"C\""},
           Variant{"today's form of field 11", drf::kClassification, "\"Clm 16000n2l\""},
           Variant{"unquoted field 11", drf::kClassification, "7"},
           Variant{"field 1435 of 60 characters", drf::kFieldCount,
                   "\"" + std::string(58, 'z') + "\""},
           Variant{"record of 1440 fields", 0, "", 5},
           Variant{"record tail of more than 2000 bytes",
                   drf::Field(drf::kFinalTime, drf::kLinesPerRun) + 1, long_text},
           Variant{"line end of LF only", 0, "", 0, "\n"},
       }) {
    std::vector<std::string> fields = TypicalRecord().fields();
    if (v.field > 0) fields[v.field - 1] = v.value;
    for (int i = 0; i < v.extra_fields; ++i) fields.push_back("\"x,y\"");
    std::string drf = DrfRecord::JoinFields(fields, v.line_end) + TypicalRecord().Line(v.line_end);
    for (int npp : {1, 4}) {
      Scan scan = RunScan(drf, npp);
      EXPECT_EQ(scan.stream, Repeat(ExpectedBlock(npp), 2)) << v.name << ", NPP " << npp;
    }
  }
}

TEST(DrfScanner, EmptyFileGivesOneProgressCallAndNoBytes) {
  Scan scan = RunScan("", 2);
  EXPECT_EQ(scan.stream, "");
  EXPECT_EQ(scan.progress, std::vector<int>{1});
}

TEST(DrfScanner, LastRecordWithoutLineEndStillCountsOnce) {
  std::string record = TypicalRecord().Line("");
  Scan scan = RunScan(TypicalRecord().Line() + record, 3);
  EXPECT_EQ(scan.stream, Repeat(ExpectedBlock(3), 2));
  EXPECT_EQ(scan.progress, (std::vector<int>{1, 2, 3}));
}

TEST(DrfScanner, EndOfFileInsideAStepKeepsTheBytesWritten) {
  std::string record = TypicalRecord().Line();
  struct Cut {
    const char* name;
    size_t length;     // bytes of the second record kept
    std::string tail;  // bytes of the second horse's block in the stream
  };
  size_t to_field3 = std::string("\"GP \",\"20251227\",").size();
  size_t to_distance = to_field3 + std::string(" 1, 2,,13").size();
  for (const Cut& c : {
           Cut{"inside field 3", to_field3 + 1, " "},
           Cut{"inside the race distance", to_distance, " 1 2"},
           Cut{"before the second record", 0, ""},
       }) {
    Scan scan = RunScan(record + record.substr(0, c.length), 2);
    EXPECT_EQ(scan.stream, ExpectedBlock(2) + c.tail) << c.name;
    EXPECT_EQ(scan.progress, (std::vector<int>{1, 2})) << c.name;
  }
}

TEST(DrfScanner, ReadsEveryRecordPastTwoHundred) {
  std::string record = TypicalRecord().Line();
  Scan scan = RunScan(Repeat(record, 201), 1);
  EXPECT_EQ(scan.stream, Repeat(ExpectedBlock(1), 201));
  ASSERT_EQ(scan.progress.size(), 202u);
  EXPECT_EQ(scan.progress.back(), 202);
}

TEST(DrfScanner, HorseNameWithACommaKeepsItsFirstTenAndTheLaterItems) {
  std::vector<std::string> fields = TypicalRecord().fields();
  fields[drf::kHorseName - 1] = "\"Some, Name, Inc\"";
  std::string block = ExpectedBlock(2);
  block.replace(38, 10, "Some, Name");
  Scan scan = RunScan(DrfRecord::JoinFields(fields), 2);
  EXPECT_EQ(scan.stream, block);
}

}  // namespace
}  // namespace readcdf
