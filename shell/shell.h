// The Shell of `handicap`: the start-up dialogue (DRF file name, NPP), the run-wide settings and
// the menu whose entries run READCDF, TRANS and PACE in a chain. Returns the exit status: 0 when
// the entry's modules have finished, 1 when a module (or the Shell) ended the run on a failure.
// The problems READCDF finds in the card go to `message`, a line each, "FILE line N: ..." or
// "FILE: ..." (FILE as typed), right after READCDF; never to the screen, and they change nothing
// else of the run.
#ifndef SHELL_SHELL_H_
#define SHELL_SHELL_H_

#include <functional>
#include <string_view>

#include "console/console.h"

namespace shell {

using Message = std::function<void(std::string_view line)>;

int RunShell(console::Console& console, const Message& message);

}  // namespace shell

#endif  // SHELL_SHELL_H_
