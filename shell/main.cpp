// `handicap`: pace handicapping of a day's card. The dialogue runs on the console; the only
// arguments are --help and --version.
#include <cstdio>
#include <string>

#include "console/command_line.h"
#include "console/console.h"
#include "platform/printer.h"
#include "platform/program.h"
#include "shell/shell.h"

namespace {

constexpr char kUsage[] =
    "Usage: handicap [--help | --version]\n"
    "\n"
    "Pace figures, projections and rankings for a day's card of thoroughbred races, from the\n"
    "DRF file downloaded from the data vendor. handicap asks its questions on the terminal (the\n"
    "DRF file's name, the past performance lines per horse, then the menu R, T or P) and reads\n"
    "its answers there, one per line; they may be piped in.\n"
    "\n"
    "Files: the DRF file, PACE.DAT, the card file (NAME.INP), the race files (XXXR1.TMP, ...),\n"
    "the reports (XXXR1.PRN, ...) and the scratch files PGFILE, TMPFILE, junk and FNTEMP, all\n"
    "in the current directory; every run replaces them.\n"
    "\n"
    "Printer: reports routed to the printer go to LPT1, which the environment variable LPT1\n"
    "names: a device or file path (appended to), or '|command' to pipe them to a command such\n"
    "as '|lp -o raw'; unset, ";  // then the default printer

// The usage, ending with this system's default printer.
const std::string& Usage() {
  static const std::string usage = std::string(kUsage) + platform::kDefaultPrinter + ".\n";
  return usage;
}

}  // namespace

int main(int argc, char** argv) {
  platform::StartProgram();
  if (auto status = console::HandleArguments(argc, argv, {"handicap", HANDICAP_VERSION, Usage()})) {
    return *status;
  }
  console::StdoutSink screen;
  console::Console console(screen, stdin, console::EndRunOnEndOfInput("handicap"));
  int status = shell::RunShell(console);
  console.Close();
  console::FlushStandardOutput();
  return status;
}
