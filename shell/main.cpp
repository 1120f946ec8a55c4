// `handicap`: pace handicapping of a day's card. The dialogue runs on the console; the only
// arguments are --help and --version.
#include <csignal>
#include <cstdio>
#include <string>

#include "console/command_line.h"
#include "console/console.h"
#include "platform/file_names.h"
#include "shell/shell.h"

namespace {

using namespace platform;  // the file names

const std::string kUsage =
    std::string(
        "Usage: handicap [--help | --version]\n"
        "\n"
        "Pace figures, projections and rankings for a day's card of thoroughbred races, from the\n"
        "DRF file downloaded from the data vendor. handicap asks its questions on the terminal "
        "(the\n"
        "DRF file's name, the past performance lines per horse, then the menu R, T or P) and "
        "reads\n"
        "its answers there, one per line; they may be piped in.\n"
        "\n"
        "Files: the DRF file, ") +
    kStandardDataFile + ", the card file (NAME" + kCardFileSuffix + "), the race files (XXX" +
    kRaceFileLetter + "1" + kRaceFileSuffix + ", ...),\n" + "the reports (XXX" + kRaceFileLetter +
    "1" + kReportFileSuffix + ", ...) and the scratch files " + kCardStreamFile + ", " +
    kScratchReportFile + ", " + kSourceNameFile + " and " + kBaseNameFile + ", all\n" +
    "in the current directory; every run replaces them.\n" +
    "\n"
    "Printer: reports routed to the printer go to LPT1, which the environment variable LPT1\n"
    "names: a device or file path (appended to), or '|command' to pipe them to a command such\n"
    "as '|lp -o raw'; unset, /dev/lp0.\n";

}  // namespace

int main(int argc, char** argv) {
  if (auto status = console::HandleArguments(argc, argv, {"handicap", HANDICAP_VERSION, kUsage})) {
    return *status;
  }
  std::signal(SIGPIPE, SIG_IGN);  // a printer command that exits early is a printer failure
  console::StdoutSink screen;
  console::Console console(screen, stdin, console::EndRunOnEndOfInput("handicap"));
  int status = shell::RunShell(console);
  console.Close();
  console::FlushStandardOutput();
  return status;
}
