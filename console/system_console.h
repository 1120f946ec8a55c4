// The system's side of the console (console_posix.cpp, console_windows.cpp): the descriptors of
// standard input and output, which carry bytes unchanged (on Windows in binary mode), and the size
// of the terminal standard error shows on.
#ifndef CONSOLE_SYSTEM_CONSOLE_H_
#define CONSOLE_SYSTEM_CONSOLE_H_

#include <cstddef>
#include <cstdint>

namespace console::system_console {

// The console speaks UTF-8, as the program's text is: on Windows the console window's code pages
// for output and input are set to UTF-8 (and put back by RestoreTextConsole, which StartProgram
// also leaves to the end of the process); on Linux the terminal is left as it is.
void UseTextConsole();
void RestoreTextConsole();

// Whether standard output is a terminal (a console window on Windows).
bool OutputIsTerminal();
// Whether the system limits the size of the files the process writes (Linux's RLIMIT_FSIZE).
bool FileSizeLimited();
// One write request to standard output: the count of bytes written, or -1 on a failure.
int64_t WriteOutput(const char* bytes, size_t size);
// One read request from the descriptor: the count of bytes read, 0 at the end, -1 on a failure.
// On Windows a console's typed line is read as the characters typed and handed on in UTF-8.
int64_t ReadInput(int descriptor, char* out, size_t size);

// The size of the terminal (the console window on Windows) that standard error shows on. When
// standard error is not a terminal, or the system does not say, it counts as 24 rows of 80.
struct TerminalSize {
  int rows = 24;
  int columns = 80;
};
TerminalSize ErrorTerminalSize();

}  // namespace console::system_console

#endif  // CONSOLE_SYSTEM_CONSOLE_H_
