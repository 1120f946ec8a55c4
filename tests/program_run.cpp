// Running built programs for end-to-end tests (see program_run.h).
#include "tests/program_run.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/system_files.h"
#include "tests/program_start.h"

namespace tests {

ProgramRun RunProgram(const std::string& program, const std::string& directory,
                      const std::string& answers,
                      const std::map<std::string, std::string>& environment,
                      const std::vector<std::string>& arguments) {
  return StartAndWait(program, directory, answers, environment, arguments, true);
}

ProgramRun RunProgramErrorsUnread(const std::string& program, const std::string& directory,
                                  const std::string& answers) {
  return StartAndWait(program, directory, answers, {}, {}, false);
}

std::string ReadBytes(const std::string& path) {
  std::ifstream file(platform::PathOf(path), std::ios::binary);  // a UTF-8 name on Windows too
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream file(platform::PathOf(path), std::ios::binary | std::ios::trunc);
  file << bytes;
}

bool FileExists(const std::string& path) { return std::filesystem::exists(platform::PathOf(path)); }

std::map<std::string, std::string> FilesUnder(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> files;
  if (!fs::is_directory(folder)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      files[fs::relative(entry.path(), folder).string()] =
          ReadBytes(platform::TextOf(entry.path()));
    }
  }
  return files;
}

}  // namespace tests
