// The printer's streams on Linux (see printer.h): a command through popen, a path opened for
// appending, created when missing unless it is under /dev; no spooler's job of its own.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/printer.h"

namespace platform {

const char kDefaultPrinter[] = "/dev/lp0";

std::string PrinterTarget() {
  const char* value = std::getenv("LPT1");
  if (value == nullptr || *value == '\0') return kDefaultPrinter;
  return value;
}

std::FILE* OpenPrinterCommand(const std::string& command) { return popen(command.c_str(), "w"); }

std::FILE* OpenPrinterPath(const std::string& path) {
  const bool device = path.rfind("/dev/", 0) == 0;
  const int flags = O_WRONLY | O_APPEND | O_CLOEXEC | (device ? 0 : O_CREAT);
  const int fd = open(path.c_str(), flags, 0666);
  if (fd < 0) return nullptr;
  std::FILE* stream = fdopen(fd, "ab");
  if (stream == nullptr) ::close(fd);
  return stream;
}

// Linux's spooler is reached through a command: LPT1 names no printer of its own.
Result<std::unique_ptr<SpoolerJob>> StartSpoolerJob(const std::string&, const std::string&) {
  return std::unique_ptr<SpoolerJob>();
}

bool ClosePrinterCommand(std::FILE* stream) {
  const int status = pclose(stream);
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace platform
