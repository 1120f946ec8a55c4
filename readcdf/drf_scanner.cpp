// The DRF field scanner's step table and horse loop (see drf_scanner.h).
#include "readcdf/drf_scanner.h"

#include <iterator>

#include "readcdf/card_format.h"
#include "readcdf/drf_format.h"
#include "readcdf/field_steps.h"

namespace readcdf {
namespace {

enum class StepKind {
  kSkip,           // count: commas to pass; limit: bytes (0: none)
  kCopy,           // the item's width in bytes, copied
  kDiscard,        // count: bytes
  kDiscardQuotes,  // count: bytes, quotes inspected
  kNumber,         // window: the item's width less lead
  kLetter,
  kShortText,
  kTextCopy,
  kBlank,
  kQuoted,  // rule; window for texts
};

// Which past performance lines a step covers. A skip step "per line" passes one more field for
// each line not taken (4 - NPP), as the fields of lines NPP + 1 to 4 stand before its fields.
enum class Lines { kOnce, kPerLineSkip, kLines1ToNpp, kLines2ToNpp };

struct Step {
  StepKind kind;
  CardItem item = CardItem::kBlank;
  Lines lines = Lines::kOnce;
  int count = 0;
  int limit = 0;
  int lead = 0;
  bool minus_as_blank = false;
  QuotedRule rule = QuotedRule::kText;
  int window = 0;
};

constexpr Step Skip(int commas, int limit = 0) {
  return {.kind = StepKind::kSkip, .count = commas, .limit = limit};
}
constexpr Step SkipPerLine(int commas) {
  return {.kind = StepKind::kSkip, .lines = Lines::kPerLineSkip, .count = commas};
}
constexpr Step Copy(CardItem item) { return {.kind = StepKind::kCopy, .item = item}; }
constexpr Step Discard(int bytes) { return {.kind = StepKind::kDiscard, .count = bytes}; }
constexpr Step DiscardQuotes(int bytes) {
  return {.kind = StepKind::kDiscardQuotes, .count = bytes};
}
constexpr Step Number(CardItem item, int lead = 0, Lines lines = Lines::kOnce,
                      bool minus_as_blank = false) {
  return {.kind = StepKind::kNumber,
          .item = item,
          .lines = lines,
          .lead = lead,
          .minus_as_blank = minus_as_blank};
}
constexpr Step LineNumbers(CardItem item, bool minus_as_blank = false) {
  return Number(item, 1, Lines::kLines1ToNpp, minus_as_blank);
}
constexpr Step Letter(CardItem item) { return {.kind = StepKind::kLetter, .item = item}; }
constexpr Step ShortText(CardItem item) { return {.kind = StepKind::kShortText, .item = item}; }
constexpr Step TextCopy(CardItem item) { return {.kind = StepKind::kTextCopy, .item = item}; }
constexpr Step Blank() { return {.kind = StepKind::kBlank}; }
constexpr Step LineQuoted(CardItem item, QuotedRule rule, int window = 0) {
  return {.kind = StepKind::kQuoted,
          .item = item,
          .lines = Lines::kLines1ToNpp,
          .rule = rule,
          .window = window};
}

// The windows of the two texts: the longest text that reaches its comma (28 and 25 characters)
// plus its closing quote and comma.
constexpr int kRemarkWindow = 30;
constexpr int kCommentWordsWindow = 27;
// Step 1 passes fields 1 and 2 within this many bytes.
constexpr int kRecordStartLimit = 50;

// Skip steps by the fields they pass. Skip steps other than the first have no byte limit: a skip
// passes its fields whatever their length (a quoted race classification, a long record tail).
// From the start of field `field`'s rest (its comma not yet read) to the start of field `next`.
constexpr Step SkipRestOf(int field, int next, int limit = 0) { return Skip(next - field, limit); }
// From after field `last`, whose comma the step before has read, to the start of field `next`.
constexpr Step SkipPast(int last, int next) { return Skip(next - last - 1); }
// From after the items of the run whose line 1 stands at `run` to the start of field `next`;
// with NPP lines taken, the fields of lines NPP + 1 to 4 of the run are passed too.
constexpr Step SkipPastRun(int run, int next) { return SkipPerLine(next - run - 4); }
// The comment numbers of lines 2 to NPP are the days between races, one field on from where a
// run's line 1 would stand: line i at this field + i - 1.
constexpr int kCommentNumbersRun = drf::kDaysBetweenRaces - 1;

constexpr Step kSteps[] = {
    /*  1 */ SkipRestOf(drf::kTrack, drf::kRaceNumber, kRecordStartLimit),
    /*  2 */ Copy(CardItem::kRaceNumber),
    /*  3 its comma */ Discard(1),
    /*  4 */ Copy(CardItem::kPostPosition),
    /*  5 */ SkipRestOf(drf::kPostPosition, drf::kDistance),
    /*  6 */ Number(CardItem::kRaceDistance),
    /*  7 */ Letter(CardItem::kSurfaceCode),
    /*  8 the empty field after the surface, the race type's quote */ DiscardQuotes(2),
    /*  9 */ ShortText(CardItem::kRaceTypeCode),
    /* 10 the age and sex code's quote */ DiscardQuotes(1),
    /* 11 */ TextCopy(CardItem::kAgeSexCode),
    /* 12 */ SkipRestOf(drf::kAgeSex, drf::kPurse),
    /* 13 */ Number(CardItem::kPurse),
    /* 14 */ Number(CardItem::kClaimingPrice),
    /* 15 */ Blank(),
    /* 16 */ SkipPast(drf::kClaimingPrice, drf::kHorseName),
    /* 17 the name's quote */ DiscardQuotes(1),
    /* 18 */ TextCopy(CardItem::kHorseName),
    /* 19 */ SkipRestOf(drf::kHorseName, drf::kDaysSinceLastRace),
    /* 20 */ Number(CardItem::kCommentNumber),
    /* 21 */ SkipPast(drf::kDaysSinceLastRace, drf::kDaysBetweenRaces),
    /* 22 lines 2 to NPP */ Number(CardItem::kCommentNumber, 1, Lines::kLines2ToNpp),
    /* 23 */ SkipPastRun(kCommentNumbersRun, drf::kPastTrack),
    /* 24 */ LineQuoted(CardItem::kTrackCode, QuotedRule::kRightJustifiedCode),
    /* 25 */ SkipPastRun(drf::kPastTrack, drf::kPastCondition),
    /* 26 */ LineQuoted(CardItem::kTrackCondition, QuotedRule::kLeadingBytes),
    /* 27 */ SkipPastRun(drf::kPastCondition, drf::kPastDistance),
    /* 28 */ LineNumbers(CardItem::kDistance, true),
    /* 29 */ SkipPastRun(drf::kPastDistance, drf::kPastSurface),
    /* 30 */ LineQuoted(CardItem::kSurface, QuotedRule::kLeadingBytes),
    /* 31 */ SkipPastRun(drf::kPastSurface, drf::kTripComment),
    /* 32 */ LineQuoted(CardItem::kRemark, QuotedRule::kText, kRemarkWindow),
    /* 33 */ SkipPastRun(drf::kTripComment, drf::kPastClassification),
    /* 34 */ LineQuoted(CardItem::kCommentWords, QuotedRule::kText, kCommentWordsWindow),
    /* 35 */ SkipPastRun(drf::kPastClassification, drf::kFinishPosition),
    /* 36 */ LineQuoted(CardItem::kCommentCode, QuotedRule::kRightJustifiedCode),
    /* 37 */ SkipPastRun(drf::kFinishPosition, drf::kLengthsFirstCall),
    /* 38 */ LineNumbers(CardItem::kBeatenLengths1),
    /* 39 */ SkipPastRun(drf::kLengthsFirstCall, drf::kLengthsSecondCall),
    /* 40 */ LineNumbers(CardItem::kBeatenLengths2),
    /* 41 */ SkipPastRun(drf::kLengthsSecondCall, drf::kLengthsFinish),
    /* 42 */ LineNumbers(CardItem::kBeatenLengths3),
    /* 43 */ SkipPastRun(drf::kLengthsFinish, drf::kSpeedRating),
    /* 44 */ Number(CardItem::kBrisRating, 0, Lines::kLines1ToNpp),
    /* 45 */ SkipPastRun(drf::kSpeedRating, drf::kTime2f),
    /* 46 */ LineNumbers(CardItem::kTime2f),
    /* 47 */ SkipPastRun(drf::kTime2f, drf::kTime4f),
    /* 48 */ LineNumbers(CardItem::kTime4f),
    /* 49 */ SkipPastRun(drf::kTime4f, drf::kTime6f),
    /* 50 */ LineNumbers(CardItem::kTime6f),
    /* 51 */ SkipPastRun(drf::kTime6f, drf::kTime8f),
    /* 52 */ LineNumbers(CardItem::kTime8f),
    /* 53 */ SkipPastRun(drf::kTime8f, drf::kTime10f),
    /* 54 */ LineNumbers(CardItem::kTime10f),
    /* 55 */ SkipPastRun(drf::kTime10f, drf::kFinalTime),
    /* 56 */ LineNumbers(CardItem::kFinalTime),
    /* 57 to the comma after the next to last field */
    SkipPastRun(drf::kFinalTime, drf::kFieldCount),
};
static_assert(std::size(kSteps) == 57);

// Runs one entry of a step (one line of a per-line step); false at the end of the file.
bool RunEntry(const Step& step, int line, int npp, FieldSteps& steps) {
  int width = ItemWidth(step.item, line);
  switch (step.kind) {
    case StepKind::kSkip:
      return steps.Skip(
          step.count + (step.lines == Lines::kPerLineSkip ? kMostLinesPerHorse - npp : 0),
          step.limit);
    case StepKind::kCopy:
      return steps.Copy(width);
    case StepKind::kDiscard:
      return steps.Discard(step.count, false);
    case StepKind::kDiscardQuotes:
      return steps.Discard(step.count, true);
    case StepKind::kNumber:
      return steps.Number(width - step.lead, step.lead, step.minus_as_blank);
    case StepKind::kLetter:
      return steps.Letter(width);
    case StepKind::kShortText:
      return steps.ShortText(width);
    case StepKind::kTextCopy:
      return steps.TextCopy(width);
    case StepKind::kBlank:
      steps.Blank();
      return true;
    case StepKind::kQuoted:
      return steps.Quoted(step.rule, width, step.window);
  }
  return true;
}

bool RunStep(const Step& step, int npp, FieldSteps& steps) {
  int first = 1;
  int last = 1;
  if (step.lines == Lines::kLines1ToNpp) last = npp;
  if (step.lines == Lines::kLines2ToNpp) {
    first = 2;
    last = npp;
  }
  for (int line = first; line <= last; ++line) {
    if (!RunEntry(step, line, npp, steps)) return false;
  }
  return true;
}

// One horse's steps; false when the end of the file ended them.
bool ScanHorse(FieldSteps& steps, int npp) {
  steps.SetOutsideQuotes();
  for (const Step& step : kSteps) {
    if (!RunStep(step, npp, steps)) return false;
  }
  return true;
}

}  // namespace

void ScanDrf(ByteSource& drf, ByteOutput& card_stream, int npp, const HorseProgress& progress) {
  npp = LayoutNpp(npp);
  FieldSteps steps(drf, card_stream);
  // The card stream gets each horse's bytes in one piece, before the next progress line: a
  // stream that cannot be written fails before the same line as when they went byte by byte.
  steps.HoldOutput();
  for (int horse = 1;; ++horse) {
    steps.Flush();
    progress(horse);
    steps.SetOutsideQuotes();
    if (horse > 1 && !steps.SkipToLineEnd()) break;
    if (!ScanHorse(steps, npp)) break;
  }
  steps.Flush();
}

bool ScanDrfFrom(ByteSource& drf, ByteOutput& card_stream, int npp, const NextHorse& next_horse) {
  npp = LayoutNpp(npp);
  FieldSteps steps(drf, card_stream);
  if (!ScanHorse(steps, npp)) return false;
  for (;;) {
    steps.SetOutsideQuotes();
    if (!steps.SkipToLineEnd()) return false;
    if (!next_horse()) return true;
    if (!ScanHorse(steps, npp)) return false;
  }
}

}  // namespace readcdf
