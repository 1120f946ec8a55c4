// For the tests of a program in a console window of its own, under Wine. Finds the running process
// of the given program name, attaches to its console and writes the text of the console's window
// to a file in UTF-8, one line per row, trailing blanks dropped; with --key, then presses a key in
// it; with --type TEXT, types the characters of TEXT (UTF-8 on the command line; "\n" is Enter).
// Exit status 0 when it did, 1 when no such process runs, 2 when its console cannot be reached.
//   console_window.exe pacecard.exe screen.txt [--key | --type TEXT]
// With --run, it makes a console, types TEXT ahead into it, runs COMMAND in it, waits for it to
// end, and writes the window's text as the program left it; the status is 3 when the console's
// output code page is not what it was before the program ran.
//   console_window.exe --run screen.txt TEXT COMMAND
#include <windows.h>
// (after windows.h, which it needs)
#include <tlhelp32.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

DWORD ProcessNamed(const wchar_t* name) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  DWORD found = 0;
  for (BOOL more = Process32FirstW(snapshot, &entry); more;
       more = Process32NextW(snapshot, &entry)) {
    if (_wcsicmp(entry.szExeFile, name) == 0) found = entry.th32ProcessID;
  }
  CloseHandle(snapshot);
  return found;
}

std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size,
                      nullptr, nullptr);
  return text;
}

HANDLE ConsoleFile(const wchar_t* name) {
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     nullptr, OPEN_EXISTING, 0, nullptr);
}

// Writes the text of the attached console's window, up to the cursor's row, to `file`.
bool WriteScreen(const wchar_t* file) {
  HANDLE screen = ConsoleFile(L"CONOUT$");
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(screen, &info)) return false;
  std::string text;
  for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
    std::wstring line(static_cast<size_t>(info.dwSize.X), L' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(screen, line.data(), info.dwSize.X, COORD{0, row}, &read);
    line.resize(read);
    while (!line.empty() && line.back() == L' ') line.pop_back();
    text += Utf8(line) + "\n";
  }
  FILE* out = _wfopen(file, L"wb");
  if (out == nullptr) return false;
  std::fwrite(text.data(), 1, text.size(), out);
  std::fclose(out);
  return true;
}

// Types `text` into the attached console, each character a key pressed and let go.
bool Type(const wchar_t* text) {
  std::wstring typed;
  for (const wchar_t* c = text; *c != L'\0'; ++c) {
    if (c[0] == L'\\' && c[1] == L'n') {
      typed += L'\r';
      ++c;
    } else {
      typed += *c;
    }
  }
  HANDLE keyboard = ConsoleFile(L"CONIN$");
  for (wchar_t c : typed) {
    INPUT_RECORD keys[2]{};
    for (int i = 0; i < 2; ++i) {
      KEY_EVENT_RECORD& key = keys[i].Event.KeyEvent;
      keys[i].EventType = KEY_EVENT;
      key.bKeyDown = i == 0;
      key.wRepeatCount = 1;
      // The key that gives the character, as a keyboard would say; 0 for one it has not.
      const SHORT scan = VkKeyScanW(c);
      key.wVirtualKeyCode = c == L'\r' ? VK_RETURN : (scan == -1 ? 0 : scan & 0xFF);
      key.wVirtualScanCode =
          static_cast<WORD>(MapVirtualKeyW(key.wVirtualKeyCode, MAPVK_VK_TO_VSC));
      key.uChar.UnicodeChar = c;
    }
    DWORD written = 0;
    if (!WriteConsoleInputW(keyboard, keys, 2, &written)) return false;
  }
  return true;
}

int Run(const wchar_t* screen, const wchar_t* text, const wchar_t* command) {
  // A console of this process's own, which the program shares and which stays, with its window's
  // text, after the program ends.
  FreeConsole();
  if (!AllocConsole()) return 2;
  const UINT before = GetConsoleOutputCP();
  if (!Type(text)) return 2;
  std::wstring line = command;
  STARTUPINFOW start{};
  start.cb = sizeof(start);
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = ConsoleFile(L"CONIN$");
  start.hStdOutput = start.hStdError = ConsoleFile(L"CONOUT$");
  SetHandleInformation(start.hStdInput, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  SetHandleInformation(start.hStdOutput, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  PROCESS_INFORMATION child{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start,
                      &child)) {
    return 1;
  }
  WaitForSingleObject(child.hProcess, 60000);
  if (!WriteScreen(screen)) return 2;
  return GetConsoleOutputCP() == before ? 0 : 3;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc == 5 && std::wcscmp(argv[1], L"--run") == 0) return Run(argv[2], argv[3], argv[4]);
  if (argc < 3) return 2;
  const DWORD process = ProcessNamed(argv[1]);
  if (process == 0) return 1;
  FreeConsole();
  if (!AttachConsole(process)) return 2;
  if (!WriteScreen(argv[2])) return 2;
  if (argc > 3 && std::wcscmp(argv[3], L"--key") == 0) return Type(L" ") ? 0 : 2;
  if (argc > 4 && std::wcscmp(argv[3], L"--type") == 0) return Type(argv[4]) ? 0 : 2;
  return 0;
}
