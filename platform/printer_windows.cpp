// The printer device on Windows (see printer.h): a device (LPT1, PRN, COM1) or a file, opened by
// its wide name for appending in binary mode; or a command run by the command interpreter, its
// input in binary mode.
#include <windows.h>

#include <cstdlib>

#include "console/console.h"
#include "platform/printer.h"
#include "platform/run_failure.h"
#include "platform/wide_text.h"

namespace platform {

const char kDefaultPrinter[] = "LPT1";

std::string PrinterTarget() {
  const wchar_t* value = _wgetenv(L"LPT1");
  if (value == nullptr || *value == L'\0') return kDefaultPrinter;
  return Utf8Of(value);
}

Printer::Printer() : target_(PrinterTarget()) {
  if (target_[0] == '|') {
    is_command_ = true;
    // The command must not inherit unwritten output of ours, and what it writes on the screen
    // comes after what the dialogue wrote there.
    console::FlushStandardOutput();
    std::fflush(nullptr);
    stream_ = _wpopen(WideOf(target_.substr(1)).c_str(), L"wb");
  } else {
    stream_ = _wfopen(WideOf(target_).c_str(), L"ab");
  }
  if (stream_ == nullptr) Fail();
}

Printer::~Printer() {
  if (stream_ == nullptr) return;
  if (is_command_) {
    _pclose(stream_);
  } else {
    std::fclose(stream_);
  }
}

void Printer::Fail() {
  if (stream_ != nullptr) {
    if (is_command_) {
      console::FlushStandardOutput();  // before anything the command writes as it ends
      _pclose(stream_);
    } else {
      std::fclose(stream_);
    }
    stream_ = nullptr;
  }
  throw RunFailure(" Cannot Open Printer " + target_);
}

void Printer::Write(std::string_view bytes) {
  if (stream_ == nullptr) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size()) Fail();
}

void Printer::Close() {
  if (stream_ == nullptr) return;
  bool failed = std::fflush(stream_) != 0 || std::ferror(stream_) != 0;
  if (is_command_) {
    console::FlushStandardOutput();            // before anything the command writes as it ends
    failed = _pclose(stream_) != 0 || failed;  // the command's exit status
  } else {
    failed = std::fclose(stream_) != 0 || failed;
  }
  stream_ = nullptr;
  if (failed) throw RunFailure(" Cannot Open Printer " + target_);
}

}  // namespace platform
