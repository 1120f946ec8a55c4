// The vendor's fields of the DRF records (see drf_fields.h).
#include "readcdf/drf_fields.h"

#include <algorithm>
#include <cstring>

#include "readcdf/drf_format.h"

namespace readcdf {

namespace {

using Member = std::string VendorRecord::*;

// The field kept of each field number, up to the last one kept.
struct KeptFields {
  static constexpr int kLast = drf::kPrimePower;
  Member member[kLast + 1] = {};
  constexpr KeptFields() {
    member[drf::kTrack] = &VendorRecord::track;
    member[drf::kRaceDate] = &VendorRecord::date;
    member[drf::kRaceNumber] = &VendorRecord::race_number;
    member[drf::kPostPosition] = &VendorRecord::post;
    member[drf::kDistance] = &VendorRecord::distance;
    member[drf::kSurface] = &VendorRecord::surface;
    member[drf::kRaceType] = &VendorRecord::race_type;
    member[drf::kClassification] = &VendorRecord::classification;
    member[drf::kPurse] = &VendorRecord::purse;
    member[drf::kProgramNumber] = &VendorRecord::program;
    member[drf::kMorningLine] = &VendorRecord::morning_line;
    member[drf::kHorseName] = &VendorRecord::name;
    member[drf::kRunStyle] = &VendorRecord::run_style;
    member[drf::kQuirinPoints] = &VendorRecord::quirin;
    member[drf::kPrimePower] = &VendorRecord::prime_power;
  }
};
constexpr KeptFields kKept;

}  // namespace

std::string* DrfFieldReader::Kept(int field) {
  if (field > KeptFields::kLast || kKept.member[field] == nullptr) return nullptr;
  return &(current_.*kKept.member[field]);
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

namespace {

// The bytes that end a run of plain bytes: the line feed, the carriage return, the double quote
// and the comma.
struct SpecialBytes {
  bool special[256] = {};
  constexpr SpecialBytes() {
    special[static_cast<unsigned char>('\n')] = true;
    special[static_cast<unsigned char>('\r')] = true;
    special[static_cast<unsigned char>('"')] = true;
    special[static_cast<unsigned char>(',')] = true;
  }
};
constexpr SpecialBytes kSpecial;

}  // namespace

void DrfFieldReader::Feed(std::string_view bytes) {
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  while (p < end) {
    if (!in_record_) {
      in_record_ = true;
      quoted_ = false;
      pending_cr_ = false;
      current_.line = static_cast<int>(records_.size()) + 1;
      current_.start = offset_;
      field_ = 1;
      kept_ = Kept(field_);
    }
    // Past the last field kept only the commas outside quotes and the line end count.
    if (field_ > KeptFields::kLast) {
      const char* line_end = static_cast<const char*>(std::memchr(p, '\n', end - p));
      const char* stop = line_end != nullptr ? line_end : end;
      offset_ += static_cast<uint64_t>(stop - p);
      while (p < stop) {
        const char* quote = static_cast<const char*>(std::memchr(p, '"', stop - p));
        const char* until = quote != nullptr ? quote : stop;
        if (!quoted_) field_ += static_cast<int>(std::count(p, until, ','));
        if (quote == nullptr) break;
        quoted_ = !quoted_;
        p = quote + 1;
      }
      p = stop;
      pending_cr_ = false;
      if (line_end == nullptr) break;
      ++p;
      EndRecord(offset_++);
      continue;
    }
    // A run of plain bytes goes to the field kept, if any, in one piece.
    const char* run = p;
    while (p < end && !kSpecial.special[static_cast<unsigned char>(*p)]) ++p;
    if (p > run) {
      if (pending_cr_) {
        Keep('\r');
        pending_cr_ = false;
      }
      if (kept_ != nullptr && kept_->size() < kKeptFieldBytes) {
        kept_->append(run, std::min<size_t>(p - run, kKeptFieldBytes - kept_->size()));
      }
      offset_ += static_cast<uint64_t>(p - run);
      if (p == end) break;
    }
    const char c = *p++;
    const uint64_t at = offset_++;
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
    } else if (!quoted_) {
      EndField();  // a comma outside quotes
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
