// The desktop on Windows (see desktop.h): a console of the program's own, pages opened by the
// shell, a key read from the console.
#include <windows.h>
// (after windows.h, which they need)
#include <objbase.h>
#include <shellapi.h>

#include <filesystem>
#include <system_error>

#include "platform/desktop.h"
#include "platform/system_files.h"
#include "platform/wide_text.h"

namespace platform {

bool StartedFromDesktop() {
  DWORD processes[2];
  if (GetConsoleProcessList(processes, 2) != 1) return false;  // 0: no console; 2: shared
  DWORD mode;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0 &&
         GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

const char kDesktopHelp[] =
    "\n\nStarted from the desktop (a card dropped on pacecard.exe or opened from Explorer, in a "
    "window of its own), pacecard writes into the folder pacecard beside the first card unless "
    "-o says otherwise, opens the page in the browser unless --no-open, and after a problem keeps "
    "its window open until a key is pressed unless --no-wait; 'start pacecard' and scheduled "
    "tasks count as the desktop: give them --no-wait. From cmd.exe, PowerShell or a script "
    "nothing of this happens: --open asks for the page.";

Status OpenInBrowser(const std::string& page) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(PathOf(page), error);
  if (error) return Failure{Failure::Kind::kCannotOpen, page, 0, "cannot be opened in the browser"};
  // The shell's handlers may be COM objects, which want the thread in a single-threaded apartment.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  const HINSTANCE opened =
      ShellExecuteW(nullptr, L"open", absolute.wstring().c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  if (SUCCEEDED(com)) CoUninitialize();
  // A value above 32 is success, as ShellExecute has always said.
  if (reinterpret_cast<INT_PTR>(opened) <= 32)
    return Failure{Failure::Kind::kCannotOpen, page, 0, "cannot be opened in the browser"};
  return {};
}

void WaitForKey() {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  FlushConsoleInputBuffer(input);  // a key pressed before the question does not answer it
  for (;;) {
    INPUT_RECORD record;
    DWORD read = 0;
    if (ReadConsoleInputW(input, &record, 1, &read) == 0 || read == 0) return;
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) return;
  }
}

}  // namespace platform
