// READCDF's scan of a card for pacecard: the DRF file into the card stream, and the vendor's
// fields of its records matched to where each horse began. A regular file is scanned in
// parts at once, each from a line start: a horse's bytes depend only on where it starts, and
// every horse but the first starts at a line start, so a part's horses are the whole scan's when
// the part before stops at exactly its first horse. Where a record's tail runs past a part's
// start, the rest of the file is scanned from where the scan stopped. A file that cannot be read
// twice (a pipe) is scanned in one pass, its fields read from the same blocks once the scan is done
// with each. The file is read in the vendor's form (readcdf::VendorFormSource): a file not in the
// vendor's own form (a card saved again by a spreadsheet or an editor), whose parts begin at
// offsets of their own, is scanned again in one pass.
#ifndef CARDRUN_CARD_SCAN_H_
#define CARDRUN_CARD_SCAN_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cardrun/workers.h"
#include "platform/files.h"
#include "platform/result.h"
#include "readcdf/card_problems.h"
#include "readcdf/card_reading.h"
#include "readcdf/drf_fields.h"

namespace cardrun {

// Where the scan began a horse: the first byte of its record, and the card stream's size before it.
using readcdf::HorseStart;

struct ScannedCard {
  std::string stream;  // the card stream, as the dialogue's PGFILE holds it
  // Every horse the scan began, the last maybe cut off, until the records are read.
  std::vector<HorseStart> horses;
  // The records the horses need and the card's problems, once read.
  std::optional<readcdf::CardReading::Outcome> read;
};

// `parts`: how many parts a regular file is scanned in; 0 for one per thread, when the file is
// large enough to be worth it. The vendor's fields are read after the parts, in one pass that
// holds a few records at a time (card_reading.h). A file that cannot be opened or read fails,
// naming it; so does a file that is not a card.
// `most_bytes`: a larger file, or a pipe that gives more, fails (platform::ReadMode).
platform::Result<ScannedCard> ScanCard(const std::string& path, int npp, Workers& workers,
                                       size_t parts = 0,
                                       uint64_t most_bytes = platform::kMostCardBytes);

// `parts` for a scan in one pass, the records read beside, whatever the file.
inline constexpr size_t kOnePass = static_cast<size_t>(-1);

// The same in two steps, so that other work may go on beside the second: the scan, in parts for
// a regular file (the records not read yet), or in one pass with the records (a pipe, kOnePass);
// then for the first the records, read in one pass and matched to the horses begun. A file not in
// the vendor's own form gives no records (std::nullopt): its horses are not where the parts' scan
// began them, and it is scanned again with kOnePass.
platform::Result<ScannedCard> ScanParts(const std::string& path, int npp, Workers& workers,
                                        size_t parts, uint64_t most_bytes);
platform::Result<std::optional<readcdf::CardReading::Outcome>> ReadRecords(
    const std::string& path, int npp, const std::vector<HorseStart>& horses, size_t stream_size,
    std::string_view heads, uint64_t most_bytes);

// The same of a DRF file's bytes held in memory (a file a browser was handed): in one pass, in the
// vendor's form, the records read beside, as a pipe is; named `path` in the failures. More than
// `most_bytes` bytes fail as a larger file does.
platform::Result<ScannedCard> ScanCardBytes(std::string_view bytes, const std::string& path,
                                            int npp,
                                            uint64_t most_bytes = platform::kMostCardBytes);

}  // namespace cardrun

#endif  // CARDRUN_CARD_SCAN_H_
