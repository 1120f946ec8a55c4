// TRANS: turns one race, or every race, of the card file into race files, optionally letting the
// user delete past performance lines or scratch horses first. A card file that cannot be opened,
// or a race file that cannot be written, ends the run (platform::RunFailure).
#ifndef TRANS_TRANS_H_
#define TRANS_TRANS_H_

#include "console/console.h"
#include "platform/run_settings.h"

namespace trans {

void TRANS(console::Console& console, const platform::RunSettings& settings);

}  // namespace trans

#endif  // TRANS_TRANS_H_
