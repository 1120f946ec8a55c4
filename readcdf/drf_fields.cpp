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

// The field kept of each field number, up to the last one kept.
struct KeptFields {
  static constexpr int kLast = drf::kPrimePower;
  Member member[kLast + 1] = {};
  int next[kLast + 2] = {};  // the first field kept after each field; 0 for none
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
    member[drf::kBreed] = &VendorRecord::breed;
    member[drf::kProgramNumber] = &VendorRecord::program;
    member[drf::kMorningLine] = &VendorRecord::morning_line;
    member[drf::kHorseName] = &VendorRecord::name;
    member[drf::kRunStyle] = &VendorRecord::run_style;
    member[drf::kQuirinPoints] = &VendorRecord::quirin;
    member[drf::kPrimePower] = &VendorRecord::prime_power;
    for (int field = kLast; field >= 0; --field) {
      next[field] = member[field + 1 <= kLast ? field + 1 : 0] != nullptr && field + 1 <= kLast
                        ? field + 1
                        : (field + 1 <= kLast ? next[field + 1] : 0);
    }
  }
};
constexpr KeptFields kKept;

// The number of bits set in each byte value (a table: the processors this is built for need not
// count bits in one instruction).
constexpr auto kBitsSet = [] {
  std::array<unsigned char, 256> table{};
  for (int value = 0; value < 256; ++value) {
    table[value] = static_cast<unsigned char>((value & 1) + table[value >> 1]);
  }
  return table;
}();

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
  const char* line_end = nullptr;  // the next line feed from p on, once looked for; end for none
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
    // A field not kept: only the commas outside quotes count, up to the next field kept or the
    // line end.
    if (kept_ == nullptr) {
      if (line_end == nullptr || line_end < p) {
        line_end = static_cast<const char*>(std::memchr(p, '\n', end - p));
        if (line_end == nullptr) line_end = end;
      }
      const char* stop = line_end;
      const int next = kKept.next[std::min(field_, KeptFields::kLast + 1)];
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
