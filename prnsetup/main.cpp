// `prnsetup`: prepares the printer on LPT1 for the handicapping report. No arguments.
#include <csignal>
#include <cstdio>

#include "console/console.h"
#include "prnsetup/printer_setup.h"

int main() {
  std::signal(SIGPIPE, SIG_IGN);  // a printer command that exits early is a printer failure
  console::StdoutSink screen;
  console::Console console(screen, stdin, console::EndRunOnEndOfInput("prnsetup"));
  int status = prnsetup::RunPrinterSetup(console);
  console.Close();
  std::fflush(stdout);
  return status;
}
