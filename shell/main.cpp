// `handicap`: pace handicapping of a day's card. No arguments; the dialogue runs on the console.
#include <csignal>
#include <cstdio>

#include "console/console.h"
#include "shell/shell.h"

int main() {
  std::signal(SIGPIPE, SIG_IGN);  // a printer command that exits early is a printer failure
  console::StdoutSink screen;
  console::Console console(screen, stdin, console::EndRunOnEndOfInput("handicap"));
  int status = shell::RunShell(console);
  console.Close();
  std::fflush(stdout);
  return status;
}
