// The printer's streams on Windows (see printer.h): a device (LPT1, PRN, COM1, a shared printer)
// or a file, opened by its wide name for appending in binary mode; or a command run by the
// command interpreter (COMSPEC, as _wpopen runs one), its input a pipe of ours in binary mode.
// Beside a command, a watch keeps the pipe's other end: once the command has ended it reads what
// the command left unread, so that a command that ends without reading all its input is a
// failure, and so that no write waits for ever on a pipe nobody reads.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>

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

const char kDefaultPrinter[] = "LPT1";

std::string PrinterTarget() {
  const wchar_t* value = _wgetenv(L"LPT1");
  if (value == nullptr || *value == L'\0') return kDefaultPrinter;
  return Utf8Of(value);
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
