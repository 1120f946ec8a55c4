// The command line of a dialogue program: with no argument the dialogue runs; --help (or -h)
// prints the usage on standard output, --version prints "PROGRAM X.Y.Z"; any other argument prints
// the usage on standard error. The dialogue never starts when there is an argument.
#ifndef CONSOLE_COMMAND_LINE_H_
#define CONSOLE_COMMAND_LINE_H_

#include <optional>
#include <string_view>

namespace console {

struct ProgramInfo {
  std::string_view name;     // as the user types it
  std::string_view version;  // X.Y.Z
  std::string_view usage;    // the whole text, ending with a line feed
};

// The exit status when the arguments end the program before the dialogue (0 after --help or
// --version, 2 after anything else), or nullopt when there is no argument.
std::optional<int> HandleArguments(int argc, char** argv, const ProgramInfo& program);

}  // namespace console

#endif  // CONSOLE_COMMAND_LINE_H_
