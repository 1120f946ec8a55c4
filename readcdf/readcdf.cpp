// READCDF, the module entry (see readcdf.h): the banner, the scan of the DRF file into "PGFILE"
// with a progress line per horse, then the card file written from "PGFILE". The file is read in
// the vendor's form (a re-saved card's records written back as the vendor writes them,
// vendor_form.h); the vendor's fields are read from the same blocks as the scan reads, and where
// the scan stood at each progress line is kept, for the card's problems.
#include "readcdf/readcdf.h"

#include <cstdint>
#include <string>
#include <vector>

#include "console/fields.h"
#include "platform/dos_name.h"
#include "platform/file_names.h"
#include "platform/files.h"
#include "readcdf/byte_stream.h"
#include "readcdf/card_writer.h"
#include "readcdf/drf_fields.h"
#include "readcdf/drf_scanner.h"
#include "readcdf/vendor_form.h"

namespace readcdf {
namespace {

constexpr int kColumn = 20;
constexpr int kHorseCountWidth = 3;

}  // namespace

platform::Result<std::vector<CardProblem>> READCDF(console::Console& console,
                                                   const platform::RunSettings& settings) {
  console.EmptyLine();
  console.At(kColumn, " READCDF - Reading the DRF File");
  DrfFieldReader fields;
  std::vector<HorseStart> stops;
  size_t stream_size = 0;
  uint64_t file_size = 0;
  {
    // The DRF file's first block is read only after "PGFILE" is replaced, as the scan begins.
    platform::RawFileReader drf(platform::TrimTrailingBlanks(settings.drf_file_name),
                                {.block_size = platform::ReadMode::kLargeBlock});
    platform::RawFileWriter stream(platform::kCardStreamFile);
    RawFileSource drf_bytes(drf);
    VendorFormSource vendor_form(drf_bytes);
    WatchedSource watched(vendor_form, [&fields](std::string_view block) { fields.Feed(block); });
    RawFileOutput stream_bytes(stream);
    CountedOutput counted(stream_bytes);
    ScanDrf(watched, counted, settings.npp, [&](int horse) {
      stops.push_back({watched.position(), counted.count()});
      console.Line(" Horse No. " + console::FormatInt(horse, kHorseCountWidth));
    });
    stream_size = counted.count();
    file_size = watched.position();  // every scan reads to the end of the file
    drf.Close();
    stream.Close();
  }
  fields.Finish();
  const std::vector<VendorRecord> records = fields.TakeRecords();
  // Read from after the card file is replaced: a card file that is a link to "PGFILE" empties it
  // first, as before. The card file is written in one go, with nothing shown or asked meanwhile,
  // so it takes large blocks too.
  platform::RawFileReader stream(platform::kCardStreamFile,
                                 {.block_size = platform::ReadMode::kLargeBlock});
  platform::TextFileWriter card(
      platform::FileNameFromBase(settings.base_name, platform::kCardFileSuffix),
      platform::ReadMode::kLargeBlock);
  RawFileSource stream_bytes(stream);
  WriteCardRecords(stream_bytes, card, settings.npp);
  card.Close();
  stream.Close();
  return FindCardProblems(platform::TrimTrailingBlanks(settings.drf_file_name), records,
                          MatchScanToRecords(StartsFromStops(stops, file_size, records),
                                             stream_size, settings.npp, records));
}

}  // namespace readcdf
