// The console's side of Windows (see system_console.h and console.h): standard input and output
// in binary mode, their descriptors read and written as they are.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "console/console.h"
#include "console/system_console.h"

namespace console {
namespace system_console {

namespace {

UINT output_code_page = 0;  // the console's before UseTextConsole, 0 when it was not changed
UINT input_code_page = 0;

}  // namespace

void UseTextConsole() {
  const UINT output = GetConsoleOutputCP();  // 0 without a console
  if (output != 0 && output != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) output_code_page = output;
  const UINT input = GetConsoleCP();
  if (input != 0 && input != CP_UTF8 && SetConsoleCP(CP_UTF8)) input_code_page = input;
  // The C library writes an unbuffered stream a byte at a time, and the console would take each
  // byte of a UTF-8 character alone: standard error on a console is buffered, and every writer
  // of it flushes it where a line is to be seen (progress, messages, the end of the process).
  DWORD mode;
  if (GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0) {
    std::setvbuf(stderr, nullptr, _IOFBF, 4096);
  }
}

void RestoreTextConsole() {
  if (output_code_page != 0) SetConsoleOutputCP(output_code_page);
  if (input_code_page != 0) SetConsoleCP(input_code_page);
  output_code_page = input_code_page = 0;
}

bool OutputIsTerminal() {
  DWORD mode;
  return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

bool FileSizeLimited() { return false; }

int64_t WriteOutput(const char* bytes, size_t size) {
  const unsigned int asked = size > 0x40000000u ? 0x40000000u : static_cast<unsigned int>(size);
  return ::_write(1, bytes, asked);
}

int64_t ReadInput(int descriptor, char* out, size_t size) {
  HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor));
  DWORD mode;
  if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0 && size >= 4) {
    // The console's own characters, not its code page's bytes: a UTF-16 unit becomes at most
    // three bytes of UTF-8 (a pair of them four).
    wchar_t typed[1024];
    const DWORD room = static_cast<DWORD>(std::min<size_t>(size / 3, 1024));
    DWORD read = 0;
    if (ReadConsoleW(handle, typed, room, &read, nullptr) == 0) return -1;
    if (read == 0 || typed[0] == L'\x1A') return 0;  // Ctrl+Z at the start of a line: the end
    return WideCharToMultiByte(CP_UTF8, 0, typed, static_cast<int>(read), out,
                               static_cast<int>(size), nullptr, nullptr);
  }
  const unsigned int asked = size > 0x40000000u ? 0x40000000u : static_cast<unsigned int>(size);
  return ::_read(descriptor, out, asked);
}

TerminalSize ErrorTerminalSize() {
  TerminalSize size;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &info) == 0) return size;
  // The window on the buffer, not the buffer: the buffer keeps thousands of lines scrolled away.
  const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  const int columns = info.srWindow.Right - info.srWindow.Left + 1;
  if (rows > 0) size.rows = rows;
  if (columns > 0) size.columns = columns;
  return size;
}

}  // namespace system_console

bool StandardErrorRewritable() {
  HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode;
  if (GetConsoleMode(error, &mode) == 0) return false;  // a file or a pipe
  if ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0) return true;
  // A console that knows the terminal's control sequences only when asked to; an older console
  // refuses, and gets plain lines.
  return SetConsoleMode(error, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

}  // namespace console
