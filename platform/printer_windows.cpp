// The printer on Windows (see printer.h): the Windows default printer, or an installed printer
// named by LPT1, through the spooler, one raw job each time it is opened; else a device (LPT1,
// PRN, COM1, a shared printer) or a file, opened by its wide name for appending in binary mode; or
// a command run by the command interpreter (COMSPEC, as _wpopen runs one), its input a pipe of
// ours in binary mode. Beside a command, a watch keeps the pipe's other end: once the command has
// ended it reads what the command left unread, so that a command that ends without reading all
// its input is a failure, and so that no write waits for ever on a pipe nobody reads.
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// (after windows.h, which it needs)
#include <winspool.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/printer.h"
#include "platform/wide_text.h"

namespace platform {
namespace {

// A command's process and the watch on its input.
struct Command {
  HANDLE process = nullptr;
  DWORD status = 1;   // its exit code, once it ended
  size_t unread = 0;  // the bytes it left in its input
  std::thread watch;
};

std::mutex commands_mutex;
std::map<std::FILE*, Command*> commands;  // by the stream into the command's input

// Waits for the command to end, then reads its input's pipe to its end: the bytes the command
// did not read. The pipe ends once the stream is closed.
void Watch(Command& command, HANDLE input) {
  WaitForSingleObject(command.process, INFINITE);
  if (!GetExitCodeProcess(command.process, &command.status)) command.status = 1;
  CloseHandle(command.process);
  char bytes[4096];
  DWORD got = 0;
  while (ReadFile(input, bytes, sizeof bytes, &got, nullptr) && got > 0) command.unread += got;
  CloseHandle(input);
}

}  // namespace

const char kDefaultPrinter[] = "the Windows default printer";

namespace {

constexpr char kRefused[] = "the Windows spooler refused the job";

// Whether `name` is the name of a printer installed on this computer (its own, or a connection
// to another's), the case of its letters aside as Windows does.
bool IsInstalledPrinter(const std::wstring& name) {
  const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
  DWORD needed = 0;
  DWORD count = 0;
  EnumPrintersW(flags, nullptr, 4, nullptr, 0, &needed, &count);
  if (needed == 0) return false;
  // PRINTER_INFO_4W holds pointers: the buffer is aligned for them.
  std::vector<PRINTER_INFO_4W> printers(needed / sizeof(PRINTER_INFO_4W) + 1);
  if (!EnumPrintersW(flags, nullptr, 4, reinterpret_cast<BYTE*>(printers.data()),
                     static_cast<DWORD>(printers.size() * sizeof(PRINTER_INFO_4W)), &needed,
                     &count)) {
    return false;
  }
  for (DWORD i = 0; i < count; ++i) {
    if (printers[i].pPrinterName != nullptr &&
        CompareStringOrdinal(printers[i].pPrinterName, -1, name.c_str(), -1, TRUE) == CSTR_EQUAL) {
      return true;
    }
  }
  return false;
}

// The name of the Windows default printer; empty when there is none.
std::wstring DefaultPrinterName() {
  DWORD size = 0;
  GetDefaultPrinterW(nullptr, &size);
  if (size == 0) return {};
  std::wstring name(size, L'\0');
  if (!GetDefaultPrinterW(name.data(), &size)) return {};
  name.resize(wcsnlen(name.c_str(), name.size()));
  return name;
}

// One raw job of a printer of the spooler: started when made, ended once.
class RawJob : public SpoolerJob {
 public:
  RawJob(HANDLE printer, std::string name) : printer_(printer), name_(std::move(name)) {}
  RawJob(const RawJob&) = delete;
  RawJob& operator=(const RawJob&) = delete;
  ~RawJob() override {
    if (printer_ == nullptr) return;
    EndDocPrinter(printer_);
    ClosePrinter(printer_);
  }

  Status Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      const DWORD asked = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1 << 20));
      DWORD wrote = 0;
      if (!WritePrinter(printer_, const_cast<char*>(bytes.data()), asked, &wrote) || wrote == 0) {
        Abort();
        return Failure::Printer(name_, kRefused);
      }
      bytes.remove_prefix(wrote);
    }
    return {};
  }

  Status End() override {
    const bool ended = EndDocPrinter(printer_);
    ClosePrinter(printer_);
    printer_ = nullptr;
    if (!ended) return Failure::Printer(name_, kRefused);
    return {};
  }

 private:
  void Abort() {
    AbortPrinter(printer_);
    ClosePrinter(printer_);
    printer_ = nullptr;
  }

  HANDLE printer_;
  std::string name_;  // as messages name it
};

}  // namespace

