// What the end-to-end tests expect on Linux (see system_cases.h).
#include "tests/system_cases.h"

namespace tests {

const char kDefaultPrinter[] = "/dev/lp0";

const char kDevice[] = "/dev/zero";

const char kMissingPrinter[] = "/dev/no-such-printer";

std::string CaptureCommand(const std::string& file) { return "|" CAPTURE_EXE " " + file; }

std::string Joined(std::initializer_list<std::string> parts) {
  std::string path;
  for (const std::string& part : parts) path += (path.empty() ? "" : "/") + part;
  return path;
}

}  // namespace tests
