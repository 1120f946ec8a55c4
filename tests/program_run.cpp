// Running built programs for end-to-end tests (see program_run.h).
#include "tests/program_run.h"

#include <filesystem>
#include <fstream>
#include <sstream>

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
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << bytes;
}

bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

std::map<std::string, std::string> FilesUnder(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> files;
  if (!fs::is_directory(folder)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      files[fs::relative(entry.path(), folder).string()] = ReadBytes(entry.path().string());
    }
  }
  return files;
}

}  // namespace tests
