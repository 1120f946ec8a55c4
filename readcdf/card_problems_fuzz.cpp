// Fuzz target fuzz_card_problems: the damage named over cards of many records. The input is a
// compact DRF file (fuzz/compact_drf.h) of up to 1 MiB expanded, its first byte choosing NPP 1
// to 4. The file is scanned as READCDF scans it, its records read by the vendor-field reader, the
// scan matched to the records and the card's problems found. Whatever the bytes, these must hold:
//   - a file that is not a card fails naming it; otherwise the problems are in line order, each
//     naming a line of the file (or 0, the whole file) and saying something;
//   - no horse is lost unnamed: every record of more than one field that no whole horse was read
//     from, and every one of another field count than 1435, is named at its line as a lost horse
//     or by its field count;
//   - a horse given twice is named where it is given again, after the first giving it names;
//     another card is named with its records, at least one, and its races in order;
//   - the program's messages show at most kMostProblemLines problems, then one line for the rest.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/compact_drf.h"
#include "readcdf/byte_stream.h"
#include "readcdf/card_problems.h"
#include "readcdf/drf_fields.h"
#include "readcdf/drf_format.h"
#include "readcdf/drf_scanner.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

constexpr size_t kMostFileBytes = 1 << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int npp = data[0] % 4 + 1;
  const std::string file = fuzz::ExpandedDrf(
      std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), kMostFileBytes);

  readcdf::StringSource drf_bytes(file);
  readcdf::DrfFieldReader fields;
  readcdf::WatchedSource drf(drf_bytes, [&fields](std::string_view block) { fields.Feed(block); });
  readcdf::StringOutput stream;
  std::vector<readcdf::HorseStart> stops;
  readcdf::ScanDrf(drf, stream, npp, [&](int) {
    stops.push_back({drf.position(), stream.bytes().size()});
  });
  fields.Finish();
  const std::vector<readcdf::VendorRecord> records = fields.TakeRecords();
  const std::vector<readcdf::HorseStart> starts =
      readcdf::StartsFromStops(stops, drf.position(), records);
  const readcdf::ScanOfRecords scan =
      readcdf::MatchScanToRecords(starts, stream.bytes().size(), npp, records);
  Check(scan.reading.size() == records.size());

  const platform::Result<std::vector<readcdf::CardProblem>> found =
      readcdf::FindCardProblems("CARD.DRF", records, scan);
  if (!found.ok()) {
    Check(found.failure().kind == platform::Failure::Kind::kNotACard);
    Check(found.failure().file == "CARD.DRF" && !found.failure().what.empty());
    return 0;
  }
  const std::vector<readcdf::CardProblem>& problems = *found;
  using Kind = readcdf::CardProblemKind;
  const auto named = [&problems](int line, Kind a, Kind b) {
    return std::any_of(problems.begin(), problems.end(), [&](const readcdf::CardProblem& p) {
      return p.line == line && (p.kind == a || p.kind == b);
    });
  };
  for (size_t k = 0; k < problems.size(); ++k) {
    const readcdf::CardProblem& p = problems[k];
    Check(p.line >= 0 && p.line <= static_cast<int>(records.size()) && !p.message.empty());
    Check(k == 0 || problems[k - 1].line <= p.line);
    if (p.kind == Kind::kRepeatedHorse) {
      Check(p.other_line >= 1 && p.other_line < p.line);
      Check(scan.reading[static_cast<size_t>(p.other_line - 1)] == readcdf::RecordReading::kRead);
    }
    if (p.kind == Kind::kSecondCard) {
      Check(p.records >= 1 && p.line + p.records - 1 <= static_cast<int>(records.size()));
      Check(std::is_sorted(p.races.begin(), p.races.end()));
    }
  }
  for (size_t r = 0; r < records.size(); ++r) {
    const readcdf::VendorRecord& record = records[r];
    if (record.field_count <= 1) continue;
    if (scan.reading[r] != readcdf::RecordReading::kRead ||
        record.field_count != readcdf::drf::kFieldCount) {
      Check(named(record.line, Kind::kLostHorse, Kind::kFieldCount));
    }
  }
  const std::vector<std::string> lines = readcdf::ProblemLines("CARD.DRF", problems);
  Check(lines.size() == std::min(problems.size(), readcdf::kMostProblemLines + 1));
  return 0;
}
