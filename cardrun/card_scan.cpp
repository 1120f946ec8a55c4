// READCDF's scan of a card in parts at once (see card_scan.h).
#include "cardrun/card_scan.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string_view>

#include "platform/files.h"
#include "platform/result.h"
#include "platform/system_files.h"
#include "readcdf/byte_stream.h"
#include "readcdf/card_format.h"
#include "readcdf/drf_format.h"
#include "readcdf/drf_scanner.h"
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

// The DRF file's bytes for the scanner from `offset` on, each block also handed to the
// vendor-field reader when there is one. Knows where the scanner stands in the file.
class DrfSource : public readcdf::ByteSource {
 public:
  DrfSource(platform::RawFileReader& file, uint64_t offset, readcdf::DrfFieldReader* fields)
      : file_(file),
        fields_(fields),
        block_(std::make_unique_for_overwrite<char[]>(kBlockSize)),
        block_offset_(offset) {}

  uint64_t position() const { return block_offset_ + static_cast<uint64_t>(next_ - block_.get()); }

 private:
  bool Refill() override {
    block_offset_ += block_size_;
    block_size_ = file_.Read(block_.get(), kBlockSize);
    if (fields_ != nullptr) fields_->Feed(std::string_view(block_.get(), block_size_));
    next_ = block_.get();
    end_ = block_.get() + block_size_;
    return block_size_ > 0;
  }

  platform::RawFileReader& file_;
  readcdf::DrfFieldReader* fields_;
  std::unique_ptr<char[]> block_;
  uint64_t block_offset_;  // of the block in the file
  size_t block_size_ = 0;
};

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

// `bytes`: about how many bytes of the file the part takes. `whole`: the part is the whole file,
// read in the vendor's form (vendor_form.h), each block of it also handed to `fields`.
platform::Status ScanPart(const std::string& path, int npp, uint64_t stop_from, uint64_t bytes,
                          readcdf::DrfFieldReader* fields, Part& part, bool whole = false) {
  platform::Result<std::unique_ptr<platform::RawFileReader>> drf =
      platform::RawFileReader::Open(path);
  if (!drf.ok()) return std::move(drf).failure();
  if (part.from > 0 && !(*drf)->SeekTo(part.from)) return platform::Failure::CannotRead(path);
  DrfSource source(**drf, part.from, whole ? nullptr : fields);
  readcdf::VendorFormSource vendor_form(source);
  readcdf::WatchedSource watched(vendor_form, [fields](std::string_view block) {
    if (fields != nullptr) fields->Feed(block);
  });
  readcdf::ByteSource& drf_bytes = whole ? static_cast<readcdf::ByteSource&>(watched) : source;
  const auto position = [&] { return whole ? watched.position() : source.position(); };
  // Room for as many horses as the part's bytes can begin (a record holds at least its fields'
  // separators), so that the stream is not moved as it grows; a hint, up to a bound.
  const uint64_t most_horses = bytes / readcdf::drf::kFieldCount + 1;
  part.stream.Reserve(static_cast<size_t>(std::min<uint64_t>(
      most_horses * static_cast<uint64_t>(readcdf::HorseBlockLength(npp)), kMostReserved)));
  part.scanned = true;
  part.horses.push_back({part.from, 0});
  part.stopped = readcdf::ScanDrfFrom(drf_bytes, part.stream, npp, [&] {
    const uint64_t at = position();
    if (at >= stop_from) {
      part.stopped_at = at;
      return false;
    }
    part.horses.push_back({at, part.stream.bytes().size()});
    return true;
  });
  if (whole) {
    // The fields of the rest of the file, past where the scan ended.
    for (std::string_view block; !(block = watched.Available()).empty();)
      watched.Take(block.size());
  }
  return {};
}

