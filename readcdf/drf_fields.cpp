// The vendor's fields of the DRF records (see drf_fields.h).
#include "readcdf/drf_fields.h"

#include "readcdf/drf_format.h"

namespace readcdf {

std::string* DrfFieldReader::Kept(int field) {
  VendorRecord& r = current_;
  switch (field) {
    case drf::kTrack:
      return &r.track;
    case drf::kRaceDate:
      return &r.date;
    case drf::kRaceNumber:
      return &r.race_number;
    case drf::kPostPosition:
      return &r.post;
    case drf::kDistance:
      return &r.distance;
    case drf::kSurface:
      return &r.surface;
    case drf::kRaceType:
      return &r.race_type;
    case drf::kClassification:
      return &r.classification;
    case drf::kPurse:
      return &r.purse;
    case drf::kProgramNumber:
      return &r.program;
    case drf::kMorningLine:
      return &r.morning_line;
    case drf::kHorseName:
      return &r.name;
    case drf::kRunStyle:
      return &r.run_style;
    case drf::kQuirinPoints:
      return &r.quirin;
    case drf::kPrimePower:
      return &r.prime_power;
    default:
      return nullptr;
  }
}

void DrfFieldReader::EndField() {
  ++field_;
  kept_ = Kept(field_);
}

void DrfFieldReader::EndRecord(uint64_t end) {
  current_.field_count = field_;
  current_.end = end;
  records_.push_back(std::move(current_));
  current_ = VendorRecord();
  in_record_ = false;
}

void DrfFieldReader::Keep(char c) {
  if (kept_ != nullptr && kept_->size() < kKeptFieldBytes) kept_->push_back(c);
}

void DrfFieldReader::Feed(std::string_view bytes) {
  for (char c : bytes) {
    const uint64_t at = offset_++;
    if (!in_record_) {
      in_record_ = true;
      quoted_ = false;
      pending_cr_ = false;
      current_.line = static_cast<int>(records_.size()) + 1;
      current_.start = at;
      field_ = 1;
      kept_ = Kept(field_);
    }
    if (c == '\n') {
      pending_cr_ = false;  // a carriage return before the line end is not part of the field
      EndRecord(at);
      continue;
    }
    if (pending_cr_) Keep('\r');
    pending_cr_ = c == '\r';
    if (pending_cr_) continue;
    if (c == '"') {
      quoted_ = !quoted_;
    } else if (c == ',' && !quoted_) {
      EndField();
    } else {
      Keep(c);
    }
  }
}

void DrfFieldReader::Finish() {
  if (pending_cr_) Keep('\r');
  pending_cr_ = false;
  if (in_record_) EndRecord(offset_);
}

}  // namespace readcdf
