// Replays fuzz inputs without the fuzzing engine: every file named on the command line, or every
// file in every directory named, goes through the target once. Used by the tests to keep each
// crash the fuzzers found (and the seed inputs) as a regression case in every build. A name that
// is neither a file nor a directory, or a directory without a file, fails the replay.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

int Replay(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  int inputs = 0;
  for (int i = 1; i < argc; ++i) {
    std::filesystem::path path(argv[i]);
    int replayed = 0;
    if (std::filesystem::is_directory(path)) {
      for (const auto& entry : std::filesystem::directory_iterator(path)) {
        if (entry.is_regular_file()) replayed += Replay(entry.path());
      }
    } else if (std::filesystem::is_regular_file(path)) {
      replayed += Replay(path);
    }
    if (replayed == 0) {
      std::fprintf(stderr, "replay: no input in %s\n", argv[i]);
      return 1;
    }
    inputs += replayed;
  }
  std::printf("replayed %d inputs\n", inputs);
  return 0;
}
