// DRF records for tests (see drf_fixture.h).
#include "tests/drf_fixture.h"

#include "readcdf/drf_format.h"
#include "readcdf/drf_record.h"

namespace tests {
namespace {

namespace drf = readcdf::drf;

// The runs of per-line fields the card reader takes.
constexpr int kPerLineRuns[] = {
    drf::kPastTrack,      drf::kPastCondition,    drf::kPastDistance,
    drf::kPastSurface,    drf::kTripComment,      drf::kPastClassification,
    drf::kFinishPosition, drf::kLengthsFirstCall, drf::kLengthsSecondCall,
    drf::kLengthsFinish,  drf::kSpeedRating,      drf::kTime2f,
    drf::kTime4f,         drf::kTime6f,           drf::kTime8f,
    drf::kTime10f,        drf::kFinalTime};

}  // namespace

// Works in layers: filler first, then the per-line and day fields emptied, then the horse's own
// values. The emptying has to come before the values, or it would wipe what the horse sets.
std::vector<std::string> DrfFields(const DrfHorse& horse) {
  // Filler of the kinds the vendor puts in the fields the card does not use; the per-line fields
  // of lines the horse does not have stay empty.
  readcdf::DrfRecord r = readcdf::DrfRecord::WithFiller();
  // Each run written in the loop over horse.lines must be listed in kPerLineRuns; a run left out
  // would keep filler in the lines the horse does not have.
  for (int run : kPerLineRuns) {
    for (int line = 1; line <= drf::kLinesPerRun; ++line) r.Set(drf::Field(run, line), "");
  }
  r.Set(drf::kDaysSinceLastRace, "");
  for (int line = 2; line <= drf::kLinesPerRun; ++line) {
    r.Set(drf::Field(drf::kDaysBetweenRaces, line - 1), "");
  }

  r.Text(drf::kTrack, "TST");
  r.Text(drf::kRaceDate, "20250101");
  // Set takes the value as it stands, so a race of " 1" keeps its leading blank.
  r.Set(drf::kRaceNumber, horse.race);
  r.Set(drf::kPostPosition, horse.post);
  r.Set(drf::kEntry, "");
  r.Set(drf::kDistance, horse.distance);
  r.Text(drf::kSurface, horse.surface);
  r.Set(drf::kUnusedAfterSurface, "");
  r.Text(drf::kRaceType, horse.race_type);
  r.Text(drf::kAgeSex, horse.age_sex);
  r.Text(drf::kClassification, horse.classification);
  r.Set(drf::kPurse, horse.purse);
  r.Set(drf::kClaimingPrice, horse.claiming);
  r.Text(drf::kHorseName, horse.name);
  // The loop has no limit of its own; the caller keeps to the ten lines the header allows.
  for (size_t i = 0; i < horse.lines.size(); ++i) {
    const DrfLine& l = horse.lines[i];
    const int line = static_cast<int>(i) + 1;
    if (line == 1) {
      r.Set(drf::kDaysSinceLastRace, l.comment_number);
    } else {
      r.Set(drf::Field(drf::kDaysBetweenRaces, line - 1), l.comment_number);
    }
    r.TextOrEmpty(drf::Field(drf::kPastTrack, line), l.track);
    r.TextOrEmpty(drf::Field(drf::kPastCondition, line), l.condition);
    r.Set(drf::Field(drf::kPastDistance, line), l.distance);
    r.TextOrEmpty(drf::Field(drf::kPastSurface, line), l.surface);
    r.TextOrEmpty(drf::Field(drf::kTripComment, line), l.remark);
    r.TextOrEmpty(drf::Field(drf::kPastClassification, line), l.comment_words);
    // The comment members go to fields with other names: comment_code to the finish position,
    // comment_words to the past classification, remark to the trip comment.
    r.TextOrEmpty(drf::Field(drf::kFinishPosition, line), l.comment_code);
    r.Set(drf::Field(drf::kLengthsFirstCall, line), l.l1);
    r.Set(drf::Field(drf::kLengthsSecondCall, line), l.l2);
    r.Set(drf::Field(drf::kLengthsFinish, line), l.l3);
    r.Set(drf::Field(drf::kSpeedRating, line), l.bris);
    r.Set(drf::Field(drf::kTime2f, line), l.time_2f);
    r.Set(drf::Field(drf::kTime4f, line), l.time_4f);
    r.Set(drf::Field(drf::kTime6f, line), l.time_6f);
    r.Set(drf::Field(drf::kTime8f, line), l.time_8f);
    r.Set(drf::Field(drf::kTime10f, line), l.time_10f);
    r.Set(drf::Field(drf::kFinalTime, line), l.final_time);
  }
  return r.fields();
}

// The field count is not checked here, so a test can pass a shortened list, with "," as
// `line_end`, to build a record that breaks off.
std::string JoinDrfFields(const std::vector<std::string>& fields, const std::string& line_end) {
  return readcdf::DrfRecord::JoinFields(fields, line_end);
}

std::string DrfRecord(const DrfHorse& horse, const std::string& line_end) {
  return JoinDrfFields(DrfFields(horse), line_end);
}

}  // namespace tests
