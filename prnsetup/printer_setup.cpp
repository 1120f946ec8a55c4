// The printer set-up dialogue (see printer_setup.h).
#include "prnsetup/printer_setup.h"

#include <string>

#include "console/line_device.h"
#include "platform/printer.h"
#include "platform/run_failure.h"

namespace prnsetup {
namespace {

constexpr int kColumn = 20;

// A printer line: the blank carriage-control character, then the bytes.
std::string PrinterLine(std::string_view bytes) { return " " + std::string(bytes); }

}  // namespace

int RunPrinterSetup(console::Console& console) {
  console.EmptyLine();
  console.Prompt(kColumn, " Are You Using a Laser Printer? (Y/N) Y");
  std::string answer = console.Read(4);
  bool dot_matrix = answer == "N   " || answer == "n   ";
  platform::Status printed = [dot_matrix] {
    platform::Result<std::unique_ptr<platform::Printer>> printer =
        platform::Printer::Open("prnsetup: printer set-up");
    if (!printer.ok()) return platform::Status(std::move(printer).failure());
    console::LineDevice lpt1(**printer);
    if (dot_matrix) {
      lpt1.WriteLine(PrinterLine(kDotMatrixString));
    } else {
      lpt1.WriteLine(PrinterLine(kLaserResetString));
      lpt1.WriteLine(PrinterLine(kLaserFontString));
    }
    lpt1.Close();
    // Closing before the message: a printer that fails shows it instead of "Ready".
    return (*printer)->Close();
  }();
  if (!printed.ok()) {
    console.At(kColumn, platform::DialogueText(printed.failure()));
    console.EmptyLine();
    return 1;
  }
  console.EmptyLine();
  console.At(kColumn,
             dot_matrix ? " Your Dot Matrix Printer Is Ready" : " Your Laser Printer Is Ready");
  return 0;
}

}  // namespace prnsetup
