// READCDF's scan of a card in parts at once (see card_scan.h).
#include "cardrun/card_scan.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string_view>

#include "console/buffers.h"
#include "platform/files.h"
#include "platform/result.h"
#include "platform/system_files.h"
#include "readcdf/byte_stream.h"
#include "readcdf/card_format.h"
#include "readcdf/card_reading.h"
#include "readcdf/drf_format.h"
#include "readcdf/drf_scanner.h"
#include "readcdf/read_beside.h"
#include "readcdf/vendor_form.h"

namespace cardrun {
namespace {

// The DRF file's blocks, read as the scanner asks for them.
constexpr size_t kBlockSize = 64 * 1024;

// A file is cut into parts of at least this many bytes.
constexpr uint64_t kLeastPart = 64 * 1024;
constexpr uint64_t kNoEnd = std::numeric_limits<uint64_t>::max();
// The most room made for a part's stream beforehand.
constexpr uint64_t kMostReserved = 16 * 1024 * 1024;

// The DRF file's bytes for the scanner from `offset` on. Knows where the scanner stands in the
// file.
class DrfSource : public readcdf::ByteSource {
 public:
  DrfSource(platform::RawFileReader& file, uint64_t offset)
      : file_(file), block_(console::UninitializedBytes(kBlockSize)), block_offset_(offset) {}

  uint64_t position() const { return block_offset_ + static_cast<uint64_t>(next_ - block_.get()); }

 private:
  bool Refill() override {
    block_offset_ += block_size_;
    block_size_ = file_.Read(block_.get(), kBlockSize);
    next_ = block_.get();
    end_ = block_.get() + block_size_;
    return block_size_ > 0;
  }