// The first line start at byte `at` or after it; `size` when there is none.
uint64_t LineStartFrom(const std::string& path, uint64_t at, uint64_t size) {
  if (at == 0) return 0;
  platform::Result<std::unique_ptr<platform::RawFileReader>> drf =
      platform::RawFileReader::Open(path);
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

// The whole file in one pass, in the vendor's form, its fields read from the same blocks.
platform::Result<ScannedCard> ScanWhole(const std::string& path, int npp, uint64_t size) {
  ScannedCard card;
  readcdf::DrfFieldReader fields;
  Part whole;
  if (platform::Status scanned = ScanPart(path, npp, kNoEnd, size, &fields, whole, true);
      !scanned.ok()) {
    return std::move(scanned).failure();
  }
  Append(whole, card);
  fields.Finish();
  card.records = fields.TakeRecords();
  return card;
}

}  // namespace

platform::Result<ScannedCard> ScanCard(const std::string& path, int npp, Workers& workers,
                                       size_t parts) {
  ScannedCard card;
  readcdf::DrfFieldReader fields;
  std::error_code error;
  const bool regular = std::filesystem::is_regular_file(platform::PathOf(path), error);
  const uint64_t size = regular ? std::filesystem::file_size(platform::PathOf(path), error) : 0;
  if (parts == 0) {
    parts = std::clamp<size_t>(static_cast<size_t>(size / kLeastPart), 1,
                               static_cast<size_t>(workers.threads()));
  }
  if (!regular || error || (parts == 1 && workers.threads() == 1)) {
    return ScanWhole(path, npp, size);
  }

  // The parts, and beside them the fields, from a reading of the file of their own. The fields
  // are the longest piece: they come first, so that the calling thread starts them at once.
  std::vector<Part> scanned(parts);
  std::vector<platform::Status> status(parts + 1);
  bool in_vendor_form = true;
  workers.ForEach(parts + 1, [&](size_t piece) {
    const size_t i = piece == 0 ? parts : piece - 1;
    if (i == parts) {
      platform::Result<std::unique_ptr<platform::RawFileReader>> drf =
          platform::RawFileReader::Open(path);
      if (!drf.ok()) {
        status[i] = std::move(drf).failure();
        return;
      }
      // In the vendor's form: a file it changes is scanned again whole, below.
      DrfSource bytes(**drf, 0, nullptr);
      readcdf::VendorFormSource vendor_form(bytes);
      for (std::string_view block; !(block = vendor_form.Available()).empty();) {
        fields.Feed(block);
        vendor_form.Take(block.size());
      }
      in_vendor_form = !vendor_form.changed();
      return;
    }
    Part& part = scanned[i];
    part.from = LineStartFrom(path, i * size / parts, size);
    if (i > 0 && part.from >= size) return;  // no horse can start in it
    const uint64_t stop_from = i + 1 < parts ? (i + 1) * size / parts : kNoEnd;
    const uint64_t end = std::min(stop_from, size);
    status[i] =
        ScanPart(path, npp, stop_from, end > part.from ? end - part.from : 0, nullptr, part);
  });
  // The first failure: of the fields' reading, else of the first part that failed.
  if (!status[parts].ok()) return std::move(status[parts]).failure();
  for (platform::Status& part : status) {
    if (!part.ok()) return std::move(part).failure();
  }
  // A file whose bytes are not the vendor's own (a re-saved card) has offsets of its own.
  if (!in_vendor_form) return ScanWhole(path, npp, size);
  fields.Finish();
  card.records = fields.TakeRecords();

  Append(scanned[0], card);
  bool stopped = scanned[0].stopped;
  uint64_t stopped_at = scanned[0].stopped_at;
  for (size_t i = 1; i < parts && stopped; ++i) {
    Part& part = scanned[i];
    if (!part.scanned || part.from != stopped_at) {
      // A record's tail ran past this part's start: the rest from where the scan stopped.
      Part rest;
      rest.from = stopped_at;
      if (platform::Status rescanned =
              ScanPart(path, npp, kNoEnd, size > rest.from ? size - rest.from : 0, nullptr, rest);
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

}  // namespace cardrun
