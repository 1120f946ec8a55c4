// `prnsetup`: prepares the printer on LPT1 for the handicapping report. The dialogue runs on the
// console; the only arguments are --help and --version.
#include <cstdio>
#include <string>

#include "console/command_line.h"
#include "console/console.h"
#include "platform/printer.h"
#include "platform/printer_help.h"
#include "platform/program.h"
#include "prnsetup/printer_setup.h"

namespace {

constexpr char kUsage[] =
    "Usage: prnsetup [--help | --version]\n"
    "\n"
    "Prepares the printer for the handicap reports: asks on the terminal whether it is a laser\n"
    "printer (an empty answer means yes) and sends it a compact font, a PCL font selection for a\n"
    "laser printer or condensed print for a dot-matrix printer. It writes no file.\n"
    "\n";  // then the printer's setting

// The usage, ending with this system's default printer.
const std::string& Usage() {
  static const std::string usage =
      std::string(kUsage) + platform::kSetupPrinterHelp + platform::kDefaultPrinter + ".\n";
  return usage;
}

}  // namespace

int main(int argc, char** argv) {
  platform::StartProgram();
  if (auto status = console::HandleArguments(argc, argv, {"prnsetup", HANDICAP_VERSION, Usage()})) {
    return *status;
  }
  console::StdoutSink screen;
  console::Console console(screen, stdin, console::EndRunOnEndOfInput("prnsetup"));
  int status = prnsetup::RunPrinterSetup(console);
  console.Close();
  console::FlushStandardOutput();
  return status;
}
