// What the end-to-end tests expect on Windows (see system_cases.h).
#include <filesystem>

#include "platform/system_files.h"
#include "tests/system_cases.h"

namespace tests {

const char kDefaultPrinter[] = "LPT1";

// Windows has no /dev: a device name of its own that no device has.
const char kDevice[] = "NUL";

const char kMissingPrinter[] = "\\\\.\\NO-SUCH-PRINTER";

std::string CaptureCommand(const std::string& file) {
  // The command interpreter wants the program's Windows path, drive letter and backslashes.
  namespace fs = std::filesystem;
  return "|" + platform::TextOf(fs::absolute(platform::PathOf(CAPTURE_EXE)).make_preferred()) +
         " " + file;
}

std::string Joined(std::initializer_list<std::string> parts) {
  std::string path;
  for (const std::string& part : parts) path += (path.empty() ? "" : "\\") + part;
  return path;
}

}  // namespace tests
