// READCDF: reads the DRF file named in the run-wide settings byte by byte, writes the card stream
// "PGFILE" and then the card file (four 176-character records per horse; a horse whose record
// says another race, post or name than the scan read has its record's there, HeadOfRecord in
// card_problems.h, while "PGFILE" keeps the scan's bytes). A DRF file that cannot be opened, or a
// file that cannot be written, ends the run (platform::RunFailure). Returns the problems of the
// card found as it was read (card_problems.h), or the failure of a file that is not a card, after
// which the run goes on as for any card; nothing of them is shown.
#ifndef READCDF_READCDF_H_
#define READCDF_READCDF_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "console/console.h"
#include "platform/files.h"
#include "platform/run_settings.h"
#include "readcdf/card_problems.h"

namespace readcdf {

// `problems_not_kept`, when given, is told how many problems were found beyond those returned
// (kMostProblemsKept). A DRF file that is a device, or larger than `most_bytes` (a pipe that gives
// more), fails (platform::ReadMode) and ends no run: the face says why, then ends it.
platform::Result<std::vector<CardProblem>> READCDF(console::Console& console,
                                                   const platform::RunSettings& settings,
                                                   size_t* problems_not_kept = nullptr,
                                                   uint64_t most_bytes = platform::kMostCardBytes);

}  // namespace readcdf

#endif  // READCDF_READCDF_H_
