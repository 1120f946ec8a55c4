// The DRF field scanner's step table and horse loop (see drf_scanner.h).
#include "readcdf/drf_scanner.h"

#include <iterator>

#include "readcdf/card_format.h"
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

// Field numbers are positions in the DRF record, counted from 1; "n" for per-line steps means
// fields n to n - 1 + NPP. Skip steps other than the first have no byte limit: a skip passes its
// fields whatever their length (a quoted race classification, a long record tail).
constexpr Step kSteps[] = {
    /*  1 fields 1, 2 */ Skip(2, kRecordStartLimit),
    /*  2 field 3 */ Copy(CardItem::kRaceNumber),
    /*  3 its comma */ Discard(1),
    /*  4 field 4 */ Copy(CardItem::kPostPosition),
    /*  5 its comma, 5 */ Skip(2),
    /*  6 field 6 */ Number(CardItem::kRaceDistance),
    /*  7 field 7 */ Letter(CardItem::kSurfaceCode),
    /*  8 field 8, quote of 9 */ DiscardQuotes(2),
    /*  9 field 9 */ ShortText(CardItem::kRaceTypeCode),
    /* 10 quote of 10 */ DiscardQuotes(1),
    /* 11 field 10 */ TextCopy(CardItem::kAgeSexCode),
    /* 12 its comma, 11 */ Skip(2),
    /* 13 field 12 */ Number(CardItem::kPurse),
    /* 14 field 13 */ Number(CardItem::kClaimingPrice),
    /* 15 */ Blank(),
    /* 16 fields 14-44 */ Skip(31),
    /* 17 quote of 45 */ DiscardQuotes(1),
    /* 18 field 45 */ TextCopy(CardItem::kHorseName),
    /* 19 rest of 45, 46-223 */ Skip(179),
    /* 20 field 224 */ Number(CardItem::kCommentNumber),
    /* 21 fields 225-265 */ Skip(41),
    /* 22 fields 266.. (lines 2..NPP) */
    Number(CardItem::kCommentNumber, 1, Lines::kLines2ToNpp),
    /* 23 to 285 */ SkipPerLine(17),
    /* 24 field 286 */ LineQuoted(CardItem::kTrackCode, QuotedRule::kRightJustifiedCode),
    /* 25 to 305 */ SkipPerLine(16),
    /* 26 field 306 */ LineQuoted(CardItem::kTrackCondition, QuotedRule::kLeadingBytes),
    /* 27 to 315 */ SkipPerLine(6),
    /* 28 field 316 */ LineNumbers(CardItem::kDistance, true),
    /* 29 to 325 */ SkipPerLine(6),
    /* 30 field 326 */ LineQuoted(CardItem::kSurface, QuotedRule::kLeadingBytes),
    /* 31 to 395 */ SkipPerLine(66),
    /* 32 field 396 */ LineQuoted(CardItem::kRemark, QuotedRule::kText, kRemarkWindow),
    /* 33 to 535 */ SkipPerLine(136),
    /* 34 field 536 */
    LineQuoted(CardItem::kCommentWords, QuotedRule::kText, kCommentWordsWindow),
    /* 35 to 615 */ SkipPerLine(76),
    /* 36 field 616 */ LineQuoted(CardItem::kCommentCode, QuotedRule::kRightJustifiedCode),
    /* 37 to 665 */ SkipPerLine(46),
    /* 38 field 666 */ LineNumbers(CardItem::kBeatenLengths1),
    /* 39 to 685 */ SkipPerLine(16),
    /* 40 field 686 */ LineNumbers(CardItem::kBeatenLengths2),
    /* 41 to 745 */ SkipPerLine(56),
    /* 42 field 746 */ LineNumbers(CardItem::kBeatenLengths3),
    /* 43 to 845 */ SkipPerLine(96),
    /* 44 field 846 */ Number(CardItem::kBrisRating, 0, Lines::kLines1ToNpp),
    /* 45 to 875 */ SkipPerLine(26),
    /* 46 field 876 */ LineNumbers(CardItem::kTime2f),
    /* 47 to 895 */ SkipPerLine(16),
    /* 48 field 896 */ LineNumbers(CardItem::kTime4f),
    /* 49 to 915 */ SkipPerLine(16),
    /* 50 field 916 */ LineNumbers(CardItem::kTime6f),
    /* 51 to 935 */ SkipPerLine(16),
    /* 52 field 936 */ LineNumbers(CardItem::kTime8f),
    /* 53 to 945 */ SkipPerLine(6),
    /* 54 field 946 */ LineNumbers(CardItem::kTime10f),
    /* 55 to 1035 */ SkipPerLine(86),
    /* 56 field 1036 */ LineNumbers(CardItem::kFinalTime),
    /* 57 to the comma after 1434 */ SkipPerLine(395),
};
static_assert(std::size(kSteps) == 57);

// Runs one entry of a step (one line of a per-line step); false at the end of the file.
bool RunEntry(const Step& step, int line, int npp, FieldSteps& steps) {
  int width = ItemWidth(step.item, line);
  switch (step.kind) {
    case StepKind::kSkip:
      return steps.Skip(step.count + (step.lines == Lines::kPerLineSkip ? 4 - npp : 0), step.limit);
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

}  // namespace

void ScanDrf(ByteSource& drf, ByteOutput& card_stream, int npp, const HorseProgress& progress) {
  npp = LayoutNpp(npp);
  FieldSteps steps(drf, card_stream);
  for (int horse = 1;; ++horse) {
    progress(horse);
    steps.SetOutsideQuotes();
    if (horse > 1 && !steps.SkipToLineEnd()) return;
    steps.SetOutsideQuotes();
    for (const Step& step : kSteps) {
      if (!RunStep(step, npp, steps)) return;
    }
  }
}

}  // namespace readcdf
