/*
 * Holds the writer and the reader of summary.json to one hand-written text, each separately, so a
 * change made alike in both still fails. Broken input must give an empty result.
 */
#include "writers/card_summary.h"

#include <gtest/gtest.h>

namespace writers {
namespace {

// Filled by position, so it depends on the order of CardSummary's fields: 6 is races, 47 horses.
const CardSummary kSample = {
    "SMP1231", "SMP1231.DRF", "Sample Downs", "2026-12-31", 6, 47, {"SMPR1.PRN", "index.html"}};

// The layout docs/formats.md describes, written out by hand.
const char kSampleJson[] = R"({
  "format_version": 1,
  "card": "SMP1231",
  "drf_file": "SMP1231.DRF",
  "track": "Sample Downs",
  "date": "2026-12-31",
  "races": 6,
  "horses": 47,
  "files": [
    "SMPR1.PRN",
    "index.html"
  ]
}
)";

TEST(CardSummary, IsWrittenAsDescribedAndReadBack) {
  EXPECT_EQ(SummaryJson(kSample), kSampleJson);
  EXPECT_EQ(ReadSummary(kSampleJson), kSample);
}

// The cases fail at successive stages: parsing, the object check, the version, a missing drf_file,
// then "six" where races needs a number.
TEST(CardSummary, AnythingElseIsNotASummary) {
  for (const char* bytes : {
           "",
           "not json",
           "[1, 2]",
           R"({"format_version": 2, "card": "X"})",
           R"({"format_version": 1, "card": "X"})",  // fields missing
           R"({"format_version": 1, "card": "X", "drf_file": "X.DRF", "track": "T",
               "date": "2026-12-31", "races": "six", "horses": 47, "files": []})",
       }) {
    EXPECT_FALSE(ReadSummary(bytes).has_value()) << bytes;
  }
}

}  // namespace
}  // namespace writers
