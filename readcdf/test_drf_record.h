// The tests' shared helper for DRF records, which they build with DrfRecord (drf_record.h), the
// one builder of DRF records: the typical record, with the fields the card uses set to known
// values (four past performance lines, each kind of value different), and the horse data block
// the scanner makes of it, worked out item by item from the scanner's rules; a record without
// past performance lines and the card reader's fields of a line set by name, for a test that
// gives a horse its own lines; and a line of the vendor's file split back into its fields.
// Used by readcdf's tests (scanner, READCDF, card problems, real cards) and by the end-to-end
// tests (tests/e2e_fixtures.h, the hostile input and READCDF runs among them).
#ifndef READCDF_TEST_DRF_RECORD_H_
#define READCDF_TEST_DRF_RECORD_H_

#include <string>
#include <vector>

#include "readcdf/drf_format.h"
#include "readcdf/drf_record.h"

namespace readcdf::test_drf {

// The fields of a line of the vendor's file: commas separate fields except inside double quotes;
// the quotes are not part of a field. Index 0 is field 1.
inline std::vector<std::string> SplitDrfFields(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// The fields of the card set to known values over fields of filler; lines 1 to 4.
inline DrfRecord TypicalRecord() {
  DrfRecord r = DrfRecord::WithFiller();
  auto set = [&r](int field, std::vector<std::string> values) {
    for (size_t i = 0; i < values.size(); ++i) r.Set(field + static_cast<int>(i), values[i]);
  };
  set(drf::kTrack, {"\"GP \"", "\"20251227\"", " 1", " 2", "", "1320", "\"D\"", "", "\"C\"",
                    "\"3U\"", "\"Clm 16000\"", "25000", "16000"});
  set(drf::kHorseName, {"\"MOTOWN DIVA\""});
  set(drf::kDaysSinceLastRace, {"30"});
  set(drf::kDaysBetweenRaces, {"27", "14", ""});
  set(drf::kPastTrack, {"\"GP\"", "\"PEN\"", "\"AQU\"", ""});
  set(drf::kPastCondition, {"\"FT\"", "\"F\"", "\"SY\"", "\"\""});
  set(drf::kPastDistance, {"1100", "-1320", "1760", ""});
  set(drf::kPastSurface, {"\"D\"", "\"\"", "\"T\"", ""});
  set(drf::kTripComment, {"\"4w1/4;bid; outfinished\"", "\"A,B\"", "\"inside, tired\"", ""});
  set(drf::kPastClassification,
      {"\"fMdSpWt\"", "", "\"ABCDEFGHIJKLMNOPQRST\"", "\"ABCDEFGHIJKLMNOP\""});
  set(drf::kFinishPosition, {"\"3\"", "\"12\"", "\"\"", ""});
  set(drf::kLengthsFirstCall, {"2.50", "10.25", "0", ""});
  set(drf::kLengthsSecondCall, {"1.00", "", "3.5", "12.75"});
  set(drf::kLengthsFinish, {"1.00", "0.13", "", "1"});
  set(drf::kSpeedRating, {"77", "104", "", "5"});
  set(drf::kTime2f, {"21.37", "22.97", "23.1", "24"});
  set(drf::kTime4f, {"44.55", "47.08", "46.2", ""});
  set(drf::kTime6f, {"", "72.08", "", ""});
  set(drf::kTime8f, {"", "97.60", "", ""});
  set(drf::kTime10f, {"", "123.4", "", ""});
  set(drf::kFinalTime, {"56.76", "101.55", "70.11", "71.3"});
  return r;
}

// The horse data block of TypicalFields() for `npp` lines.
inline std::string ExpectedBlock(int npp) {
  std::string b = std::string(" 1") + " 2" + "  1320" + " D " + "C  " + "3U  " + "    25000" +
                  "   16000" + " " + "MOTOWN DIV" + "   30";
  // Per line, lines 1 to 4.
  const std::vector<std::vector<std::string>> groups = {
      {"", "    27", "    14", "      "},  // comment numbers of lines 2 to 4
      {"  GP", " PEN", " AQU", "    "},
      {"FT", "F\"", "SY", "\","},
      {"   1100", "   1320", "   1760", "       "},
      {"D", "\"", "T", " "},
      {std::string(8, ' ') + "4w1/4;bid; outfinished", std::string(28, ' ') + "A,",
       std::string(18, ' ') + "inside, tire", std::string(30, ' ')},
      {std::string(9, ' ') + "fMdSpWt", std::string(16, ' '), "ABCDEFGHIJKLMNOP",
       "ABCDEFGHIJKLMNOP"},
      {"  3", " 12", "   ", "   "},
      {"   2.50", "  10.25", "      0", "       "},
      {"   1.00", "       ", "    3.5", "  12.75"},
      {"   1.00", "   0.13", "       ", "      1"},
      {"  77", " 104", "    ", "   5"},
      {"   21.37", "   22.97", "    23.1", "      24"},
      {"   44.55", "   47.08", "    46.2", "        "},
      {"        ", "   72.08", "        ", "        "},
      {"        ", "   97.60", "        ", "        "},
      {"        ", "   123.4", "        ", "        "},
      {"   56.76", "  101.55", "   70.11", "    71.3"},
  };
  for (const auto& group : groups) {
    for (int line = 1; line <= npp; ++line) b += group[line - 1];
  }
  return b;
}

// The card reader's fields of one past performance line, as the vendor writes their values
// (texts without their quotes; an empty text gives an empty field), each named by its run in
// drf_format.h; a field a test leaves out is empty.
struct PastLine {
  std::string distance = {};             // kPastDistance
  std::string surface = {};              // kPastSurface
  std::string track = {};                // kPastTrack
  std::string condition = {};            // kPastCondition
  std::string time_2f = {};              // kTime2f
  std::string time_4f = {};              // kTime4f
  std::string time_6f = {};              // kTime6f
  std::string time_8f = {};              // kTime8f
  std::string time_10f = {};             // kTime10f
  std::string final_time = {};           // kFinalTime
  std::string lengths_first_call = {};   // kLengthsFirstCall
  std::string lengths_second_call = {};  // kLengthsSecondCall
  std::string lengths_finish = {};       // kLengthsFinish
  std::string speed_rating = {};         // kSpeedRating
  // The days from this race to the horse's next one (to today's for line 1):
  // kDaysSinceLastRace for line 1, kDaysBetweenRaces for the others.
  std::string days_to_next_race = {};
  std::string classification = {};   // kPastClassification
  std::string finish_position = {};  // kFinishPosition
  std::string trip_comment = {};     // kTripComment
};

// The runs of per-line fields the card reader takes.
inline constexpr int kCardReaderRuns[] = {
    drf::kPastTrack,      drf::kPastCondition,    drf::kPastDistance,
    drf::kPastSurface,    drf::kTripComment,      drf::kPastClassification,
    drf::kFinishPosition, drf::kLengthsFirstCall, drf::kLengthsSecondCall,
    drf::kLengthsFinish,  drf::kSpeedRating,      drf::kTime2f,
    drf::kTime4f,         drf::kTime6f,           drf::kTime8f,
    drf::kTime10f,        drf::kFinalTime};

// A horse at track TST on 2025-01-01 without past performance lines, over filler: every field
// of a line that the card reader takes is empty, so a record's fields are known exactly when a
// test gives the horse its lines (SetPastLine) and shifts or cuts them. No entry letter, and the
// field after the surface empty, as in today's files; its race, post and name are the test's.
inline DrfRecord RecordWithoutLines() {
  DrfRecord r = DrfRecord::WithFiller();
  for (int run : kCardReaderRuns) {
    for (int line = 1; line <= drf::kLinesPerRun; ++line) r.Set(drf::Field(run, line), "");
  }
  r.Set(drf::kDaysSinceLastRace, "");
  for (int line = 2; line <= drf::kLinesPerRun; ++line) {
    r.Set(drf::Field(drf::kDaysBetweenRaces, line - 1), "");
  }
  r.Text(drf::kTrack, "TST");
  r.Text(drf::kRaceDate, "20250101");
  r.Set(drf::kEntry, "");
  r.Set(drf::kUnusedAfterSurface, "");
  return r;
}

// Gives the record past performance line `line` (1 = the most recent, to 10).
inline void SetPastLine(DrfRecord& r, int line, const PastLine& l) {
  r.Set(line == 1 ? drf::kDaysSinceLastRace : drf::Field(drf::kDaysBetweenRaces, line - 1),
        l.days_to_next_race);
  r.TextOrEmpty(drf::Field(drf::kPastTrack, line), l.track);
  r.TextOrEmpty(drf::Field(drf::kPastCondition, line), l.condition);
  r.Set(drf::Field(drf::kPastDistance, line), l.distance);
  r.TextOrEmpty(drf::Field(drf::kPastSurface, line), l.surface);
  r.TextOrEmpty(drf::Field(drf::kTripComment, line), l.trip_comment);
  r.TextOrEmpty(drf::Field(drf::kPastClassification, line), l.classification);
  r.TextOrEmpty(drf::Field(drf::kFinishPosition, line), l.finish_position);
  r.Set(drf::Field(drf::kLengthsFirstCall, line), l.lengths_first_call);
  r.Set(drf::Field(drf::kLengthsSecondCall, line), l.lengths_second_call);
  r.Set(drf::Field(drf::kLengthsFinish, line), l.lengths_finish);
  r.Set(drf::Field(drf::kSpeedRating, line), l.speed_rating);
  r.Set(drf::Field(drf::kTime2f, line), l.time_2f);
  r.Set(drf::Field(drf::kTime4f, line), l.time_4f);
  r.Set(drf::Field(drf::kTime6f, line), l.time_6f);
  r.Set(drf::Field(drf::kTime8f, line), l.time_8f);
  r.Set(drf::Field(drf::kTime10f, line), l.time_10f);
  r.Set(drf::Field(drf::kFinalTime, line), l.final_time);
}

}  // namespace readcdf::test_drf

#endif  // READCDF_TEST_DRF_RECORD_H_
