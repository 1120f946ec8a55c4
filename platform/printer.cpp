// The printer "LPT1" (see printer.h): what every system shares; printer_posix.cpp and
// printer_windows.cpp open and close its streams.
#include "platform/printer.h"

#include "console/console.h"
#include "platform/run_failure.h"

namespace platform {

Printer::Printer() : target_(PrinterTarget()) {
  if (target_[0] == '|') {
    is_command_ = true;
    // The command must not inherit unwritten output of ours, and what it writes on the screen
    // comes after what the dialogue wrote there.
    console::FlushStandardOutput();
    std::fflush(nullptr);
    stream_ = OpenPrinterCommand(target_.substr(1));
  } else {
    stream_ = OpenPrinterPath(target_);
  }
  if (stream_ == nullptr) Fail();
}

Printer::~Printer() {
  if (stream_ == nullptr) return;
  if (is_command_) {
    ClosePrinterCommand(stream_);
  } else {
    std::fclose(stream_);
  }
}

void Printer::Fail() {
  if (stream_ != nullptr) {
    if (is_command_) {
      console::FlushStandardOutput();  // before anything the command writes as it ends
      ClosePrinterCommand(stream_);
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
    failed = !ClosePrinterCommand(stream_) || failed;
  } else {
    failed = std::fclose(stream_) != 0 || failed;
  }
  stream_ = nullptr;
  if (failed) FailCannotOpenPrinter(target_);
}

}  // namespace platform
