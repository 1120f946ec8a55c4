// The horse record and its card reading (see horse_record.h).
#include "trans/horse_record.h"

#include <cstdlib>

#include "console/field_reader.h"
#include "console/fields.h"
#include "trans/pace_figures.h"

namespace trans {
namespace {

using readcdf::CardItem;

// Which columns of a card item the horse record takes.
enum class Take { kAll, kFirst, kLast, kMiddle, kNone };

// The width counts only for kFirst, kLast and kMiddle; kAll keeps the width of the card layout,
// and kNone leaves the item out.
struct Taken {
  Take take;
  int width;
};

// For texts, the width taken must equal the blank width in HorseRecord or PastLine, such as 8 for
// the purse and 12 for the comment words, since the class text and the screen columns build on it.
// The switch has no default, so a compiler can warn when a new CardItem has no case.
Taken TakenFrom(CardItem item) {
  switch (item) {
    case CardItem::kRaceNumber:
    case CardItem::kPostPosition:
    case CardItem::kHorseName:
    case CardItem::kTrackCode:
    case CardItem::kTrackCondition:
    case CardItem::kSurface:
    case CardItem::kRemark:
    case CardItem::kBrisRating:
      return {Take::kAll, 0};
    case CardItem::kRaceDistance:
    case CardItem::kCommentNumber:
    case CardItem::kDistance:
    case CardItem::kBeatenLengths1:
    case CardItem::kBeatenLengths2:
    case CardItem::kBeatenLengths3:
      return {Take::kLast, 5};
    case CardItem::kSurfaceCode:
      return {Take::kMiddle, 1};
    case CardItem::kRaceTypeCode:
      return {Take::kFirst, 2};
    case CardItem::kAgeSexCode:
      return {Take::kFirst, 3};
    case CardItem::kPurse:
      return {Take::kLast, 8};
    case CardItem::kClaimingPrice:
      return {Take::kLast, 7};
    case CardItem::kCommentWords:
      return {Take::kLast, 12};
    case CardItem::kCommentCode:
      return {Take::kLast, 2};
    case CardItem::kTime2f:
    case CardItem::kTime4f:
    case CardItem::kTime6f:
    case CardItem::kTime8f:
    case CardItem::kTime10f:
      return {Take::kLast, 6};
    case CardItem::kFinalTime:
      return {Take::kLast, 7};
    case CardItem::kBlank:
      return {Take::kNone, 0};
  }
  return {Take::kNone, 0};
}

// These decimals apply only to a field without a decimal point. A fractional time of 1102
// therefore stays 1102, a final time of 7020 becomes 70.20 and beaten lengths of 150 become 1.50;
// a written point wins, so 22.40 reads as 22.4 in any of them.
constexpr int kTimeDecimals = 0;
constexpr int kFinalTimeDecimals = 2;
constexpr int kLengthsDecimals = 2;

}  // namespace

float RaceLengthOf(int16_t race_distance) {
  // The sign only marks an "about" distance, so -1760 yards gives 1760 / 220 = 8 furlongs.
  return static_cast<float>(std::abs(static_cast<double>(race_distance)) / kYardsPerFurlong);
}

std::string RaceClassText(const HorseRecord& horse) {
  std::string text = horse.surface_code + " " + horse.race_type_code;
  // The code is two characters wide, so the blank is part of the comparison. Both forms add up to
  // 16 characters, 1+1+2+7+2+3 here and 1+1+2+8+1+3 below.
  if (horse.race_type_code == "C ") {
    text += horse.claiming_price + "  " + horse.age_sex_code;
  } else {
    text += horse.purse + " " + horse.age_sex_code;
  }
  return console::FormatText(text, 16);
}

// Works out every field's place once, so that Read only has to walk the list of its record. The
// layout depends on NPP, and a reader therefore suits only cards of that NPP.
CardReader::CardReader(int npp) : npp_(readcdf::LayoutNpp(npp)) {
  // Walking the items in block order gives every record's fields in column order.
  for (int i = 0; i < readcdf::kCardItemCount; ++i) {
    auto item = static_cast<CardItem>(i);
    Taken taken = TakenFrom(item);
    if (taken.take == Take::kNone) continue;
    int lines = readcdf::IsPerLine(item) ? npp_ : 1;
    for (int line = 1; line <= lines; ++line) {
      readcdf::CardPlace place = readcdf::PlaceOf(item, line, npp_);
      Field field{item, line, place.first_column, place.width};
      switch (taken.take) {
        case Take::kFirst:
          field.width = taken.width;
          break;
        case Take::kLast:
          // Skips the leading columns: a distance 7 wide of which 5 are taken starts 2 columns
          // later, so "xx 1320" gives " 1320".
          field.first_column += place.width - taken.width;
          field.width = taken.width;
          break;
        case Take::kMiddle:
          // For the surface code, (3 - 1) / 2 = 1 column is skipped on the left, which picks the D
          // out of "xDx".
          field.first_column += (place.width - taken.width) / 2;
          field.width = taken.width;
          break;
        case Take::kAll:
        case Take::kNone:
          break;
      }
      // The record comes from the place, not from the item, because the same item can fall in
      // different records for different lines.
      fields_[place.record - 1].push_back(field);
    }
  }
}

// The record number must be 1 to 4; it is not checked. Nothing is cleared here, so a HorseRecord
// used again must be reset first, or fields after a faulty one would keep the previous horse's
// values.
void CardReader::Read(int record_number, std::string_view record, HorseRecord& horse) const {
  // A new reader for each call confines the effect of a faulty field to its own record; the next
  // record is read normally.
  console::FieldReader in(record);
  for (const Field& f : fields_[record_number - 1]) {
    int col = f.first_column, width = f.width;
    PastLine& line = horse.lines[f.line - 1];
    switch (f.item) {
      case CardItem::kRaceNumber:
        in.Int(col, width, horse.race_number);
        break;
      case CardItem::kPostPosition:
        in.Int(col, width, horse.post_position);
        break;
      case CardItem::kRaceDistance:
        in.Int(col, width, horse.race_distance);
        break;
      case CardItem::kSurfaceCode:
        in.Text(col, width, horse.surface_code);
        break;
      case CardItem::kRaceTypeCode:
        in.Text(col, width, horse.race_type_code);
        break;
      case CardItem::kAgeSexCode:
        in.Text(col, width, horse.age_sex_code);
        break;
      case CardItem::kPurse:
        in.Text(col, width, horse.purse);
        break;
      case CardItem::kClaimingPrice:
        in.Text(col, width, horse.claiming_price);
        break;
      // The constructor enters no field for this item; the case only keeps the switch complete.
      case CardItem::kBlank:
        break;
      case CardItem::kHorseName:
        in.Text(col, width, horse.horse_name);
        break;
      case CardItem::kCommentNumber:
        in.Int(col, width, line.comment_number);
        break;
      case CardItem::kTrackCode:
        in.Text(col, width, line.track_code);
        break;
      case CardItem::kTrackCondition:
        in.Text(col, width, line.track_condition);
        break;
      case CardItem::kDistance:
        in.Int(col, width, line.distance);
        break;
      case CardItem::kSurface:
        in.Text(col, width, line.surface);
        break;
      case CardItem::kRemark:
        in.Text(col, width, line.remark);
        break;
      case CardItem::kCommentWords:
        in.Text(col, width, line.comment_words);
        break;
      case CardItem::kCommentCode:
        in.Text(col, width, line.comment_code);
        break;
      case CardItem::kBeatenLengths1:
        in.Real(col, width, kLengthsDecimals, line.l1);
        break;
      case CardItem::kBeatenLengths2:
        in.Real(col, width, kLengthsDecimals, line.l2);
        break;
      case CardItem::kBeatenLengths3:
        in.Real(col, width, kLengthsDecimals, line.l3);
        break;
      case CardItem::kBrisRating:
        in.Int(col, width, line.bris);
        break;
      case CardItem::kTime2f:
      case CardItem::kTime4f:
      case CardItem::kTime6f:
      case CardItem::kTime8f:
      case CardItem::kTime10f:
        in.Real(
            col, width, kTimeDecimals,
            line.fractional_times[static_cast<int>(f.item) - static_cast<int>(CardItem::kTime2f)]);
        break;
      case CardItem::kFinalTime:
        in.Real(col, width, kFinalTimeDecimals, line.final_time);
        break;
    }
  }
}

// Looks at the race number without filling a horse. A blank field gives 0 and not nullopt, so 0
// does not prove that a number was written on the card.
std::optional<int16_t> CardReader::RaceNumber(std::string_view first_record) const {
  readcdf::CardPlace place = readcdf::PlaceOf(CardItem::kRaceNumber, 1, npp_);
  return console::ParseInt(console::Columns(first_record, place.first_column, place.width));
}

}  // namespace trans
