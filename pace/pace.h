// PACE: race by race, reads a race file and the data file, computes the pace figures of every
// past performance line and writes the three-table report to the printer or to a ".PRN" file.
// A file that cannot be opened or written, or a printer that fails, ends the run
// (platform::RunFailure).
#ifndef PACE_PACE_H_
#define PACE_PACE_H_

#include "console/console.h"
#include "platform/run_settings.h"

namespace pace {

void PACE(console::Console& console, const platform::RunSettings& settings);

}  // namespace pace

#endif  // PACE_PACE_H_
