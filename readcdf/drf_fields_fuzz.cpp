// Fuzz target fuzz_drf_fields: the input is a DRF file, its first byte choosing the size of the
// blocks it is fed in (1 to 64 bytes). Whatever the bytes: the records are the same for blocks of
// the chosen size and for the whole file; there is one record per line feed, plus one for bytes
// after the last; records follow each other without a gap (each starts right after the line feed
// of the one before, the first at 0) and are numbered 1, 2, ...; every record has at least one
// field and at most one more than its commas, and no kept field is longer than its bound.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "readcdf/drf_fields.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

std::vector<readcdf::VendorRecord> Read(std::string_view bytes, size_t block) {
  readcdf::DrfFieldReader reader;
  for (size_t at = 0; at < bytes.size(); at += block) reader.Feed(bytes.substr(at, block));
  reader.Finish();
  return reader.records();
}

bool Same(const readcdf::VendorRecord& a, const readcdf::VendorRecord& b) {
  return a.line == b.line && a.start == b.start && a.end == b.end &&
         a.field_count == b.field_count && a.track == b.track && a.date == b.date &&
         a.race_number == b.race_number && a.post == b.post && a.distance == b.distance &&
         a.surface == b.surface && a.race_type == b.race_type &&
         a.classification == b.classification && a.purse == b.purse && a.breed == b.breed &&
         a.program == b.program && a.morning_line == b.morning_line && a.name == b.name &&
         a.run_style == b.run_style && a.quirin == b.quirin && a.prime_power == b.prime_power;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t block = data[0] % 64 + 1;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::vector<readcdf::VendorRecord> whole = Read(bytes, bytes.size() + 1);
  const std::vector<readcdf::VendorRecord> split = Read(bytes, block);
  Check(split.size() == whole.size());
  for (size_t i = 0; i < whole.size(); ++i) Check(Same(split[i], whole[i]));
  const size_t line_feeds = static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
  const bool tail = !bytes.empty() && bytes.back() != '\n';
  Check(whole.size() == line_feeds + (tail ? 1 : 0));
  uint64_t next = 0;
  for (size_t i = 0; i < whole.size(); ++i) {
    const readcdf::VendorRecord& r = whole[i];
    Check(r.line == static_cast<int>(i) + 1);
    Check(r.start == next && r.end >= r.start && r.end <= bytes.size());
    const std::string_view text = bytes.substr(r.start, r.end - r.start);
    const auto commas = static_cast<int>(std::count(text.begin(), text.end(), ','));
    Check(r.field_count >= 1 && r.field_count <= commas + 1);
    for (const std::string* field : {&r.name, &r.program, &r.classification, &r.prime_power}) {
      Check(field->size() <= readcdf::DrfFieldReader::kKeptFieldBytes);
    }
    next = r.end + 1;
  }
  return 0;
}
