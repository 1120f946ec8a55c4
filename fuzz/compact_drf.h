// Fuzz inputs of many DRF records in few bytes: a record is some 5,500 bytes, and a fuzzer given
// room for a few of them seldom makes one of its own. In a compact file, lines end at line feeds;
// a line that begins with the byte 0x1F is the record before it (as expanded) with some of its
// fields replaced, and any other line is a record as it stands. After the 0x1F come the
// replacements, each "N=TEXT" and each after the first after another 0x1F: field N (from 1; the
// record's fields split at every comma, quotes or not) becomes TEXT, commas and quotes and all. A
// replacement of no field the record has, or not of that form, is passed over; a carriage return
// ending the record before stays at its end. The expansion stops before the line that would make
// it larger than `most_bytes`. tools/compact_fuzz_seeds.py writes cards this way.
#ifndef FUZZ_COMPACT_DRF_H_
#define FUZZ_COMPACT_DRF_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

inline constexpr char kCopyOfRecordBefore = 0x1F;

// The record `before` (a line, without its line feed) with the replacements of `edits`.
inline std::string EditedRecord(std::string_view before, std::string_view edits) {
  const bool cr = !before.empty() && before.back() == '\r';
  if (cr) before.remove_suffix(1);
  std::vector<std::string> fields(1);
  for (char c : before) {
    if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back().push_back(c);
    }
  }
  while (!edits.empty()) {
    const size_t end = edits.find(kCopyOfRecordBefore);
    const std::string_view edit = edits.substr(0, end);
    edits = end == std::string_view::npos ? std::string_view() : edits.substr(end + 1);
    size_t n = 0, at = 0;
    while (at < edit.size() && at < 5 && edit[at] >= '0' && edit[at] <= '9') {
      n = n * 10 + static_cast<size_t>(edit[at++] - '0');
    }
    if (at == 0 || at >= edit.size() || edit[at] != '=' || n == 0 || n > fields.size()) continue;
    fields[n - 1] = std::string(edit.substr(at + 1));
  }
  std::string record;
  for (size_t k = 0; k < fields.size(); ++k) {
    if (k > 0) record.push_back(',');
    record += fields[k];
  }
  if (cr) record.push_back('\r');
  return record;
}

// The DRF file a compact file stands for, of at most `most_bytes` bytes.
inline std::string ExpandedDrf(std::string_view compact, size_t most_bytes) {
  std::string file;
  size_t before = 0, before_size = 0;  // the record before: where it stands in `file`, its size
  while (!compact.empty()) {
    const size_t end = compact.find('\n');
    const std::string_view line = compact.substr(0, end);
    const bool line_feed = end != std::string_view::npos;
    compact = line_feed ? compact.substr(end + 1) : std::string_view();
    std::string record =
        !line.empty() && line[0] == kCopyOfRecordBefore
            ? EditedRecord(std::string_view(file).substr(before, before_size), line.substr(1))
            : std::string(line);
    if (file.size() + record.size() + (line_feed ? 1 : 0) > most_bytes) break;
    before = file.size();
    before_size = record.size();
    file += record;
    if (line_feed) file.push_back('\n');
  }
  return file;
}

}  // namespace fuzz

#endif  // FUZZ_COMPACT_DRF_H_
