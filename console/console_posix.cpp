// The console's side of Linux (see system_console.h and console.h).
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

#include "console/console.h"
#include "console/system_console.h"

namespace console {
namespace system_console {

void UseTextConsole() {}
void RestoreTextConsole() {}

bool OutputIsTerminal() { return isatty(STDOUT_FILENO) != 0; }

bool FileSizeLimited() {
  struct rlimit limit;
  return getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
}

int64_t WriteOutput(const char* bytes, size_t size) {
  ssize_t put;
  do {
    put = ::write(STDOUT_FILENO, bytes, size);
  } while (put < 0 && errno == EINTR);
  return put;
}

int64_t ReadInput(int descriptor, char* out, size_t size) {
  ssize_t got;
  do {
    got = ::read(descriptor, out, size);
  } while (got < 0 && errno == EINTR);
  return got;
}

TerminalSize ErrorTerminalSize() {
  TerminalSize size;
  struct winsize window;
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &window) != 0) return size;  // not a terminal
  if (window.ws_row > 0) size.rows = window.ws_row;
  if (window.ws_col > 0) size.columns = window.ws_col;
  return size;
}

}  // namespace system_console

bool StandardErrorRewritable() { return isatty(STDERR_FILENO) == 1; }

}  // namespace console
