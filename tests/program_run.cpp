// Running built programs for end-to-end tests (see program_run.h).
#include "tests/program_run.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/program_start.h"

namespace tests {

std::string ScratchDirectory(const std::string& name) {
  namespace fs = std::filesystem;
  fs::path dir = fs::current_path() / "scratch" / (name + "-" + std::to_string(ProcessId()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string();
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

}  // namespace tests
