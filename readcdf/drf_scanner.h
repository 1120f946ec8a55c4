// The DRF field scanner: the first pass of READCDF. It reads the DRF file (one record per horse,
// comma-delimited, 1435 fields) byte by byte and, for every horse, runs a fixed table of 57 steps
// that picks the fields the card uses by their positions, brings each to its card item's width and
// appends them, without separators, to the card stream: one horse data block of 47 + 142 x NPP
// bytes per record of the expected form, in the item order of card_format.h.
//
// Every horse starts outside quotes; every horse but the first starts after the line feed that
// ends the record the previous horse's steps stopped in, so a long or extended record tail never
// shifts the next horse. The scan ends at the end of the DRF file, wherever it falls; the bytes a
// cut-off horse has written stay in the stream. There is no limit on the number of horses.
#ifndef READCDF_DRF_SCANNER_H_
#define READCDF_DRF_SCANNER_H_

#include <functional>

#include "readcdf/byte_stream.h"

namespace readcdf {

// Called with the horse count (1, 2, ...) before each horse's bytes are read, also for the
// attempt that meets the end of the file.
using HorseProgress = std::function<void(int horse)>;

// Scans the whole DRF stream into the card stream for `npp` past performance lines (1 to 4;
// other values take the nearest layout).
void ScanDrf(ByteSource& drf, ByteOutput& card_stream, int npp, const HorseProgress& progress);

// Asked, with the DRF stream standing at the start of the next horse's record, whether to scan it.
using NextHorse = std::function<bool()>;

// The same scan from where `drf` stands, taken as the start of a horse: that horse, then each
// next one that `next_horse` lets begin. True when it stopped there, false at the end of the file.
// As a horse's bytes depend only on where it starts, a file may be scanned in parts at once, each
// from a line start and stopping at the next part's start: the parts make the whole scan as long
// as each part before stops at exactly the start of the one after.
bool ScanDrfFrom(ByteSource& drf, ByteOutput& card_stream, int npp, const NextHorse& next_horse);

}  // namespace readcdf

#endif  // READCDF_DRF_SCANNER_H_
