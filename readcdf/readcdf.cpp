// READCDF, the module entry (see readcdf.h): the banner, the scan of the DRF file into "PGFILE"
// with a progress line per horse, then the card file written from "PGFILE" (with the heads that
// the horses' records decide, where the scan read them otherwise). The file is read in
// the vendor's form (a re-saved card's records written back as the vendor writes them,
// vendor_form.h); the vendor's fields are read from the same blocks as the scan reads, and
// matched to where the scan stood at each progress line as they come, for the card's problems.
#include "readcdf/readcdf.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "console/fields.h"
#include "platform/dos_name.h"
#include "platform/file_names.h"
#include "platform/files.h"
#include "readcdf/byte_stream.h"
#include "readcdf/card_format.h"
#include "readcdf/card_reading.h"
#include "readcdf/card_writer.h"
#include "readcdf/drf_fields.h"
#include "readcdf/drf_scanner.h"
#include "readcdf/read_beside.h"
#include "readcdf/vendor_form.h"

namespace readcdf {
namespace {

constexpr int kColumn = 20;
constexpr int kHorseCountWidth = 3;

// The card stream passed through, the head of each horse's block kept (HorseHeads).
class HeadsOutput : public ByteOutput {
 public:
  HeadsOutput(ByteOutput& output, int npp)
      : output_(output),
        block_(static_cast<size_t>(HorseBlockLength(LayoutNpp(npp)))),
        head_(HorseHeadLength()) {}
  void Put(char byte) override {
    output_.Put(byte);
    if (count_ % block_ < head_) heads_ += byte;
    ++count_;
  }
  void Write(std::string_view bytes) override {
    output_.Write(bytes);
    for (const char byte : bytes) {
      if (count_ % block_ < head_) heads_ += byte;
      ++count_;
    }
  }
  // The heads of the whole horses written.
  std::string heads() const { return heads_.substr(0, count_ / block_ * head_); }

 private:
  ByteOutput& output_;
  size_t block_;
  size_t head_;
  size_t count_ = 0;
  std::string heads_;
};

}  // namespace

platform::Result<std::vector<CardProblem>> READCDF(console::Console& console,
                                                   const platform::RunSettings& settings,
                                                   size_t* problems_not_kept, uint64_t most_bytes) {
  console.EmptyLine();
  console.At(kColumn, " READCDF - Reading the DRF File");
  const std::string drf_name = platform::TrimTrailingBlanks(settings.drf_file_name);
  // The records are matched to the scan's horses as they come: each block is read for its fields
  // once the scan has taken all of it, so no record is held longer than the scan needs it.
  CardReading reading(settings.npp);
  size_t stream_size = 0;
  uint64_t file_size = 0;
  std::string heads;
  {
    // The DRF file's first block is read only after "PGFILE" is replaced, as the scan begins. A
    // file that is not there, or a folder, ends the run; a device or a file larger than any card
    // is refused before it is read, for the face to say why.
    platform::Result<std::unique_ptr<platform::RawFileReader>> opened =
        platform::RawFileReader::Open(
            drf_name, platform::CardReadMode(platform::ReadMode::kLargeBlock, most_bytes));
    if (!opened.ok()) {
      if (opened.failure() == platform::Failure::CannotOpen(drf_name)) {
        platform::EndRun(std::move(opened).failure());
      }
      return std::move(opened).failure();
    }
    platform::RawFileReader& drf = **opened;
    platform::RawFileWriter stream(platform::kCardStreamFile);
    RawFileSource drf_bytes(drf);
    VendorFormSource vendor_form(drf_bytes);
    ReadBesideScan watched(vendor_form, reading);
    RawFileOutput stream_bytes(stream);
    HeadsOutput heads_out(stream_bytes, settings.npp);
    CountedOutput counted(heads_out);
    ScanDrf(watched.source(), counted, settings.npp, [&](int horse) {
      reading.matcher().Stop(watched.position(), counted.count());
      console.Line(" Horse No. " + console::FormatInt(horse, kHorseCountWidth));
    });
    stream_size = counted.count();
    heads = heads_out.heads();
    file_size = watched.position();  // every scan reads to the end of the file
    watched.Finish();
    stream.Close();
    if (!drf.status().ok()) return drf.status().failure();  // a pipe that gave too much
    drf.Close();
  }
  reading.matcher().Finish(file_size, stream_size);
  // The reading is done before the card file is written: a horse whose record says another
  // race, post or name than the scan read has its record's in the card file (PGFILE keeps the
  // scan's bytes). A file that is not a card still has its card file written, as the scan made it.
  platform::Result<CardReading::Outcome> read = reading.Finish(drf_name, heads);
  const std::vector<RecordHead> no_heads;
  const std::vector<RecordHead>& record_heads = read.ok() ? read->record_heads : no_heads;
  // Read from after the card file is replaced: a card file that is a link to "PGFILE" empties it
  // first, as before. The card file is written in one go, with nothing shown or asked meanwhile,
  // so it takes large blocks too.
  platform::RawFileReader stream(platform::kCardStreamFile,
                                 {.block_size = platform::ReadMode::kLargeBlock});
  platform::TextFileWriter card(
      platform::FileNameFromBase(settings.base_name, platform::kCardFileSuffix),
      platform::ReadMode::kLargeBlock);
  RawFileSource stream_bytes(stream);
  RecordHeadsSource stream_read(stream_bytes, settings.npp, record_heads);
  WriteCardRecords(stream_read, card, settings.npp);
  card.Close();
  stream.Close();
  if (!read.ok()) return std::move(read).failure();
  if (problems_not_kept != nullptr) *problems_not_kept = read->problems_not_kept;
  return std::move(read->problems);
}

}  // namespace readcdf
