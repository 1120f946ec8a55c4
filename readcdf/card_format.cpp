// The card layout (see card_format.h): item widths, record lengths and the columns they imply.
#include "readcdf/card_format.h"

namespace readcdf {
namespace {

constexpr std::array<std::array<int, kRecordsPerHorse>, kMostLinesPerHorse> kRecordLengths = {{
    {67, 46, 36, 40},      // NPP 1
    {87, 92, 72, 80},      // NPP 2
    {107, 122, 124, 120},  // NPP 3
    {127, 152, 176, 160},  // NPP 4
}};

int BaseWidth(CardItem item) {
  switch (item) {
    case CardItem::kRaceNumber:
    case CardItem::kPostPosition:
    case CardItem::kTrackCondition:
      return 2;
    case CardItem::kRaceDistance:
      return 6;
    case CardItem::kSurfaceCode:
    case CardItem::kRaceTypeCode:
    case CardItem::kCommentCode:
      return 3;
    case CardItem::kAgeSexCode:
    case CardItem::kTrackCode:
    case CardItem::kBrisRating:
      return 4;
    case CardItem::kPurse:
      return 9;
    case CardItem::kClaimingPrice:
    case CardItem::kTime2f:
    case CardItem::kTime4f:
    case CardItem::kTime6f:
    case CardItem::kTime8f:
    case CardItem::kTime10f:
    case CardItem::kFinalTime:
      return 8;
    case CardItem::kBlank:
    case CardItem::kSurface:
      return 1;
    case CardItem::kHorseName:
      return 10;
    case CardItem::kCommentNumber:
      return 6;
    case CardItem::kDistance:
    case CardItem::kBeatenLengths1:
    case CardItem::kBeatenLengths2:
    case CardItem::kBeatenLengths3:
      return 7;
    case CardItem::kRemark:
      return 30;
    case CardItem::kCommentWords:
      return 16;
  }
  return 0;
}

}  // namespace

bool IsPerLine(CardItem item) {
  return static_cast<int>(item) >= static_cast<int>(CardItem::kCommentNumber);
}

int ItemWidth(CardItem item, int line) {
  if (item == CardItem::kCommentNumber && line == 1) return 5;
  return BaseWidth(item);
}

int LayoutNpp(int npp) {
  return npp < 1 ? 1 : (npp > kMostLinesPerHorse ? kMostLinesPerHorse : npp);
}

const std::array<int, kRecordsPerHorse>& RecordLengths(int npp) {
  return kRecordLengths[LayoutNpp(npp) - 1];
}

int HorseBlockLength(int npp) { return 47 + 142 * LayoutNpp(npp); }

CardPlace PlaceOf(CardItem wanted, int wanted_line, int npp) {
  npp = LayoutNpp(npp);
  int offset = 0;  // bytes of the block before the entry
  for (int i = 0; i < kCardItemCount; ++i) {
    auto item = static_cast<CardItem>(i);
    int lines = IsPerLine(item) ? npp : 1;
    for (int line = 1; line <= lines; ++line) {
      int width = ItemWidth(item, line);
      if (item == wanted && line == wanted_line) {
        const auto& lengths = RecordLengths(npp);
        int record = 1;
        while (record < kRecordsPerHorse && offset >= lengths[record - 1]) {
          offset -= lengths[record - 1];
          ++record;
        }
        return CardPlace{record, offset + 1, width};
      }
      offset += width;
    }
  }
  return CardPlace{0, 0, 0};
}

}  // namespace readcdf
