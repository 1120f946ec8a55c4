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

namespace cardrun {
namespace {

// The DRF file's blocks, read as the scanner asks for them.
constexpr size_t kBlockSize = 64 * 1024;

// A file is cut into parts of at least this many bytes.
constexpr uint64_t kLeastPart = 64 * 1024;
constexpr uint64_t kNoEnd = std::numeric_limits<uint64_t>::max();
// The most room made for a part's stream beforehand.
constexpr uint64_t kMostReserved = 16 * 1024 * 1024;

// Shown each block of the file once the scanner has taken all of it, and where the scanner then
// stands.
using BlockTaken = std::function<void(std::string_view block, uint64_t taken)>;

// The DRF file's bytes for the scanner from `offset` on, each block also shown to `taken` when
// there is one, once the scanner is done with it. Knows where the scanner stands in the file.
class DrfSource : public readcdf::ByteSource {
 public:
  DrfSource(platform::RawFileReader& file, uint64_t offset, const BlockTaken* taken)
      : file_(file),
        taken_(taken),
        block_(console::UninitializedBytes(kBlockSize)),
        block_offset_(offset) {}

  uint64_t position() const { return block_offset_ + static_cast<uint64_t>(next_ - block_.get()); }

 private:
  bool Refill() override {
    block_offset_ += block_size_;
    if (taken_ != nullptr && block_size_ > 0) {
      (*taken_)(std::string_view(block_.get(), block_size_), block_offset_);
    }
    block_size_ = file_.Read(block_.get(), kBlockSize);
    next_ = block_.get();
    end_ = block_.get() + block_size_;
    return block_size_ > 0;
  }

  platform::RawFileReader& file_;
  const BlockTaken* taken_;
  std::unique_ptr<char[]> block_;
  uint64_t block_offset_;  // of the block in the file
  size_t block_size_ = 0;
};

// Bytes in memory, handed out whole, the scanner's position known.
class BytesSource : public readcdf::ByteSource {
 public:
  explicit BytesSource(std::string_view bytes) : bytes_(bytes) {}
  uint64_t position() const { return static_cast<uint64_t>(next_ - bytes_.data()); }

 private:
  bool Refill() override {
    if (handed_out_) return false;
    handed_out_ = true;
    next_ = bytes_.data();
    end_ = bytes_.data() + bytes_.size();
    return !bytes_.empty();
  }

