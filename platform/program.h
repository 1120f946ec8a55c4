// The start of a program on this system (program_posix.cpp, program_windows.cpp).
//
// StartProgram, first thing in main: standard input, output and error carry bytes unchanged (on
// Windows they are put in binary mode; on Linux they are so already), and a printer command that
// exits early is a printer failure, not the end of the program (on Linux SIGPIPE is ignored).
//
// On Windows a console is told that the program's text is UTF-8 (console/system_console.h), and
// EndProgram, which the end of the process calls, or a program that ends by std::_Exit before it,
// puts the console's code pages back.
//
// ProcessId: this process's id, which no other live process has (a part of the names a run makes
// beside others', platform/staged_folder.h).
//
// ProgramArguments: the arguments as UTF-8 text. On Windows they are taken from the wide command
// line, and, when asked, an argument that is not an option and holds * or ? in its last part is
// replaced by the names of the files it matches, in name order, behind its folder as written
// (cmd.exe and PowerShell leave wildcards to the program); one that matches nothing stays as it
// is. On Linux they are the bytes given, which the shell has expanded.
//
// InstalledDataFile: the standard data file (PACE.DAT) installed with the programs, for a current
// folder that has none: on Windows the one beside the program's .exe (the folder it was installed
// or unpacked into); on Linux the one beside the program, else in the share folder of the
// program's prefix (/usr/bin/handicap: /usr/share/handicap/PACE.DAT), else in that of the prefix
// the build was configured for. Empty when none of them is a file.
#ifndef PLATFORM_PROGRAM_H_
#define PLATFORM_PROGRAM_H_

#include <string>
#include <vector>

namespace platform {

void StartProgram();
void EndProgram();

unsigned long ProcessId();

std::string InstalledDataFile();

class ProgramArguments {
 public:
  enum class Wildcards { kKept, kExpanded };

  ProgramArguments(int argc, char** argv, Wildcards wildcards = Wildcards::kKept);
  ProgramArguments(const ProgramArguments&) = delete;
  ProgramArguments& operator=(const ProgramArguments&) = delete;

  int argc() const { return static_cast<int>(arguments_.size()); }
  // argv()[argc()] is a null pointer, as main's is.
  char** argv() { return pointers_.data(); }

 private:
  std::vector<std::string> arguments_;
  std::vector<char*> pointers_;
};

}  // namespace platform

#endif  // PLATFORM_PROGRAM_H_
