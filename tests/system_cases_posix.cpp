// What the end-to-end tests expect on Linux (see system_cases.h).
#include <filesystem>

#include "tests/system_cases.h"

namespace tests {

const char kDefaultPrinter[] = "/dev/lp0";

const char kDevice[] = "/dev/zero";

const char kMissingPrinter[] = "/dev/no-such-printer";

std::string CaptureCommand(const std::string& file) { return "|" CAPTURE_EXE " " + file; }

InstalledCopy InstallCopy(const std::string& program, const std::string& prefix) {
  namespace fs = std::filesystem;
  fs::create_directories(fs::path(prefix) / "bin");
  fs::create_directories(fs::path(prefix) / "share/handicap");
  const fs::path root = fs::canonical(prefix);  // the program names its own folder so
  const fs::path copy = root / "bin" / fs::path(program).filename();
  fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
  return {copy.string(), (root / "share/handicap/PACE.DAT").string()};
}

// (handicap's and prnsetup's name '|lp -o raw' too; pacecard's sentence is shorter)
const char* const kOwnPrinterHelp[2] = {"a device or file path", "'|command'"};
const char* const kOtherSystemsPrinterHelp[2] = {"a printer by its Windows name", "\\\\SERVER"};

const bool kWindowsNamesRefused = false;

std::string Joined(std::initializer_list<std::string> parts) {
  std::string path;
  for (const std::string& part : parts) path += (path.empty() ? "" : "/") + part;
  return path;
}

}  // namespace tests
