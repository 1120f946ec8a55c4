// READCDF: reads the DRF file named in the run-wide settings byte by byte, writes the card stream
// "PGFILE" and then the card file (four 176-character records per horse). A DRF file that cannot
// be opened, or a file that cannot be written, ends the run (platform::RunFailure).
#ifndef READCDF_READCDF_H_
#define READCDF_READCDF_H_

#include "console/console.h"
#include "platform/run_settings.h"

namespace readcdf {

void READCDF(console::Console& console, const platform::RunSettings& settings);

}  // namespace readcdf

#endif  // READCDF_READCDF_H_
