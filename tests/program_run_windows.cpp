// Running a built program on Windows: started by CreateProcess in its directory, its standard
// streams the test's files, its environment the test's own with the changes asked for (see
// program_run.h). A program that cannot be started gives status -1 and says why in `errors`.
#include <windows.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/system_files.h"
#include "platform/wide_text.h"
#include "tests/program_run.h"
#include "tests/program_start.h"

namespace tests {
namespace {

// An argument as the command line carries it to CommandLineToArgvW and the C library.
std::wstring Quoted(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) return argument;
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

HANDLE Inherited(const std::string& path, bool write) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileW(platform::WideOf(path).c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                     FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                     write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The variable's value, or nullopt when it is not set.
std::optional<std::wstring> Variable(const std::wstring& name) {
  DWORD size = GetEnvironmentVariableW(name.c_str(), nullptr, 0);
  if (size == 0) return std::nullopt;
  std::wstring value(size, L'\0');
  size = GetEnvironmentVariableW(name.c_str(), value.data(), size);
  value.resize(size);
  return value;
}

}  // namespace

int ProcessId() { return static_cast<int>(GetCurrentProcessId()); }

// Removes `path`, waiting up to two seconds for the ended program's last handle on it to be let
// go: under a loaded Wine the handles of a process that has ended may close a little after its
// end is signalled, and the file is then still in use.
static void RemoveOnceLetGo(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  for (int tries = 0; tries < 100; ++tries) {
    if (fs::remove(platform::PathOf(path), error) || !error) return;
    Sleep(20);
  }
  fs::remove(platform::PathOf(path));  // throws, naming the file, as before
}

ProgramRun StartAndWait(const std::string& program, const std::string& directory,
                        const std::string& answers,
                        const std::map<std::string, std::string>& environment,
                        const std::vector<std::string>& arguments, bool read_errors) {
  namespace fs = std::filesystem;
  const std::string in = directory + "/.answers", out = directory + "/.screen",
                    err = read_errors ? directory + "/.errors" : "NUL";
  WriteBytes(in, answers);
  const std::wstring path = fs::absolute(platform::PathOf(program)).make_preferred().wstring();
  std::wstring command_line = Quoted(path);
  for (const std::string& argument : arguments) {
    command_line += L" " + Quoted(platform::WideOf(argument));
  }
  // The child inherits the environment as it is when it starts: changed for it, then restored.
  std::vector<std::pair<std::wstring, std::optional<std::wstring>>> saved;
  for (const auto& [key, value] : environment) {
    const std::wstring name = platform::WideOf(key);
    saved.emplace_back(name, Variable(name));
    SetEnvironmentVariableW(name.c_str(),
                            value.empty() ? nullptr : platform::WideOf(value).c_str());
  }
  HANDLE input = Inherited(in, false), output = Inherited(out, true), errors = Inherited(err, true);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = output;
  startup.hStdError = errors;
  PROCESS_INFORMATION process{};
  const std::wstring folder = platform::PathOf(directory).wstring();
  const bool started = CreateProcessW(path.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0,
                                      nullptr, folder.c_str(), &startup, &process) != 0;
  const DWORD start_error = started ? 0 : GetLastError();
  for (const auto& [name, value] : saved) {
    SetEnvironmentVariableW(name.c_str(), value ? value->c_str() : nullptr);
  }
  CloseHandle(input);
  CloseHandle(output);
  CloseHandle(errors);
  ProgramRun run;
  if (started) {
    if (WaitForSingleObject(process.hProcess, 20000) != WAIT_OBJECT_0) {
      TerminateProcess(process.hProcess, 128 + 14);  // as the alarm's signal ends it on Linux
      WaitForSingleObject(process.hProcess, INFINITE);
    }
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    run.status = static_cast<int>(status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  run.screen = ReadBytes(out);
  if (read_errors) run.errors = ReadBytes(err);
  if (!started) {
    run.status = -1;
    run.errors += "cannot start " + program + ": error " + std::to_string(start_error);
  }
  RemoveOnceLetGo(in);
  RemoveOnceLetGo(out);
  if (read_errors) RemoveOnceLetGo(err);
  return run;
}

}  // namespace tests