  std::string_view bytes_;
  bool handed_out_ = false;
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

// `bytes`: about how many bytes of the file the part takes.
// `taken`, when given, is shown the part's blocks (DrfSource) and `began` each horse as it begins.
using HorseBegins = std::function<void(uint64_t file_position, size_t stream_size)>;
platform::Status ScanPart(const std::string& path, uint64_t most_bytes, int npp, uint64_t stop_from,
                          uint64_t bytes, const BlockTaken* taken, const HorseBegins* began,
                          Part& part, uint64_t& end_position) {
  platform::Result<std::unique_ptr<platform::RawFileReader>> drf =
      platform::RawFileReader::Open(path, platform::CardReadMode(4096, most_bytes));
  if (!drf.ok()) return std::move(drf).failure();
  if (part.from > 0 && !(*drf)->SeekTo(part.from)) return platform::Failure::CannotRead(path);
  DrfSource source(**drf, part.from, taken);
  // Room for as many horses as the part's bytes can begin (a record holds at least its fields'
  // separators), so that the stream is not moved as it grows; a hint, up to a bound.
  const uint64_t most_horses = bytes / readcdf::drf::kFieldCount + 1;
  part.stream.Reserve(static_cast<size_t>(std::min<uint64_t>(
      most_horses * static_cast<uint64_t>(readcdf::HorseBlockLength(npp)), kMostReserved)));
  part.scanned = true;
  part.horses.push_back({part.from, 0});
  if (began != nullptr) (*began)(part.from, 0);
  part.stopped = readcdf::ScanDrfFrom(source, part.stream, npp, [&] {
    const uint64_t at = source.position();
    if (at >= stop_from) {
      part.stopped_at = at;
      return false;
    }
    part.horses.push_back({at, part.stream.bytes().size()});
    if (began != nullptr) (*began)(at, part.stream.bytes().size());
    return true;
  });
  if (!(*drf)->status().ok()) return (*drf)->status();
  if (began != nullptr) part.horses.clear();  // told as they began
  end_position = source.position();
  return {};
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

// The records of a card whose horses the scan began at `horses`, matched to them as the
// vendor-field reader reads them from the bytes `feed` gives it (counting them in `read_bytes`).
using FeedFields =
    std::function<platform::Status(readcdf::DrfFieldReader& fields, uint64_t& read_bytes)>;
platform::Result<readcdf::CardReading::Outcome> RecordsOfHorses(
    const std::string& path, int npp, const std::vector<HorseStart>& horses, size_t stream_size,
    const FeedFields& feed) {
  readcdf::CardReading reading(npp);
  readcdf::DrfFieldReader fields;
  fields.SendRecordsTo(
      [&reading](readcdf::VendorRecord&& record) { reading.matcher().Record(std::move(record)); });
  for (const HorseStart& horse : horses) {
    reading.matcher().Start(horse.file_position, horse.stream_size);
  }
  reading.matcher().NoHorseBefore(std::numeric_limits<uint64_t>::max());
  uint64_t read_bytes = 0;
  if (platform::Status fed = feed(fields, read_bytes); !fed.ok()) return std::move(fed).failure();
  fields.Finish();
  reading.matcher().Finish(read_bytes, stream_size);
  return reading.Finish(path);
}

}  // namespace

platform::Result<ScannedCard> ScanParts(const std::string& path, int npp, Workers& workers,
                                        size_t parts, uint64_t most_bytes) {
  ScannedCard card;
  readcdf::CardReading reading(npp);
  readcdf::DrfFieldReader fields;
  fields.SendRecordsTo(
      [&reading](readcdf::VendorRecord&& record) { reading.matcher().Record(std::move(record)); });
  std::error_code error;
  const bool regular = std::filesystem::is_regular_file(platform::PathOf(path), error);
  const uint64_t size = regular ? std::filesystem::file_size(platform::PathOf(path), error) : 0;
  if (parts == 0) {
    parts = std::clamp<size_t>(static_cast<size_t>(size / kLeastPart), 1,
                               static_cast<size_t>(workers.threads()));
  }
  if (!regular || error || (parts == 1 && workers.threads() == 1)) {
    // One pass: the fields of each block read once the scan is done with it, the records matched
    // to the horses as they begin.
    Part whole;
    const BlockTaken taken = [&](std::string_view block, uint64_t taken_bytes) {
      reading.matcher().NoHorseBefore(taken_bytes);
      fields.Feed(block);
    };
    const HorseBegins began = [&](uint64_t at, size_t stream_size) {
      reading.matcher().Start(at, stream_size);
    };
    uint64_t end = 0;
    if (platform::Status scanned =
            ScanPart(path, most_bytes, npp, kNoEnd, size, &taken, &began, whole, end);
        !scanned.ok()) {
      return std::move(scanned).failure();
    }
    Append(whole, card);
    fields.Finish();
    reading.matcher().Finish(end, card.stream.size());
    platform::Result<readcdf::CardReading::Outcome> read = reading.Finish(path);
    if (!read.ok()) return std::move(read).failure();
    card.read = std::move(*read);
    return card;
  }

  // The parts at once, each from a reading of the file of its own.
  std::vector<Part> scanned(parts);
  std::vector<platform::Status> status(parts);
  workers.ForEach(parts, [&](size_t i) {
    Part& part = scanned[i];
    part.from = LineStartFrom(path, most_bytes, i * size / parts, size);
    if (i > 0 && part.from >= size) return;  // no horse can start in it
    const uint64_t stop_from = i + 1 < parts ? (i + 1) * size / parts : kNoEnd;
    const uint64_t end = std::min(stop_from, size);
    uint64_t end_position = 0;
    status[i] = ScanPart(path, most_bytes, npp, stop_from, end > part.from ? end - part.from : 0,
                         nullptr, nullptr, part, end_position);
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
      uint64_t end_position = 0;
      if (platform::Status rescanned =
              ScanPart(path, most_bytes, npp, kNoEnd, size > rest.from ? size - rest.from : 0,
                       nullptr, nullptr, rest, end_position);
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

platform::Result<readcdf::CardReading::Outcome> ReadRecords(const std::string& path, int npp,
                                                            const std::vector<HorseStart>& horses,
                                                            size_t stream_size,
                                                            uint64_t most_bytes) {
  return RecordsOfHorses(
      path, npp, horses, stream_size,
      [&](readcdf::DrfFieldReader& fields, uint64_t& read_bytes) -> platform::Status {
        platform::Result<std::unique_ptr<platform::RawFileReader>> drf =
            platform::RawFileReader::Open(path, platform::CardReadMode(4096, most_bytes));
        if (!drf.ok()) return std::move(drf).failure();
        auto block = console::UninitializedBytes(kBlockSize);
        for (size_t got; (got = (*drf)->Read(block.get(), kBlockSize)) > 0; read_bytes += got) {
          fields.Feed(std::string_view(block.get(), got));
        }
        return (*drf)->status();
      });
}

platform::Result<ScannedCard> ScanCardBytes(std::string_view bytes, const std::string& path,
                                            int npp, uint64_t most_bytes) {
  if (bytes.size() > most_bytes) return platform::Failure::LargerThanAnyCard(path, most_bytes);
  ScannedCard card;
  BytesSource source(bytes);
  readcdf::StringOutput stream;
  stream.Reserve(static_cast<size_t>(
      std::min<uint64_t>((bytes.size() / readcdf::drf::kFieldCount + 1) *
                             static_cast<uint64_t>(readcdf::HorseBlockLength(npp)),
                         kMostReserved)));
  card.horses.push_back({0, 0});
  readcdf::ScanDrfFrom(source, stream, npp, [&] {
    card.horses.push_back({source.position(), stream.bytes().size()});
    return true;
  });
  card.stream = stream.TakeBytes();
  platform::Result<readcdf::CardReading::Outcome> read = RecordsOfHorses(
      path, npp, card.horses, card.stream.size(),
      [&](readcdf::DrfFieldReader& fields, uint64_t& read_bytes) -> platform::Status {
        fields.Feed(bytes);
        read_bytes = bytes.size();
        return {};
      });
  if (!read.ok()) return std::move(read).failure();
  card.read = std::move(*read);
  card.horses.clear();
  return card;
}

platform::Result<ScannedCard> ScanCard(const std::string& path, int npp, Workers& workers,
                                       size_t parts, uint64_t most_bytes) {
  platform::Result<ScannedCard> card = ScanParts(path, npp, workers, parts, most_bytes);
  if (!card.ok() || card->read) return card;
  platform::Result<readcdf::CardReading::Outcome> read =
      ReadRecords(path, npp, card->horses, card->stream.size(), most_bytes);
  if (!read.ok()) return std::move(read).failure();
  card->read = std::move(*read);
  card->horses.clear();
  return card;
}

}  // namespace cardrun
