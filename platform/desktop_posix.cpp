// The desktop on Linux (see desktop.h): never the way the program was started; pages opened by
// xdg-open.
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

#include "platform/desktop.h"

// POSIX leaves this declaration to the program.
extern char** environ;

namespace platform {

bool StartedFromDesktop() { return false; }

const char kDesktopHelp[] = "";

Status OpenInBrowser(const std::string& page) {
  // The argument array wants writable char pointers, so the texts are copied into strings that
  // outlive the spawn.
  std::string program = "xdg-open";
  std::string argument = page;
  char* arguments[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  // Searches PATH; an error comes back as the return value, not in errno.
  if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, arguments, environ) != 0) {
    return Failure{Failure::Kind::kCannotOpen, page, 0, "cannot be opened in the browser"};
  }
  int status = 0;
  // A signal can interrupt the wait, which is then repeated so the child is still reaped.
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR)
      return Failure{Failure::Kind::kCannotOpen, page, 0, "cannot be opened in the browser"};
  }
  // Death by a signal counts as failure too.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return Failure{Failure::Kind::kCannotOpen, page, 0, "cannot be opened in the browser"};
  return {};
}

void WaitForKey() {}

}  // namespace platform
