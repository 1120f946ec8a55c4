// READCDF, the module entry (see readcdf.h): the banner, the scan of the DRF file into "PGFILE"
// with a progress line per horse, then the card file written from "PGFILE".
#include "readcdf/readcdf.h"

#include <string>

#include "console/fields.h"
#include "platform/dos_name.h"
#include "platform/file_names.h"
#include "platform/files.h"
#include "readcdf/byte_stream.h"
#include "readcdf/card_writer.h"
#include "readcdf/drf_scanner.h"

namespace readcdf {
namespace {

constexpr int kColumn = 20;
constexpr int kHorseCountWidth = 3;

}  // namespace

void READCDF(console::Console& console, const platform::RunSettings& settings) {
  console.EmptyLine();
  console.At(kColumn, " READCDF - Reading the DRF File");
  {
    // The DRF file's first block is read only after "PGFILE" is replaced, as the scan begins.
    platform::RawFileReader drf(platform::TrimTrailingBlanks(settings.drf_file_name),
                                {.block_size = platform::ReadMode::kLargeBlock});
    platform::RawFileWriter stream(platform::kCardStreamFile);
    RawFileSource drf_bytes(drf);
    RawFileOutput stream_bytes(stream);
    ScanDrf(drf_bytes, stream_bytes, settings.npp, [&console](int horse) {
      console.Line(" Horse No. " + console::FormatInt(horse, kHorseCountWidth));
    });
    drf.Close();
    stream.Close();
  }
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
}

}  // namespace readcdf
