// Runs a built program the way a user does: in a directory of its own, with the answers piped to
// its standard input, and hands back the exact bytes of its screen and its exit status. Every
// end-to-end test runs the programs with it, most through tests/e2e_fixtures.h.
#ifndef TESTS_PROGRAM_RUN_H_
#define TESTS_PROGRAM_RUN_H_

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/scratch_directory.h"

namespace tests {

struct ProgramRun {
  std::string screen;  // standard output, byte for byte
  std::string errors;  // standard error
  int status = -1;     // exit status
};

// A new, empty directory for one test, named after it (the tests' shared scratch directories).
using platform::NewScratchDirectory;

// Runs `program` in `directory` with `answers` on standard input; `environment` is added to the
// environment (a value of "" removes the variable). The run is killed after 20 seconds.
ProgramRun RunProgram(const std::string& program, const std::string& directory,
                      const std::string& answers,
                      const std::map<std::string, std::string>& environment = {},
                      const std::vector<std::string>& arguments = {});

// The same run with standard error sent to /dev/null, where nothing looks at it: `errors` stays
// empty.
ProgramRun RunProgramErrorsUnread(const std::string& program, const std::string& directory,
                                  const std::string& answers);

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);
// Every file under `folder` (none when it is not a folder), by its path relative to it.
std::map<std::string, std::string> FilesUnder(const std::filesystem::path& folder);

}  // namespace tests

#endif  // TESTS_PROGRAM_RUN_H_
