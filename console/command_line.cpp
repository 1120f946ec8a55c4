// The command line of a dialogue program (see command_line.h).
#include "console/command_line.h"

#include <cstdio>
#include <string>

namespace console {

std::optional<int> HandleArguments(int argc, char** argv, const ProgramInfo& program) {
  // argc may be 0, so this also guards the read of argv[1].
  if (argc <= 1) return std::nullopt;
  const std::string_view argument = argv[1];
  // Only a lone option counts: --help x has argc 3 and falls through to the error branch and
  // status 2.
  if (argc == 2 && (argument == "--help" || argument == "-h")) {
    std::fwrite(program.usage.data(), 1, program.usage.size(), stdout);
    return 0;
  }
  if (argc == 2 && argument == "--version") {
    // A string_view need not end in a NUL, so %.*s is given its length, as an int.
    std::printf("%.*s %.*s\n", static_cast<int>(program.name.size()), program.name.data(),
                static_cast<int>(program.version.size()), program.version.data());
    return 0;
  }
  std::fprintf(stderr, "%.*s: unknown argument '%s'\n", static_cast<int>(program.name.size()),
               program.name.data(), argv[1]);
  std::fwrite(program.usage.data(), 1, program.usage.size(), stderr);
  return 2;
}

}  // namespace console
