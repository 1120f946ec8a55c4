// The printer device on Linux (see printer.h).
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "console/console.h"
#include "platform/printer.h"
#include "platform/run_failure.h"

namespace platform {

const char kDefaultPrinter[] = "/dev/lp0";

std::string PrinterTarget() {
  const char* value = std::getenv("LPT1");
  if (value == nullptr || *value == '\0') return kDefaultPrinter;
  return value;
}

Printer::Printer() : target_(PrinterTarget()) {
  if (target_[0] == '|') {
    is_command_ = true;
    // The command must not inherit unwritten output of ours, and what it writes on the screen
    // comes after what the dialogue wrote there.
    console::FlushStandardOutput();
    std::fflush(nullptr);
    stream_ = popen(target_.c_str() + 1, "w");
  } else {
    bool device = target_.rfind("/dev/", 0) == 0;
    int flags = O_WRONLY | O_APPEND | O_CLOEXEC | (device ? 0 : O_CREAT);
    int fd = open(target_.c_str(), flags, 0666);
    if (fd >= 0) {
      stream_ = fdopen(fd, "ab");
      if (stream_ == nullptr) ::close(fd);
    }
  }
  if (stream_ == nullptr) Fail();
}

Printer::~Printer() {
  if (stream_ == nullptr) return;
  if (is_command_) {
    pclose(stream_);
  } else {
    std::fclose(stream_);
  }
}

void Printer::Fail() {
  if (stream_ != nullptr) {
    if (is_command_) {
      console::FlushStandardOutput();  // before anything the command writes as it ends
      pclose(stream_);
    } else {
      std::fclose(stream_);
    }
    stream_ = nullptr;
  }
  FailCannotOpenPrinter(target_);
}

void Printer::Write(std::string_view bytes) {
  if (stream_ == nullptr) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size()) Fail();
}

void Printer::Close() {
  if (stream_ == nullptr) return;
  bool failed = std::fflush(stream_) != 0 || std::ferror(stream_) != 0;
  if (is_command_) {
    console::FlushStandardOutput();  // before anything the command writes as it ends
    int status = pclose(stream_);
    failed = failed || status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
  } else {
    failed = std::fclose(stream_) != 0 || failed;
  }
  stream_ = nullptr;
  if (failed) FailCannotOpenPrinter(target_);
}

}  // namespace platform