std::string PrinterTarget() {
  const wchar_t* value = _wgetenv(L"LPT1");
  if (value == nullptr || *value == L'\0') return kDefaultPrinter;
  return Utf8Of(value);
}

Result<std::unique_ptr<SpoolerJob>> StartSpoolerJob(const std::string& target,
                                                    const std::string& title) {
  std::wstring name;
  if (target == kDefaultPrinter) {
    name = DefaultPrinterName();
    if (name.empty()) return Failure::Printer(target, "no printer is set as the default");
  } else {
    // A path or a shared printer (\\SERVER\PRINTER) stays one, whatever printers there are.
    name = WideOf(target);
    if (target.find_first_of("\\/") != std::string::npos || !IsInstalledPrinter(name)) {
      return std::unique_ptr<SpoolerJob>();
    }
  }
  const std::string shown = Utf8Of(name);
  HANDLE printer = nullptr;
  if (!OpenPrinterW(name.data(), &printer, nullptr)) return Failure::Printer(shown);
  std::wstring document = WideOf(title);
  std::wstring datatype = L"RAW";
  DOC_INFO_1W info{document.data(), nullptr, datatype.data()};
  if (StartDocPrinterW(printer, 1, reinterpret_cast<BYTE*>(&info)) == 0) {
    ClosePrinter(printer);
    return Failure::Printer(shown, kRefused);
  }
  return std::unique_ptr<SpoolerJob>(std::make_unique<RawJob>(printer, shown));
}

std::FILE* OpenPrinterCommand(const std::string& command) {
  SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
  HANDLE reading = nullptr, writing = nullptr;
  if (!CreatePipe(&reading, &writing, &inherited, 0)) return nullptr;
  // Only the reading end goes to the command; ours stay with this process.
  SetHandleInformation(writing, HANDLE_FLAG_INHERIT, 0);
  const wchar_t* comspec = _wgetenv(L"COMSPEC");
  std::wstring line = std::wstring(comspec != nullptr && *comspec != L'\0' ? comspec : L"cmd.exe") +
                      L" /c " + WideOf(command);
  // The command writes where this process does: its output and errors, made inheritable.
  const auto inheritable = [](DWORD which) -> HANDLE {
    const HANDLE own = GetStdHandle(which);
    HANDLE copy = nullptr;
    if (own == nullptr || own == INVALID_HANDLE_VALUE ||
        !DuplicateHandle(GetCurrentProcess(), own, GetCurrentProcess(), &copy, 0, TRUE,
                         DUPLICATE_SAME_ACCESS)) {
      return nullptr;
    }
    return copy;
  };
  const HANDLE output = inheritable(STD_OUTPUT_HANDLE), errors = inheritable(STD_ERROR_HANDLE);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = reading;
  startup.hStdOutput = output;
  startup.hStdError = errors;
  PROCESS_INFORMATION started = {};
  const bool ran = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                  &startup, &started);
  SetHandleInformation(reading, HANDLE_FLAG_INHERIT, 0);
  for (const HANDLE copy : {output, errors}) {
    if (copy != nullptr) CloseHandle(copy);
  }
  if (!ran) {
    CloseHandle(reading);
    CloseHandle(writing);
    return nullptr;
  }
  CloseHandle(started.hThread);
  const int descriptor =
      _open_osfhandle(reinterpret_cast<intptr_t>(writing), _O_WRONLY | _O_BINARY);
  std::FILE* stream = descriptor < 0 ? nullptr : _fdopen(descriptor, "wb");
  if (stream == nullptr) {
    if (descriptor < 0) {
      CloseHandle(writing);
    } else {
      _close(descriptor);
    }
    auto* lost = new Command();
    lost->process = started.hProcess;
    Watch(*lost, reading);  // the command sees the end of its input and ends
    delete lost;
    return nullptr;
  }
  auto* watched = new Command();
  watched->process = started.hProcess;
  watched->watch = std::thread(Watch, std::ref(*watched), reading);
  std::lock_guard<std::mutex> lock(commands_mutex);
  commands[stream] = watched;
  return stream;
}

std::FILE* OpenPrinterPath(const std::string& path) { return _wfopen(WideOf(path).c_str(), L"ab"); }

bool ClosePrinterCommand(std::FILE* stream) {
  Command* command = nullptr;
  {
    std::lock_guard<std::mutex> lock(commands_mutex);
    const auto found = commands.find(stream);
    if (found == commands.end()) return false;
    command = found->second;
    commands.erase(found);
  }
  const bool closed = std::fclose(stream) == 0;  // the command sees the end of its input
  command->watch.join();
  const bool ended_well = closed && command->status == 0 && command->unread == 0;
  delete command;
  return ended_well;
}

}  // namespace platform
