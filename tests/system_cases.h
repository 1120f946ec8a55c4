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

// A path that pacecard joins of its folders and a file name: with the system's separator, "/" on
// Linux, "\\" on Windows (the folder the user named stays as written).
std::string Joined(std::initializer_list<std::string> parts);

}  // namespace tests

#endif  // TESTS_SYSTEM_CASES_H_
