// The Shell of `handicap`: the start-up dialogue (DRF file name, NPP), the run-wide settings and
// the menu whose entries run READCDF, TRANS and PACE in a chain. Returns the exit status: 0 when
// the entry's modules have finished, 1 when a module (or the Shell) ended the run on a failure.
#ifndef SHELL_SHELL_H_
#define SHELL_SHELL_H_

#include "console/console.h"

namespace shell {

int RunShell(console::Console& console);

}  // namespace shell

#endif  // SHELL_SHELL_H_
