// What the programs' help says of the printer's setting, in this system's terms
// (printer_help_posix.cpp, printer_help_windows.cpp): on Linux a device such as /dev/usb/lp0, a
// file, or a command such as '|lp -o raw'; on Windows a printer by its Windows name, a shared
// printer, a device, a file, or a command. Each text ends where the printer of an unset LPT1
// (printer.h's kDefaultPrinter) follows it, then a full stop.
#ifndef PLATFORM_PRINTER_HELP_H_
#define PLATFORM_PRINTER_HELP_H_

namespace platform {

// handicap's usage: its lines of 90 columns, "Printer: ..." up to "unset, ".
extern const char kDialoguePrinterHelp[];
// prnsetup's usage, the same way.
extern const char kSetupPrinterHelp[];
// pacecard's help, a sentence its help wraps: "The printer is LPT1: ..." up to "unset, ".
extern const char kPrinterSettingHelp[];

}  // namespace platform

#endif  // PLATFORM_PRINTER_HELP_H_
