// DRF records for tests (see drf_fixture.h).
#include "tests/drf_fixture.h"

namespace tests {
namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }
std::string QuotedOrEmpty(const std::string& text) { return text.empty() ? "" : Quoted(text); }

// The first field of each run of ten per-line fields the card reader takes.
constexpr int kCommentNumberLine1 = 224, kCommentNumbersLine2 = 266, kTrack = 286, kCondition = 306,
              kDistance = 316, kSurface = 326, kRemark = 396, kWords = 536, kCode = 616, kL1 = 666,
              kL2 = 686, kL3 = 746, kBris = 846, kTime2f = 876, kTime4f = 896, kTime6f = 916,
              kTime8f = 936, kTime10f = 946, kFinalTime = 1036;
constexpr int kPerLineRuns[] = {kTrack,  kCondition, kDistance, kSurface, kRemark,   kWords,
                                kCode,   kL1,        kL2,       kL3,      kBris,     kTime2f,
                                kTime4f, kTime6f,    kTime8f,   kTime10f, kFinalTime};

}  // namespace

std::vector<std::string> DrfFields(const DrfHorse& horse) {
  std::vector<std::string> f(kDrfFieldCount);
  // Filler of the kinds the vendor puts in the fields the card does not use: numbers, quoted
  // texts, and quoted texts with a comma inside.
  for (int i = 1; i <= kDrfFieldCount; ++i) {
    f[i - 1] = i % 5 == 0 ? "\"t,x\"" : (i % 3 == 0 ? "\"q\"" : std::to_string(i % 10));
  }
  auto set = [&f](int field, const std::string& value) { f[field - 1] = value; };
  for (int run : kPerLineRuns) {
    for (int line = 0; line < 10; ++line) set(run + line, "");
  }
  set(kCommentNumberLine1, "");
  for (int line = 0; line < 9; ++line) set(kCommentNumbersLine2 + line, "");

  set(1, Quoted("TST"));
  set(2, Quoted("20250101"));
  set(3, horse.race);
  set(4, horse.post);
  set(5, "");
  set(6, horse.distance);
  set(7, Quoted(horse.surface));
  set(8, "");
  set(9, Quoted(horse.race_type));
  set(10, Quoted(horse.age_sex));
  set(11, Quoted(horse.classification));
  set(12, horse.purse);
  set(13, horse.claiming);
  set(45, Quoted(horse.name));
  for (size_t i = 0; i < horse.lines.size(); ++i) {
    const DrfLine& l = horse.lines[i];
    const int n = static_cast<int>(i);
    if (i == 0) {
      set(kCommentNumberLine1, l.comment_number);
    } else {
      set(kCommentNumbersLine2 + n - 1, l.comment_number);
    }
    set(kTrack + n, QuotedOrEmpty(l.track));
    set(kCondition + n, QuotedOrEmpty(l.condition));
    set(kDistance + n, l.distance);
    set(kSurface + n, QuotedOrEmpty(l.surface));
    set(kRemark + n, QuotedOrEmpty(l.remark));
    set(kWords + n, QuotedOrEmpty(l.comment_words));
    set(kCode + n, QuotedOrEmpty(l.comment_code));
    set(kL1 + n, l.l1);
    set(kL2 + n, l.l2);
    set(kL3 + n, l.l3);
    set(kBris + n, l.bris);
    set(kTime2f + n, l.time_2f);
    set(kTime4f + n, l.time_4f);
    set(kTime6f + n, l.time_6f);
    set(kTime8f + n, l.time_8f);
    set(kTime10f + n, l.time_10f);
    set(kFinalTime + n, l.final_time);
  }
  return f;
}

std::string JoinDrfFields(const std::vector<std::string>& fields, const std::string& line_end) {
  std::string record;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) record += ',';
    record += fields[i];
  }
  return record + line_end;
}

std::string DrfRecord(const DrfHorse& horse, const std::string& line_end) {
  return JoinDrfFields(DrfFields(horse), line_end);
}

}  // namespace tests
