// The start of a program on Linux (see program.h).
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <vector>

#include "platform/file_names.h"
#include "platform/program.h"
#include "platform/system_files.h"

namespace platform {

void StartProgram() { std::signal(SIGPIPE, SIG_IGN); }

void EndProgram() {}

unsigned long ProcessId() { return static_cast<unsigned long>(::getpid()); }

std::string InstalledDataFile() {
  namespace fs = std::filesystem;
  std::vector<fs::path> places;
  if (const fs::path program = ProgramFolder(); !program.empty()) {
    places.push_back(program / kStandardDataFile);
    places.push_back(program.parent_path() / "share/handicap" / kStandardDataFile);
  }
  places.push_back(fs::path(HANDICAP_DATA_DIR) / kStandardDataFile);
  for (const fs::path& place : places) {
    std::error_code error;
    if (fs::is_regular_file(place, error)) return TextOf(place.lexically_normal());
  }
  return {};
}

ProgramArguments::ProgramArguments(int argc, char** argv, Wildcards)
    : arguments_(argv, argv + argc) {
  for (std::string& argument : arguments_) pointers_.push_back(argument.data());
  pointers_.push_back(nullptr);
}

}  // namespace platform
