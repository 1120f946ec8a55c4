// READCDF's scan of a card for pacecard: the DRF file into the card stream, with where each horse
// began, and the vendor's fields of every record read beside it. A regular file is scanned in
// parts at once, each from a line start: a horse's bytes depend only on where it starts, and
// every horse but the first starts at a line start, so a part's horses are the whole scan's when
// the part before stops at exactly its first horse. Where a record's tail runs past a part's
// start, the rest of the file is scanned from where the scan stopped. A file that cannot be read
// twice (a pipe), and a file not in the vendor's own form (a card saved again by a spreadsheet or
// an editor, read through readcdf::VendorFormSource), is scanned in one pass, its fields read
// from the same blocks.
#ifndef CARDRUN_CARD_SCAN_H_
#define CARDRUN_CARD_SCAN_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cardrun/workers.h"
#include "platform/result.h"
#include "readcdf/card_problems.h"
#include "readcdf/drf_fields.h"

namespace cardrun {

// Where the scan began a horse: the first byte of its record, and the card stream's size before it.
using readcdf::HorseStart;

struct ScannedCard {
  std::string stream;              // the card stream, as the dialogue's PGFILE holds it
  std::vector<HorseStart> horses;  // every horse the scan began, the last maybe cut off
  std::vector<readcdf::VendorRecord> records;
};

// `parts`: how many parts a regular file is scanned in; 0 for one per thread, when the file is
// large enough to be worth it. A file that cannot be opened or read fails, naming it.
platform::Result<ScannedCard> ScanCard(const std::string& path, int npp, Workers& workers,
                                       size_t parts = 0);

}  // namespace cardrun

#endif  // CARDRUN_CARD_SCAN_H_
