// What the end-to-end tests expect on Windows (see system_cases.h).
#include <filesystem>

#include "platform/system_files.h"
#include "tests/system_cases.h"

namespace tests {

const char kDefaultPrinter[] = "the Windows default printer";

// Windows has no /dev: a device name of its own that no device has.
const char kDevice[] = "NUL";

const char kMissingPrinter[] = "\\\\.\\NO-SUCH-PRINTER";

std::string CaptureCommand(const std::string& file) {
  // The command interpreter wants the program's Windows path, drive letter and backslashes.
  namespace fs = std::filesystem;
  return "|" + platform::TextOf(fs::absolute(platform::PathOf(CAPTURE_EXE)).make_preferred()) +
         " " + file;
}

InstalledCopy InstallCopy(const std::string& program, const std::string& prefix) {
  namespace fs = std::filesystem;
  const fs::path root = fs::absolute(platform::PathOf(prefix)).make_preferred();
  fs::create_directories(root);
  const fs::path copy = root / platform::PathOf(program).filename();
  fs::copy_file(platform::PathOf(program), copy, fs::copy_options::overwrite_existing);
  return {platform::TextOf(copy), platform::TextOf(root / "PACE.DAT")};
}

const char* const kOwnPrinterHelp[2] = {"a printer by its Windows name", "(\\\\SERVER\\PRINTER)"};
const char* const kOtherSystemsPrinterHelp[2] = {"|lp -o raw", "/dev/"};

const bool kWindowsNamesRefused = true;

std::string Joined(std::initializer_list<std::string> parts) {
  std::string path;
  for (const std::string& part : parts) path += (path.empty() ? "" : "\\") + part;
  return path;
}

}  // namespace tests
