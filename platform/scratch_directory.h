// ScratchDirectory, for tests: makes a fresh empty directory the current directory for the
// lifetime of the object, as the programs work on files in the current directory.
#ifndef PLATFORM_SCRATCH_DIRECTORY_H_
#define PLATFORM_SCRATCH_DIRECTORY_H_

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace platform {

class ScratchDirectory {
 public:
  ScratchDirectory() : previous_(std::filesystem::current_path()) {
    // A name no other directory has: made, not found.
    std::random_device random;
    do {
      path_ = std::filesystem::temp_directory_path() / ("handicap-" + std::to_string(random()));
    } while (!std::filesystem::create_directory(path_));
    std::filesystem::current_path(path_);
  }
  ~ScratchDirectory() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(path_);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  static std::string Read(const std::string& name) {
    std::ifstream file(name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
  }
  static void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
  }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

}  // namespace platform

#endif  // PLATFORM_SCRATCH_DIRECTORY_H_
