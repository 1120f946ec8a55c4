// Scratch directories for the tests, made one way: NewScratchDirectory(NAME) is a new, empty
// directory scratch/NAME-PID-R under the current directory (R at random: the WebAssembly build's
// programs under node all have one process number), kept after the test (the end-to-end
// tests run the programs in it, and what a failed test left there can be looked at); a
// ScratchDirectory object makes a new one the current directory for its lifetime, as the
// programs work on files in the current directory, and removes it afterwards.
#ifndef PLATFORM_SCRATCH_DIRECTORY_H_
#define PLATFORM_SCRATCH_DIRECTORY_H_

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace platform {

inline std::string NewScratchDirectory(const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::current_path() / "scratch" /
                       (name + "-" + std::to_string(getpid()) + "-" +
                        std::to_string(std::random_device()() % 1000000));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string();
}

// The names in the folder `dir`, sorted: what a test expects to stand there.
inline std::vector<std::string> Entries(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class ScratchDirectory {
 public:
  ScratchDirectory()
      : previous_(std::filesystem::current_path()),
        path_(NewScratchDirectory("unit-" + std::to_string(++made_))) {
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
  static inline int made_ = 0;  // by this process, so that each is new
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

}  // namespace platform

#endif  // PLATFORM_SCRATCH_DIRECTORY_H_
