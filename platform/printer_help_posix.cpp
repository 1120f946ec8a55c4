// The printer's setting in the help, on Linux (see printer_help.h).
#include "platform/printer_help.h"

namespace platform {

const char kDialoguePrinterHelp[] =
    "Printer: reports routed to the printer go to LPT1, which the environment variable LPT1\n"
    "names: a device or file path (appended to), or '|command' to pipe them to a command such\n"
    "as '|lp -o raw'; unset, ";

const char kSetupPrinterHelp[] =
    "Printer: LPT1, which the environment variable LPT1 names: a device or file path (appended\n"
    "to), or '|command' to pipe the bytes to a command such as '|lp -o raw'; unset, ";

const char kPrinterSettingHelp[] =
    "The printer is LPT1: the environment variable LPT1 names a device or file path, or "
    "'|command'; unset, ";

}  // namespace platform
