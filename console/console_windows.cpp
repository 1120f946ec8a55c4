// The console's side of Windows (see system_console.h and console.h): standard input and output
// in binary mode, their descriptors read and written as they are.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "console/console.h"
#include "console/system_console.h"

namespace console {
namespace system_console {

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
