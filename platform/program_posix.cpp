// The start of a program on Linux (see program.h).
#include <unistd.h>

#include <csignal>

#include "platform/program.h"

namespace platform {

void StartProgram() { std::signal(SIGPIPE, SIG_IGN); }

void EndProgram() {}

unsigned long ProcessId() { return static_cast<unsigned long>(::getpid()); }

ProgramArguments::ProgramArguments(int argc, char** argv, Wildcards)
    : arguments_(argv, argv + argc) {
  for (std::string& argument : arguments_) pointers_.push_back(argument.data());
  pointers_.push_back(nullptr);
}

}  // namespace platform
