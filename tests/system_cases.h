// What the end-to-end tests expect differently on Linux and on Windows (system_cases_posix.cpp,
// system_cases_windows.cpp), each with its reason.
#ifndef TESTS_SYSTEM_CASES_H_
#define TESTS_SYSTEM_CASES_H_

#include <initializer_list>
#include <string>

namespace tests {

// The printer with LPT1 unset, as the usage names it: Linux's first parallel port /dev/lp0,
// Windows' own device LPT1.
extern const char kDefaultPrinter[];

// A printer target that cannot be opened: a device that is not there.
extern const char kMissingPrinter[];

// A device that is no file: one that gives bytes for ever on Linux, Windows' own NUL.
extern const char kDevice[];

// The LPT1 setting that pipes the printer to the capture program, which writes `file` (in the
// program's directory) with exactly the bytes it receives.
std::string CaptureCommand(const std::string& file);

// A path that pacecard joins of its folders and a file name: with the system's separator, "/" on
// Linux, "\\" on Windows (the folder the user named stays as written).
std::string Joined(std::initializer_list<std::string> parts);

}  // namespace tests

#endif  // TESTS_SYSTEM_CASES_H_
