// `handicap`: pace handicapping of a day's card. The dialogue runs on the console; the only
// arguments are --help and --version.
#include <cstdio>
#include <string>
#include <string_view>

#include "console/command_line.h"
#include "console/console.h"
#include "platform/file_names.h"
#include "platform/printer.h"
#include "platform/printer_help.h"
#include "platform/program.h"
#include "shell/shell.h"

namespace {

constexpr char kUsageAbove[] =
    "Usage: handicap [--help | --version]\n"
    "\n"
    "Pace figures, projections and rankings for a day's card of thoroughbred races, from the\n"
    "DRF file downloaded from the data vendor. handicap asks its questions on the terminal (the\n"
    "DRF file's name, the past performance lines per horse, then the menu R, T or P) and reads\n"
    "its answers there, one per line; they may be piped in.\n"
    "\n";

// The usage, the files named as the dialogue names them (the data file falls back to the
// installed one: platform/program.h).
std::string Usage() {
  using namespace platform;  // the file names
  const std::string race_file = std::string("XXX") + kRaceFileLetter + "1";
  return kUsageAbove + std::string("Files: the DRF file, the card file (NAME") + kCardFileSuffix +
         "), the race files (" + race_file + kRaceFileSuffix + ", ...), the reports\n(" +
         race_file + kReportFileSuffix + ", ...) and the scratch files " + kCardStreamFile + ", " +
         kScratchReportFile + ", " + kSourceNameFile + " and " + kBaseNameFile +
         ", all in the current\ndirectory; every run replaces them. The data file " +
         kStandardDataFile + " is the current directory's;\nwhere it has none, the one " +
         "installed with the programs, which is only read.\n\n" + kDialoguePrinterHelp +
         kDefaultPrinter + ".\n";
}

}  // namespace

int main(int argc, char** argv) {
  platform::StartProgram();
  const std::string usage = Usage();
  if (auto status = console::HandleArguments(argc, argv, {"handicap", HANDICAP_VERSION, usage})) {
    return *status;
  }
  console::StdoutSink screen;
  console::Console console(screen, stdin, console::EndRunOnEndOfInput("handicap"));
  // The card's problems go to standard error, each line as it comes.
  int status = shell::RunShell(console, [](std::string_view line) {
    std::fprintf(stderr, "handicap: %.*s\n", static_cast<int>(line.size()), line.data());
    std::fflush(stderr);
  });
  console.Close();
  console::FlushStandardOutput();
  return status;
}
