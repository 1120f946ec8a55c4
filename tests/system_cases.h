// What the end-to-end tests expect differently on Linux and on Windows (system_cases_posix.cpp,
// system_cases_windows.cpp), each with its reason.
#ifndef TESTS_SYSTEM_CASES_H_
#define TESTS_SYSTEM_CASES_H_

#include <initializer_list>
#include <string>

namespace tests {

// The printer with LPT1 unset, as the usage names it: Linux's first parallel port /dev/lp0, the
// Windows default printer (through the spooler).
extern const char kDefaultPrinter[];

// A printer target that cannot be opened: a device that is not there.
extern const char kMissingPrinter[];

// A device that is no file: one that gives bytes for ever on Linux, Windows' own NUL.
extern const char kDevice[];

// The LPT1 setting that pipes the printer to the capture program, which writes `file` (in the
// program's directory) with exactly the bytes it receives.
std::string CaptureCommand(const std::string& file);

// A copy of `program` placed under `prefix` as the package places it, and the path of the data file
// installed with it, as the program names it: on Linux PREFIX/bin/NAME and
// PREFIX/share/handicap/PACE.DAT (the .deb's /usr/bin and /usr/share/handicap), on Windows
// PREFIX\NAME.exe with PACE.DAT beside it (the folder of the zip or the installer).
struct InstalledCopy {
  std::string program;
  std::string data_file;
};
InstalledCopy InstallCopy(const std::string& program, const std::string& prefix);

// Words of the printer's setting that every program's help has on this system, and those of the
// other system that it must not have: on Linux a device or file path or a command; on Windows
// printers by their Windows names and shared printers, and never Linux's '|lp -o raw' or /dev/.
extern const char* const kOwnPrinterHelp[2];
extern const char* const kOtherSystemsPrinterHelp[2];

// Whether the names Windows cannot give a file (CON, a trailing dot, ...) are refused: on
// Windows, where they would open a device or name another file; not on Linux, which takes them.
extern const bool kWindowsNamesRefused;

// A path that pacecard joins of its folders and a file name: with the system's separator, "/" on
// Linux, "\\" on Windows (the folder the user named stays as written).
std::string Joined(std::initializer_list<std::string> parts);

}  // namespace tests

#endif  // TESTS_SYSTEM_CASES_H_
