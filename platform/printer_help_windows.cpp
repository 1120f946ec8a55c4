// The printer's setting in the help, on Windows (see printer_help.h).
#include "platform/printer_help.h"

namespace platform {

const char kDialoguePrinterHelp[] =
    "Printer: reports routed to the printer go to LPT1, which the environment variable LPT1\n"
    "names: a printer by its Windows name (set \"LPT1=Office Laser\"), a shared printer\n"
    "(\\\\SERVER\\PRINTER), a device such as COM1 or a file (appended to), or '|command' to pipe\n"
    "them to a command; unset, ";

const char kSetupPrinterHelp[] =
    "Printer: LPT1, which the environment variable LPT1 names: a printer by its Windows name\n"
    "(set \"LPT1=Office Laser\"), a shared printer (\\\\SERVER\\PRINTER), a device such as COM1 "
    "or\n"
    "a file (appended to), or '|command' to pipe the bytes to a command; unset, ";

const char kPrinterSettingHelp[] =
    "The printer is LPT1: the environment variable LPT1 names a printer by its Windows name, a "
    "shared printer (\\\\SERVER\\PRINTER), a device or file path, or '|command'; unset, ";

}  // namespace platform
