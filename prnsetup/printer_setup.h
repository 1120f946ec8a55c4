// The printer set-up dialogue: one question (laser printer or not), then the matching control
// strings sent to LPT1 as printer lines, then a closing message. Returns the exit status: 0, or 1
// when the printer cannot be opened or written.
#ifndef PRNSETUP_PRINTER_SETUP_H_
#define PRNSETUP_PRINTER_SETUP_H_

#include <string_view>

#include "console/console.h"

namespace prnsetup {

// ESC SI: condensed print on a dot-matrix printer.
inline constexpr std::string_view kDotMatrixString = "\x1b\x0f";
// ESC %-12345X: the Universal Exit Language command, ahead of the laser font selection.
inline constexpr std::string_view kLaserResetString = "\x1b%-12345X";
// Roman-8, fixed pitch 16.66, 8.5 point, upright, medium, typeface 4102: 37 bytes, two ESC.
inline constexpr std::string_view kLaserFontString = "\x1b(8U\x1b(s0p(16.66h(s8.5v(s0s(s0b(s4102T";

int RunPrinterSetup(console::Console& console);

}  // namespace prnsetup

#endif  // PRNSETUP_PRINTER_SETUP_H_
