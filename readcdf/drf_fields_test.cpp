/*
 * Checks DrfFieldReader against DRF bytes built in memory. Horse fills one record with known
 * values, Read feeds the bytes to a fresh reader in blocks of the size given, and the tests
 * compare the kept texts, the offsets and the field counts. Two tests repeat this with several
 * block sizes, because the quote state, a waiting carriage return and the current field must carry
 * over from one Feed to the next.
 */
#include "readcdf/drf_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "readcdf/drf_format.h"
#include "readcdf/drf_record.h"

namespace readcdf {
namespace {

// `block` must be above 0, or the loop never advances. An empty `more` still goes through the
// constructor that takes a list.
std::vector<VendorRecord> Read(const std::string& bytes, size_t block,
                               const std::vector<int>& more = {}) {
  DrfFieldReader reader(more);
  for (size_t at = 0; at < bytes.size(); at += block) {
    reader.Feed(std::string_view(bytes).substr(at, block));
  }
  // Closes a last line that has no line feed; without this call its record would be missing.
  reader.Finish();
  return reader.records();
}

// The blanks in "SA " and " 3" come back in the expected values, since the reader trims nothing.
DrfRecord Horse(const std::string& name, const std::string& program) {
  DrfRecord r = DrfRecord::WithFiller();
  r.Text(drf::kTrack, "SA ");
  r.Text(drf::kRaceDate, "20251228");
  r.Set(drf::kRaceNumber, " 3");
  r.Set(drf::kPostPosition, "12");
  r.Set(drf::kDistance, "-1320");
  r.Text(drf::kClassification, "Clm 16000n2l");
  r.Text(drf::kBreed, "QH");
  r.Text(drf::kProgramNumber, program);
  r.Set(drf::kMorningLine, " 30.00");
  r.Text(drf::kHorseName, name);
  r.Text(drf::kRunStyle, "E/P");
  r.Set(drf::kQuirinPoints, "7");
  r.Set(drf::kPrimePower, "107.84");
  return r;
}

TEST(DrfFieldReader, KeepsTheVendorFieldsOfEveryRecord) {
  const std::string first = Horse("SOME, NAME", "1A").Line();
  const std::string second = Horse("OTHER", "2").Line("\n");
  // Blocks of 1 and 7 bytes are too short for the 16-byte step of CommasOutsideQuotes and take its
  // byte loop; 4096 lets the wide step run where SSE2 is built in.
  for (size_t block : {size_t{1}, size_t{7}, size_t{4096}}) {
    std::vector<VendorRecord> records = Read(first + second, block);
    ASSERT_EQ(records.size(), 2u) << block;
    const VendorRecord& r = records[0];
    EXPECT_EQ(r.line, 1);
    EXPECT_EQ(r.start, 0u);
    EXPECT_EQ(r.end, first.size() - 1);  // the line feed
    EXPECT_EQ(r.field_count, drf::kFieldCount);
    EXPECT_EQ(r.track, "SA ");
    EXPECT_EQ(r.date, "20251228");
    EXPECT_EQ(r.race_number, " 3");
    EXPECT_EQ(r.post, "12");
    EXPECT_EQ(r.distance, "-1320");
    EXPECT_EQ(r.classification, "Clm 16000n2l");
    EXPECT_EQ(r.breed, "QH");
    EXPECT_EQ(r.program, "1A");
    EXPECT_EQ(r.morning_line, " 30.00");
    EXPECT_EQ(r.name, "SOME, NAME");  // a comma inside quotes stays in the field
    EXPECT_EQ(r.run_style, "E/P");
    EXPECT_EQ(r.quirin, "7");
    EXPECT_EQ(r.prime_power, "107.84");
    EXPECT_EQ(records[1].line, 2);
    EXPECT_EQ(records[1].start, first.size());
    EXPECT_EQ(records[1].name, "OTHER");
    EXPECT_EQ(records[1].field_count, drf::kFieldCount);
  }
}

TEST(DrfFieldReader, CountsTheFieldsOfEachLineWhateverItsForm) {
  std::vector<std::string> short_fields = Horse("A", "1").fields();
  short_fields.pop_back();
  std::string bytes = DrfRecord::JoinFields(short_fields) +  // 1434 fields
                      "\r\n" +                               // an empty line: one field
                      "x,\"a\r\nb\",y" +                     // a line end inside quotes ends it
                      "\r\n" + "last,line";                  // no line end at the end
  // Five records need JoinFields to end its own line, so that the "\r\n" after it stands alone as
  // the empty one.
  std::vector<VendorRecord> records = Read(bytes, 5);
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[0].field_count, drf::kFieldCount - 1);
  EXPECT_EQ(records[1].field_count, 1);
  EXPECT_EQ(records[2].field_count, 2);  // x and the open quote's "a
  EXPECT_EQ(records[3].field_count, 1);  // quoting starts afresh: b, then ",y quoted
  EXPECT_EQ(records[4].field_count, 2);
  EXPECT_EQ(records[4].end, bytes.size());
  EXPECT_EQ(records[4].line, 5);
}

// Bytes past the bound are dropped but still move the offset and field count, so of 1000 letters
// 256 stay and the later fields are counted as usual.
TEST(DrfFieldReader, KeepsAtMostTheFirstBytesOfALongField) {
  DrfRecord r = Horse(std::string(1000, 'N'), "1");
  std::vector<VendorRecord> records = Read(r.Line(), 4096);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].name, std::string(DrfFieldReader::kKeptFieldBytes, 'N'));
  EXPECT_EQ(records[0].field_count, drf::kFieldCount);
}

TEST(DrfFieldReader, KeepsTheFurtherFieldsAskedInTheOrderAsked) {
  DrfRecord first = Horse("A", "1");
  first.Text(drf::Field(drf::kPastTrack, 1), "AQU");
  first.Text(drf::kFieldCount, "the last");
  first.Text(drf::kPostPosition + 1, "after the post");
  DrfRecord second = Horse("B", "2");
  second.Text(drf::Field(drf::kPastTrack, 1), "SAR, the old one");
  // Fields 1435, 286 and 5: the line delivers them in the opposite order, yet each lands in the
  // slot of its place in this list.
  const std::vector<int> more = {drf::kFieldCount, drf::Field(drf::kPastTrack, 1),
                                 drf::kPostPosition + 1};
  for (size_t block : {size_t{1}, size_t{13}, size_t{4096}}) {
    std::vector<VendorRecord> records = Read(first.Line() + second.Line(), block, more);
    ASSERT_EQ(records.size(), 2u) << block;
    EXPECT_EQ(records[0].more, (std::vector<std::string>{"the last", "AQU", "after the post"}));
    EXPECT_EQ(records[0].post, "12");  // the vendor's fields are kept as ever
    EXPECT_EQ(records[0].prime_power, "107.84");
    EXPECT_EQ(records[1].more[1], "SAR, the old one");
    EXPECT_EQ(records[1].name, "B");
  }
  // A reader asked for nothing more keeps nothing more.
  EXPECT_TRUE(Read(first.Line(), 64).front().more.empty());
  // A line with fewer fields keeps those it has, the others empty.
  EXPECT_EQ(Read("1,2,3,4,5,6,7,\"Y\"\r\n", 3, {8, 1400}).front().more,
            (std::vector<std::string>{"Y", ""}));
}

// No Feed call is made, so Finish finds no open record to close.
TEST(DrfFieldReader, AnEmptyFileHasNoRecord) { EXPECT_TRUE(Read("", 1).empty()); }

}  // namespace
}  // namespace readcdf