  platform::RawFileReader& file_;
  std::unique_ptr<char[]> block_;
  uint64_t block_offset_;  // of the block in the file
  size_t block_size_ = 0;
};

// Room in `stream` for as many horses as `bytes` of the file can begin (a record holds at least
// its fields' separators), so that the stream is not moved as it grows; a hint, up to a bound.
void ReserveStream(readcdf::StringOutput& stream, uint64_t bytes, int npp) {
  const uint64_t most_horses = bytes / readcdf::drf::kFieldCount + 1;
  stream.Reserve(static_cast<size_t>(std::min<uint64_t>(
      most_horses * static_cast<uint64_t>(readcdf::HorseBlockLength(npp)), kMostReserved)));
}

// The horses of a part: from `from`, a horse's start, until one would start at `stop_from` or
// later (then `stopped`, at `stopped_at`) or the end of the file.
struct Part {
  uint64_t from = 0;
  bool scanned = false;
  readcdf::StringOutput stream;
  std::vector<HorseStart> horses;
  bool stopped = false;
  uint64_t stopped_at = 0;
};

// `bytes`: about how many bytes of the file the part takes. The part's bytes are the file's own,
// as its records are when they are the vendor's (ReadRecords tells).
platform::Status ScanPart(const std::string& path, uint64_t most_bytes, int npp, uint64_t stop_from,
                          uint64_t bytes, Part& part) {
  platform::Result<std::unique_ptr<platform::RawFileReader>> drf =
      platform::RawFileReader::Open(path, platform::CardReadMode(4096, most_bytes));
  if (!drf.ok()) return std::move(drf).failure();
  if (part.from > 0 && !(*drf)->SeekTo(part.from)) return platform::Failure::CannotRead(path);
  DrfSource source(**drf, part.from);
  ReserveStream(part.stream, bytes, npp);
  part.scanned = true;
  part.horses.push_back({part.from, 0});
  part.stopped = readcdf::ScanDrfFrom(source, part.stream, npp, [&] {
    const uint64_t at = source.position();
    if (at >= stop_from) {
      part.stopped_at = at;
      return false;
    }
    part.horses.push_back({at, part.stream.bytes().size()});
    return true;
  });
  return (*drf)->status();
}

// The first line start at byte `at` or after it; `size` when there is none.
uint64_t LineStartFrom(const std::string& path, uint64_t most_bytes, uint64_t at, uint64_t size) {
  if (at == 0) return 0;
  platform::Result<std::unique_ptr<platform::RawFileReader>> drf =
      platform::RawFileReader::Open(path, platform::CardReadMode(4096, most_bytes));
  if (!drf.ok() || !(*drf)->SeekTo(at - 1)) return size;
  char block[4096];
  uint64_t offset = at - 1;
  for (size_t got; (got = (*drf)->Read(block, sizeof block)) > 0; offset += got) {
    if (const void* line_feed = std::memchr(block, '\n', got)) {
      return offset + static_cast<uint64_t>(static_cast<const char*>(line_feed) - block) + 1;
    }
  }
  return size;
}

void Append(Part& part, ScannedCard& card) {
  for (const HorseStart& horse : part.horses) {
    card.horses.push_back({horse.file_position, card.stream.size() + horse.stream_size});
  }
  if (card.stream.empty()) {
    card.stream = part.stream.TakeBytes();
  } else {
    card.stream += part.stream.bytes();
  }
}

// A whole card's bytes from `file`, from its start, in one pass: scanned in the vendor's form
// (vendor_form.h), its positions those of the bytes in that form, the fields of each block read
// once the scan has taken all of it and the records matched to the horses as they begin. `size`:
// about how many bytes the file holds (0 when not known); `status`: the reading's, once done.
platform::Result<ScannedCard> ScanWhole(const std::string& path, readcdf::ByteSource& file,
                                        uint64_t size, int npp,
                                        const std::function<platform::Status()>& status) {
  readcdf::CardReading reading(npp);
  readcdf::VendorFormSource vendor_form(file);
  readcdf::ReadBesideScan watched(vendor_form, reading);
  readcdf::StringOutput stream;
  ReserveStream(stream, size, npp);
  reading.matcher().Start(0, 0);
  readcdf::ScanDrfFrom(watched.source(), stream, npp, [&] {
    reading.matcher().Start(watched.position(), stream.bytes().size());
    return true;
  });
  if (platform::Status read = status(); !read.ok()) return std::move(read).failure();
  ScannedCard card;
  card.stream = stream.TakeBytes();
  watched.Finish();
  reading.matcher().Finish(watched.position(), card.stream.size());
  platform::Result<readcdf::CardReading::Outcome> read =
      reading.Finish(path, readcdf::HorseHeads(card.stream, npp));
  if (!read.ok()) return std::move(read).failure();
  card.read = std::move(*read);
  return card;
}

}  // namespace

platform::Result<ScannedCard> ScanParts(const std::string& path, int npp, Workers& workers,
                                        size_t parts, uint64_t most_bytes) {
  std::error_code error;
  const bool regular = std::filesystem::is_regular_file(platform::PathOf(path), error);
  const uint64_t size = regular ? std::filesystem::file_size(platform::PathOf(path), error) : 0;
  if (parts == 0) {
    parts = std::clamp<size_t>(static_cast<size_t>(size / kLeastPart), 1,
                               static_cast<size_t>(workers.threads()));
  }
  if (!regular || error || parts == kOnePass || (parts == 1 && workers.threads() == 1)) {
    // One pass, the records read beside.
    platform::Result<std::unique_ptr<platform::RawFileReader>> drf =
        platform::RawFileReader::Open(path, platform::CardReadMode(4096, most_bytes));
    if (!drf.ok()) return std::move(drf).failure();
    DrfSource source(**drf, 0);
    return ScanWhole(path, source, size, npp, [&drf] { return (*drf)->status(); });
  }

  // The parts at once, each from a reading of the file of its own.
  ScannedCard card;
  std::vector<Part> scanned(parts);
  std::vector<platform::Status> status(parts);
  workers.ForEach(parts, [&](size_t i) {
    Part& part = scanned[i];
    part.from = LineStartFrom(path, most_bytes, i * size / parts, size);
    if (i > 0 && part.from >= size) return;  // no horse can start in it
    const uint64_t stop_from = i + 1 < parts ? (i + 1) * size / parts : kNoEnd;
    const uint64_t end = std::min(stop_from, size);
    status[i] =
        ScanPart(path, most_bytes, npp, stop_from, end > part.from ? end - part.from : 0, part);
  });
  // The first failure: of the first part that failed.
  for (platform::Status& part : status) {
    if (!part.ok()) return std::move(part).failure();
  }

  Append(scanned[0], card);
  bool stopped = scanned[0].stopped;
  uint64_t stopped_at = scanned[0].stopped_at;
  for (size_t i = 1; i < parts && stopped; ++i) {
    Part& part = scanned[i];
    if (!part.scanned || part.from != stopped_at) {
      // A record's tail ran past this part's start: the rest from where the scan stopped.
      Part rest;
      rest.from = stopped_at;
      if (platform::Status rescanned = ScanPart(path, most_bytes, npp, kNoEnd,
                                                size > rest.from ? size - rest.from : 0, rest);
          !rescanned.ok()) {
        return std::move(rescanned).failure();
      }
      Append(rest, card);
      break;
    }
    Append(part, card);
    stopped = part.stopped;
    stopped_at = part.stopped_at;
  }
  return card;
}

platform::Result<std::optional<readcdf::CardReading::Outcome>> ReadRecords(
    const std::string& path, int npp, const std::vector<HorseStart>& horses, size_t stream_size,
    std::string_view heads, uint64_t most_bytes) {
  readcdf::CardReading reading(npp);
  readcdf::DrfFieldReader fields;
  fields.SendRecordsTo(
      [&reading](readcdf::VendorRecord&& record) { reading.matcher().Record(std::move(record)); });
  for (const HorseStart& horse : horses) {
    reading.matcher().Start(horse.file_position, horse.stream_size);
  }
  reading.matcher().NoHorseBefore(std::numeric_limits<uint64_t>::max());
  platform::Result<std::unique_ptr<platform::RawFileReader>> drf =
      platform::RawFileReader::Open(path, platform::CardReadMode(4096, most_bytes));
  if (!drf.ok()) return std::move(drf).failure();
  // In the vendor's form: the parts' scan read the file's own bytes, so a record the form changes
  // (or a line end, a byte order mark) ends the reading, for the file to be scanned again.
  DrfSource bytes(**drf, 0);
  readcdf::VendorFormSource vendor_form(bytes);
  uint64_t read_bytes = 0;
  for (std::string_view block; !(block = vendor_form.Available()).empty();) {
    if (vendor_form.changed()) return std::optional<readcdf::CardReading::Outcome>();
    fields.Feed(block);
    vendor_form.Take(block.size());
    read_bytes += block.size();
  }
  if (!(*drf)->status().ok()) return (*drf)->status().failure();
  if (vendor_form.changed()) return std::optional<readcdf::CardReading::Outcome>();
  fields.Finish();
  reading.matcher().Finish(read_bytes, stream_size);
  platform::Result<readcdf::CardReading::Outcome> read = reading.Finish(path, heads);
  if (!read.ok()) return std::move(read).failure();
  return std::optional<readcdf::CardReading::Outcome>(std::move(*read));
}

platform::Result<ScannedCard> ScanCardBytes(std::string_view bytes, const std::string& path,
                                            int npp, uint64_t most_bytes) {
  if (bytes.size() > most_bytes) return platform::Failure::LargerThanAnyCard(path, most_bytes);
  readcdf::ViewSource source(bytes);
  return ScanWhole(path, source, bytes.size(), npp, [] { return platform::Status(); });
}

platform::Result<ScannedCard> ScanCard(const std::string& path, int npp, Workers& workers,
                                       size_t parts, uint64_t most_bytes) {
  platform::Result<ScannedCard> card = ScanParts(path, npp, workers, parts, most_bytes);
  if (!card.ok() || card->read) return card;
  platform::Result<std::optional<readcdf::CardReading::Outcome>> read =
      ReadRecords(path, npp, card->horses, card->stream.size(),
                  readcdf::HorseHeads(card->stream, npp), most_bytes);
  if (!read.ok()) return std::move(read).failure();
  if (!*read) return ScanParts(path, npp, workers, kOnePass, most_bytes);
  card->read = std::move(**read);
  card->horses.clear();
  return card;
}

}  // namespace cardrun
