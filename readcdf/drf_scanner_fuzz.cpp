// Fuzz target fuzz_drf_scanner: the input is a DRF file, its first byte choosing NPP 1 to 4 (low
// two bits) and a point where the file is also cut off (high six bits). The scanner turns it into
// the card stream and the card writer cuts that into card records, both in memory. Whatever the
// bytes, these must hold:
//   - every horse whose steps all ran has written exactly 47 + 142 x NPP bytes; the one the end of
//     the file cut off has written no more than that;
//   - the file cut off anywhere gives a prefix of the whole file's stream;
//   - every card record is 176 characters: its share of the stream, then blanks;
//   - the stream gives four records per complete horse block, then one record for each record
//     length of the cut-off block that the rest of the stream covers, so at most three more;
//   - the horse starts worked out from where the scan stood at each progress call are those of a
//     scan from a horse start that is told each start, every complete horse is matched, and the
//     card's problems name lines of the file;
//   - the card read as it comes (card_reading.h), the fields of each block once the scan has taken
//     it, gives the same problems and the same records of the horses.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/line_device.h"
#include "readcdf/byte_stream.h"
#include "readcdf/card_format.h"
#include "readcdf/card_problems.h"
#include "readcdf/card_reading.h"
#include "readcdf/card_writer.h"
#include "readcdf/drf_fields.h"
#include "readcdf/drf_scanner.h"
#include "readcdf/read_beside.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int npp = data[0] % 4 + 1;
  const std::string file(reinterpret_cast<const char*>(data) + 1, size - 1);
  readcdf::StringSource drf_bytes(file);
  readcdf::DrfFieldReader fields;
  readcdf::WatchedSource drf(drf_bytes, [&fields](std::string_view block) { fields.Feed(block); });
  readcdf::StringOutput stream;
  std::vector<size_t> horse_starts;  // stream size when each horse's steps begin
  std::vector<readcdf::HorseStart> stops;
  readcdf::ScanDrf(drf, stream, npp, [&](int horse) {
    Check(horse == static_cast<int>(horse_starts.size()) + 1);
    horse_starts.push_back(stream.bytes().size());
    stops.push_back({drf.position(), stream.bytes().size()});
  });
  fields.Finish();
  Check(drf.position() == file.size());
  const std::vector<readcdf::VendorRecord> vendor_records = fields.TakeRecords();

  readcdf::StringSource again_bytes(file);
  readcdf::WatchedSource again(again_bytes, [](std::string_view) {});
  readcdf::StringOutput again_stream;
  std::vector<readcdf::HorseStart> told{{0, 0}};
  readcdf::ScanDrfFrom(again, again_stream, npp, [&] {
    told.push_back({again.position(), again_stream.bytes().size()});
    return true;
  });
  const std::vector<readcdf::HorseStart> starts =
      readcdf::StartsFromStops(stops, drf.position(), vendor_records);
  Check(starts.size() == told.size());
  for (size_t k = 0; k < starts.size(); ++k) {
    Check(starts[k].file_position == told[k].file_position);
    Check(starts[k].stream_size == told[k].stream_size);
  }
  const readcdf::ScanOfRecords scan =
      readcdf::MatchScanToRecords(starts, stream.bytes().size(), npp, vendor_records);
  const platform::Result<std::vector<readcdf::CardProblem>> problems =
      readcdf::FindCardProblems("CARD.DRF", vendor_records, scan);
  if (problems.ok()) {
    for (const readcdf::CardProblem& problem : *problems) {
      Check(problem.line >= 0 && problem.line <= static_cast<int>(vendor_records.size()));
      Check(!problem.message.empty());
    }
  } else {
    Check(problems.failure().kind == platform::Failure::Kind::kNotACard);
    Check(problems.failure().file == "CARD.DRF" && !problems.failure().what.empty());
  }
  Check(!horse_starts.empty() && horse_starts.front() == 0);

  {
    readcdf::CardReading reading(npp);
    readcdf::StringSource as_it_comes(file);
    readcdf::ReadBesideScan watched(as_it_comes, reading);
    readcdf::StringOutput as_it_comes_stream;
    readcdf::CountedOutput counted(as_it_comes_stream);
    readcdf::ScanDrf(watched.source(), counted, npp,
                     [&](int) { reading.matcher().Stop(watched.position(), counted.count()); });
    watched.Finish();
    reading.matcher().Finish(watched.position(), counted.count());
    platform::Result<readcdf::CardReading::Outcome> read = reading.Finish("CARD.DRF");
    Check(read.ok() == problems.ok());
    if (read.ok()) {
      Check(read->problems.size() == problems->size());
      for (size_t k = 0; k < problems->size(); ++k) {
        Check(read->problems[k].line == (*problems)[k].line);
        Check(read->problems[k].kind == (*problems)[k].kind);
        Check(read->problems[k].message == (*problems)[k].message);
      }
      Check(read->record_of_horse.size() == scan.record_of_horse.size());
      for (size_t h = 0; h < scan.record_of_horse.size(); ++h) {
        const int r = read->record_of_horse[h];
        const int line = r < 0 ? -1 : read->records[static_cast<size_t>(r)].line;
        Check(line == (scan.record_of_horse[h] < 0 ? -1 : scan.record_of_horse[h] + 1));
      }
    } else {
      Check(read.failure() == problems.failure());
    }
  }

  const size_t block = static_cast<size_t>(readcdf::HorseBlockLength(npp));
  for (size_t h = 0; h + 1 < horse_starts.size(); ++h) {
    Check(horse_starts[h + 1] - horse_starts[h] == block);
  }
  Check(scan.record_of_horse.size() == stream.bytes().size() / block);
  const std::string& bytes = stream.bytes();
  Check(bytes.size() - horse_starts.back() <= block);

  // The file cut off anywhere gives a prefix of the same stream: a step writes nothing it would
  // not write with the rest of the file there.
  const size_t cut = (size - 1) * (data[0] >> 2) / 64;
  readcdf::StringSource cut_drf(std::string(reinterpret_cast<const char*>(data) + 1, cut));
  readcdf::StringOutput cut_stream;
  readcdf::ScanDrf(cut_drf, cut_stream, npp, [](int) {});
  Check(bytes.compare(0, cut_stream.bytes().size(), cut_stream.bytes()) == 0);

  readcdf::StringSource card_stream(bytes);
  console::RecordList card_file;
  readcdf::WriteCardRecords(card_stream, card_file, npp);

  const std::array<int, readcdf::kRecordsPerHorse>& lengths = readcdf::RecordLengths(npp);
  const size_t complete = bytes.size() / block;
  size_t rest = bytes.size() % block;
  size_t expected = complete * readcdf::kRecordsPerHorse;
  // The four lengths add up to a block, so a rest shorter than a block covers at most three.
  for (int length : lengths) {
    if (rest < static_cast<size_t>(length)) break;
    rest -= length;
    ++expected;
  }
  const std::vector<std::string>& records = card_file.records();
  Check(records.size() == expected);

  size_t offset = 0;
  for (size_t r = 0; r < records.size(); ++r) {
    const std::string& record = records[r];
    const size_t length = static_cast<size_t>(lengths[r % readcdf::kRecordsPerHorse]);
    Check(record.size() == static_cast<size_t>(readcdf::kCardRecordWidth));
    Check(std::string_view(record).substr(0, length) ==
          std::string_view(bytes).substr(offset, length));
    Check(record.find_first_not_of(' ', length) == std::string::npos);
    offset += length;
  }
  return 0;
}
