// Fuzz target fuzz_pace_data: the input is a data file, written to a private directory made once
// per process and read with ReadPaceData. Whatever the bytes, the reader either gives the values of
// the file's first four lines (LF ends a line, a CR before it is dropped, a last line without a
// line end counts) or, for a file of fewer than four lines, ends the run with " File NAME Is Too
// Short".
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "pace/pace_data.h"
#include "platform/files.h"
#include "platform/run_failure.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// A directory of this process's own, removed when the process ends.
class PrivateDirectory {
 public:
  PrivateDirectory() {
    // A name no other directory has: made, not found.
    std::random_device random;
    std::error_code error;
    do {
      path_ =
          std::filesystem::temp_directory_path() / ("pace-data-fuzz-" + std::to_string(random()));
    } while (!std::filesystem::create_directory(path_, error) && !error);
    if (error) std::abort();
  }
  ~PrivateDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

bool SameValue(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static PrivateDirectory directory;
  static const std::string name = (directory.path() / "PACE.DAT").string();
  std::FILE* file = std::fopen(name.c_str(), "wb");
  if (file == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);

  platform::TextLines text(std::string_view(reinterpret_cast<const char*>(data), size));
  std::vector<float> expected;
  for (std::string_view line; expected.size() < 4 && text.Next(line);) {
    expected.push_back(pace::ParsePaceDataLine(line));
  }

  const platform::Result<pace::PaceData> values = pace::ReadPaceData(name + "   ");
  if (values.ok()) {
    Check(expected.size() == 4);
    Check(SameValue(values->value1, expected[0]) && SameValue(values->value2, expected[1]) &&
          SameValue(values->reference_intercept, expected[2]) &&
          SameValue(values->reference_slope, expected[3]));
  } else {
    Check(expected.size() < 4);
    Check(values.failure() == platform::Failure::TooShort(name));
  }
  return 0;
}
