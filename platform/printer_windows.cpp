// The printer's streams on Windows (see printer.h): a device (LPT1, PRN, COM1, a shared printer)
// or a file, opened by its wide name for appending in binary mode; or a command run by the
// command interpreter, its input in binary mode.
#include <windows.h>

#include <cstdlib>

#include "platform/printer.h"
#include "platform/wide_text.h"

namespace platform {

const char kDefaultPrinter[] = "LPT1";

std::string PrinterTarget() {
  const wchar_t* value = _wgetenv(L"LPT1");
  if (value == nullptr || *value == L'\0') return kDefaultPrinter;
  return Utf8Of(value);
}

std::FILE* OpenPrinterCommand(const std::string& command) {
  return _wpopen(WideOf(command).c_str(), L"wb");
}

std::FILE* OpenPrinterPath(const std::string& path) { return _wfopen(WideOf(path).c_str(), L"ab"); }

bool ClosePrinterCommand(std::FILE* stream) { return _pclose(stream) == 0; }

}  // namespace platform
