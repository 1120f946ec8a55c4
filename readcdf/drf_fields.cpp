// The vendor's fields of the DRF records (see drf_fields.h).
#include "readcdf/drf_fields.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "readcdf/drf_format.h"

namespace readcdf {

namespace {

using Member = std::string VendorRecord::*;

// The vendor's fields every reader keeps, by field number.
constexpr std::pair<int, Member> kVendorFields[] = {
    {drf::kTrack, &VendorRecord::track},
    {drf::kRaceDate, &VendorRecord::date},
    {drf::kRaceNumber, &VendorRecord::race_number},
    {drf::kPostPosition, &VendorRecord::post},
    {drf::kDistance, &VendorRecord::distance},
    {drf::kSurface, &VendorRecord::surface},
    {drf::kRaceType, &VendorRecord::race_type},
    {drf::kClassification, &VendorRecord::classification},
    {drf::kPurse, &VendorRecord::purse},
    {drf::kBreed, &VendorRecord::breed},
    {drf::kProgramNumber, &VendorRecord::program},
    {drf::kMorningLine, &VendorRecord::morning_line},
    {drf::kHorseName, &VendorRecord::name},
    {drf::kRunStyle, &VendorRecord::run_style},
    {drf::kQuirinPoints, &VendorRecord::quirin},
    {drf::kPrimePower, &VendorRecord::prime_power},
};

#if defined(__SSE2__)
// The number of bits set in each byte value (a table: the processors this is built for need not
// count bits in one instruction).
constexpr auto kBitsSet = [] {
  std::array<unsigned char, 256> table{};
  for (int value = 0; value < 256; ++value) {
    table[value] = static_cast<unsigned char>((value & 1) + table[value >> 1]);
  }
  return table;
}();
#endif

// Counts the commas outside quotes in [p, stop), starting with `quoted`, until `wanted` of them;
// `after` is left after the last comma counted when there are that many, else at `stop`. The
// quote state goes on in `quoted`.
int CommasOutsideQuotes(const char* p, const char* stop, int wanted, bool& quoted,
                        const char*& after) {
  int seen = 0;
  bool inside = quoted;
#if defined(__SSE2__)
  const __m128i commas16 = _mm_set1_epi8(',');
  const __m128i quotes16 = _mm_set1_epi8('"');
  for (; stop - p >= 16; p += 16) {
    const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    unsigned comma_bits =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(sixteen, commas16)));
    unsigned inside_bits =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(sixteen, quotes16)));
    // Bit k: inside quotes at byte k, the quotes up to and including it counted.
    inside_bits ^= inside_bits << 1;
    inside_bits ^= inside_bits << 2;
    inside_bits ^= inside_bits << 4;
    inside_bits ^= inside_bits << 8;
    const bool flips = (inside_bits & 0x8000u) != 0;
    if (inside) inside_bits = ~inside_bits;
    comma_bits &= ~inside_bits & 0xFFFFu;
    const int found = kBitsSet[comma_bits & 0xFFu] + kBitsSet[comma_bits >> 8];
    if (seen + found >= wanted) {
      for (int k = seen + 1; k < wanted; ++k) comma_bits &= comma_bits - 1;
      after = p + __builtin_ctz(comma_bits) + 1;
      quoted = false;  // the comma stands outside quotes
      return wanted;
    }
    seen += found;
    inside = inside != flips;
  }
#endif
  for (; p < stop; ++p) {
    if (*p == '"') {
      inside = !inside;
    } else if (*p == ',' && !inside && ++seen == wanted) {
      after = p + 1;
      quoted = false;
      return wanted;
    }
  }
  after = stop;
  quoted = inside;
  return seen;
}

}  // namespace

// The field kept of each field number up to the last one kept: a member of the record, or a place
// in its `more`; and the first field kept after each field (0 for none).
struct DrfFieldReader::KeptFields {
  int last = 0;
  std::vector<Member> member;
  std::vector<int> more;  // -1 where the field is not one of `more`
  std::vector<int> next;
  size_t more_count = 0;

  explicit KeptFields(const std::vector<int>& more_fields) : more_count(more_fields.size()) {
    for (const auto& [field, kept] : kVendorFields) last = std::max(last, field);
    for (int field : more_fields) last = std::max(last, field);
    member.assign(static_cast<size_t>(last) + 1, nullptr);
    more.assign(static_cast<size_t>(last) + 1, -1);
    for (const auto& [field, kept] : kVendorFields) member[static_cast<size_t>(field)] = kept;
    for (size_t k = 0; k < more_fields.size(); ++k) {
      more[static_cast<size_t>(more_fields[k])] = static_cast<int>(k);
    }
    next.assign(static_cast<size_t>(last) + 2, 0);
    for (int field = last - 1; field >= 0; --field) {
      const size_t after = static_cast<size_t>(field) + 1;
      next[static_cast<size_t>(field)] =
          member[after] != nullptr || more[after] >= 0 ? field + 1 : next[after];
    }
  }
};

DrfFieldReader::DrfFieldReader() {
  static const std::shared_ptr<const KeptFields> vendor_fields =
      std::make_shared<const KeptFields>(std::vector<int>());
  kept_fields_ = vendor_fields;
}

DrfFieldReader::DrfFieldReader(const std::vector<int>& more_fields)
    : kept_fields_(std::make_shared<const KeptFields>(more_fields)) {
  current_.more.resize(kept_fields_->more_count);
}

std::string* DrfFieldReader::Kept(int field) {
  if (field > kept_fields_->last) return nullptr;
  const size_t at = static_cast<size_t>(field);
  if (kept_fields_->member[at] != nullptr) return &(current_.*kept_fields_->member[at]);
  const int more = kept_fields_->more[at];
  return more < 0 ? nullptr : &current_.more[static_cast<size_t>(more)];
}

void DrfFieldReader::EndField() {
  ++field_;
  kept_ = Kept(field_);
}

void DrfFieldReader::EndRecord(uint64_t end) {
  current_.field_count = field_;
  current_.end = end;
  if (sink_) {
    ++sent_;
    sink_(std::move(current_));
  } else {
    records_.push_back(std::move(current_));
  }
  current_ = VendorRecord();
  current_.more.resize(kept_fields_->more_count);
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
  const char* line_end = nullptr;  // the next line feed from p on, once looked for; end for none
  while (p < end) {
    if (!in_record_) {
      in_record_ = true;
      quoted_ = false;
      pending_cr_ = false;
      current_.line = (sink_ ? sent_ : static_cast<int>(records_.size())) + 1;
      current_.start = offset_;
      field_ = 1;
      kept_ = Kept(field_);
    }
    // A field not kept: only the commas outside quotes count, up to the next field kept or the
    // line end.
    if (kept_ == nullptr) {
      if (line_end == nullptr || line_end < p) {
        line_end = static_cast<const char*>(std::memchr(p, '\n', end - p));
        if (line_end == nullptr) line_end = end;
      }
      const char* stop = line_end;
      const int next =
          kept_fields_->next[static_cast<size_t>(std::min(field_, kept_fields_->last + 1))];
      const int wanted = next > 0 ? next - field_ : std::numeric_limits<int>::max();
      const char* after = p;
      const int passed = CommasOutsideQuotes(p, stop, wanted, quoted_, after);
      offset_ += static_cast<uint64_t>(after - p);
      field_ += passed;
      p = after;
      pending_cr_ = false;
      if (passed == wanted) {
        kept_ = Kept(field_);
        continue;
      }
      if (line_end == end) break;  // the block ends inside the field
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
