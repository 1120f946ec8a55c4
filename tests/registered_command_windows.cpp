// The installer test's hand on Windows' registry: runs a command that the setup program
// registered, as Windows runs it, and says what it ran.
//   registered_command open EXTENSION FILE FOLDER
//     the current user's file type of EXTENSION (HKCU\Software\Classes\EXTENSION, its default
//     value naming the type) and the type's shell\open\command, "%1" replaced by FILE, started
//     in FOLDER as a double-click on FILE in Explorer starts it: in a console of its own, none of
//     this program's handles handed down;
//   registered_command uninstall HKCU|HKLM
//     the QuietUninstallString of handicap's entry in that hive's "Apps & features" list;
//   registered_command shortcut LINK.lnk
//     the shortcut's program with its arguments, in its working folder, as the Start menu
//     starts it (its standard streams this program's).
// It prints "command: " and the command as read, then "run: " and the command line started
// (UTF-8), and ends with the started program's exit status; 100 when a key or value is missing
// or the program cannot be started, with the reason on standard error.
#include <windows.h>
// (after windows.h)
#include <objidl.h>
#include <shlobj.h>

#include <cstdio>
#include <optional>
#include <string>

#include "platform/wide_text.h"

namespace {

constexpr int kNotRun = 100;

std::optional<std::wstring> ReadString(HKEY hive, const std::wstring& key,
                                       const std::wstring& value) {
  DWORD size = 0;
  const wchar_t* name = value.empty() ? nullptr : value.c_str();
  if (RegGetValueW(hive, key.c_str(), name, RRF_RT_REG_SZ, nullptr, nullptr, &size) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  std::wstring text(size / sizeof(wchar_t), L'\0');
  if (RegGetValueW(hive, key.c_str(), name, RRF_RT_REG_SZ, nullptr, text.data(), &size) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  text.resize(size / sizeof(wchar_t));
  while (!text.empty() && text.back() == L'\0') text.pop_back();
  return text;
}

void Say(const char* label, const std::wstring& text) {
  std::printf("%s%s\n", label, platform::Utf8Of(text).c_str());
  std::fflush(stdout);
}

int Fail(const std::wstring& what) {
  std::fprintf(stderr, "registered_command: %s\n", platform::Utf8Of(what).c_str());
  return kNotRun;
}

// How the command is started: with this program's standard streams, or as Explorer starts a
// program, in a new console with none of this program's handles.
enum class Start { kHere, kOwnConsole };

int Run(std::wstring command_line, const wchar_t* folder, Start start = Start::kHere) {
  Say("run: ", command_line);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const bool own = start == Start::kOwnConsole;
  if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, own ? FALSE : TRUE,
                      own ? CREATE_NEW_CONSOLE : 0, nullptr, folder, &startup, &process)) {
    return Fail(L"cannot start the command (error " + std::to_wstring(GetLastError()) + L")");
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = kNotRun;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(status);
}

// The shortcut's target, arguments and working folder, started.
int RunShortcut(const wchar_t* link) {
  if (FAILED(CoInitialize(nullptr))) return Fail(L"cannot start COM");
  IShellLinkW* shortcut = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&shortcut)))) {
    return Fail(L"cannot make a shell link");
  }
  IPersistFile* file = nullptr;
  if (FAILED(shortcut->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) ||
      FAILED(file->Load(link, STGM_READ))) {
    return Fail(L"cannot read the shortcut " + std::wstring(link));
  }
  wchar_t target[MAX_PATH] = L"";
  wchar_t arguments[INFOTIPSIZE] = L"";
  wchar_t folder[MAX_PATH] = L"";
  if (FAILED(shortcut->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH)) ||
      FAILED(shortcut->GetArguments(arguments, INFOTIPSIZE)) ||
      FAILED(shortcut->GetWorkingDirectory(folder, MAX_PATH))) {
    return Fail(L"cannot read the shortcut's command");
  }
  file->Release();
  shortcut->Release();
  Say("command: ", std::wstring(L"\"") + target + L"\" " + arguments);
  Say("in: ", folder);
  return Run(std::wstring(L"\"") + target + L"\" " + arguments, folder[0] ? folder : nullptr);
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argv == nullptr) return Fail(L"cannot read the command line");
  const std::wstring mode = argc > 1 ? argv[1] : L"";
  if (mode == L"open" && argc == 5) {
    const std::wstring classes = L"Software\\Classes\\";
    std::optional<std::wstring> type = ReadString(HKEY_CURRENT_USER, classes + argv[2], L"");
    if (!type) return Fail(L"no file type for " + std::wstring(argv[2]));
    std::optional<std::wstring> command =
        ReadString(HKEY_CURRENT_USER, classes + *type + L"\\shell\\open\\command", L"");
    if (!command) return Fail(L"no open command for the file type " + *type);
    Say("command: ", *command);
    std::wstring filled = *command;
    size_t at = filled.find(L"%1");
    if (at == std::wstring::npos) return Fail(L"the command has no %1");
    filled.replace(at, 2, argv[3]);
    return Run(filled, argv[4], Start::kOwnConsole);
  }
  if (mode == L"uninstall" && argc == 3) {
    const std::wstring hive = argv[2];
    if (hive != L"HKCU" && hive != L"HKLM") return Fail(L"not a hive: " + hive);
    std::optional<std::wstring> command =
        ReadString(hive == L"HKCU" ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE,
                   L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\handicap",
                   L"QuietUninstallString");
    if (!command) return Fail(L"no QuietUninstallString in " + hive);
    Say("command: ", *command);
    return Run(*command, nullptr);
  }
  if (mode == L"shortcut" && argc == 3) return RunShortcut(argv[2]);
  return Fail(
      L"usage: registered_command open EXTENSION FILE FOLDER | uninstall HKCU|HKLM | "
      L"shortcut LINK");
}
