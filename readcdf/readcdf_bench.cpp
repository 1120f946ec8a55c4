// readcdf_bench: a benchmark tool, not part of the programs. Runs the scanner and the card writer
// of READCDF on one DRF file, as the module does: readcdf_bench DRF-PATH NPP writes "PGFILE" and
// "BENCH.INP" in the current directory and the progress lines to standard output.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/fields.h"
#include "platform/file_names.h"
#include "platform/files.h"
#include "platform/run_failure.h"
#include "readcdf/byte_stream.h"
#include "readcdf/card_writer.h"
#include "readcdf/drf_scanner.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: readcdf_bench DRF-PATH NPP\n");
    return 2;
  }
  int npp = std::atoi(argv[2]);
  try {
    {
      platform::RawFileReader drf(argv[1], {.block_size = platform::ReadMode::kLargeBlock});
      platform::RawFileWriter stream(platform::kCardStreamFile);
      readcdf::RawFileSource drf_bytes(drf);
      readcdf::RawFileOutput stream_bytes(stream);
      readcdf::ScanDrf(drf_bytes, stream_bytes, npp, [](int horse) {
        std::string line = " Horse No. " + console::FormatInt(horse, 3) + "\r\n";
        std::fwrite(line.data(), 1, line.size(), stdout);
      });
      stream.Close();
    }
    platform::RawFileReader stream(platform::kCardStreamFile,
                                   {.block_size = platform::ReadMode::kLargeBlock});
    platform::TextFileWriter card(std::string("BENCH") + platform::kCardFileSuffix,
                                  platform::ReadMode::kLargeBlock);
    readcdf::RawFileSource stream_bytes(stream);
    readcdf::WriteCardRecords(stream_bytes, card, npp);
    card.Close();
  } catch (const platform::RunFailure& failure) {
    std::fprintf(stderr, "%s\n", failure.what());
    return 1;
  }
  return 0;
}
