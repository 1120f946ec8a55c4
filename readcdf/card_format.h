// Card file layout: the items of one horse, their widths, and where each lands in the four
// 176-column records for 1 to 4 past performance lines. The scanner writes the items in this
// order, the card writer cuts the horse's block by these record lengths, and TRANS reads the
// items back at these columns; nothing else knows a card column.
#ifndef READCDF_CARD_FORMAT_H_
#define READCDF_CARD_FORMAT_H_

#include <array>

namespace readcdf {

constexpr int kCardRecordWidth = 176;
constexpr int kRecordsPerHorse = 4;
// The most past performance lines a horse has on the card, and so the most a run asks for.
constexpr int kMostLinesPerHorse = 4;

// The items of a horse data block, in block order. Race items come once; each per-line item has
// one entry per past performance line, line 1 first, the entries of a group side by side.
enum class CardItem {
  kRaceNumber,
  kPostPosition,
  kRaceDistance,
  kSurfaceCode,
  kRaceTypeCode,
  kAgeSexCode,
  kPurse,
  kClaimingPrice,
  kBlank,
  kHorseName,
  kCommentNumber,  // 5 columns for line 1, 6 for each later line
  kTrackCode,
  kTrackCondition,
  kDistance,
  kSurface,
  kRemark,
  kCommentWords,
  kCommentCode,
  kBeatenLengths1,
  kBeatenLengths2,
  kBeatenLengths3,
  kBrisRating,
  kTime2f,
  kTime4f,
  kTime6f,
  kTime8f,
  kTime10f,
  kFinalTime,
};
constexpr int kCardItemCount = static_cast<int>(CardItem::kFinalTime) + 1;

bool IsPerLine(CardItem item);
// The width of one entry of the item (line counts for the comment number only).
int ItemWidth(CardItem item, int line);

// NPP as the layouts know it: below 1 is 1, above 4 is 4.
int LayoutNpp(int npp);
// Stream bytes that go into records 1 to 4 of a horse.
const std::array<int, kRecordsPerHorse>& RecordLengths(int npp);
// 47 + 142 x NPP.
int HorseBlockLength(int npp);

struct CardPlace {
  int record;        // 1 to 4
  int first_column;  // 1-based
  int width;
};
// Where entry `line` (1 to NPP; 1 for race items) of `item` stands for this NPP.
CardPlace PlaceOf(CardItem item, int line, int npp);

}  // namespace readcdf

#endif  // READCDF_CARD_FORMAT_H_
