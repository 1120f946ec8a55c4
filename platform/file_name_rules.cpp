// Windows' rules for file names (see file_name_rules.h).
#include "platform/file_name_rules.h"

#include <array>

namespace platform {
namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The device `stem` names (CON, COM1, ...), as Windows spells it; empty when none.
std::string DeviceName(std::string_view stem) {
  std::string upper;
  for (char c : stem) upper += Upper(c);
  for (const char* device : {"CON", "PRN", "AUX", "NUL"}) {
    if (upper == device) return upper;
  }
  if (upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
      upper[3] >= '1' && upper[3] <= '9') {
    return upper;
  }
  return {};
}

}  // namespace

std::optional<std::string> WhyNotAWindowsFileName(std::string_view name) {
  if (name.empty()) return "a name cannot be empty";
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 0x20) {
      return std::string("a name on Windows cannot hold a control character");
    }
    if (std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos) {
      return std::string("a name on Windows cannot hold the character ") + c;
    }
  }
  if (name.back() == '.') return std::string("a name on Windows cannot end with a dot");
  if (name.back() == ' ') return std::string("a name on Windows cannot end with a blank");
  // The device's name is what comes before the first dot, its trailing blanks dropped.
  std::string_view stem = name.substr(0, name.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
  if (const std::string device = DeviceName(stem); !device.empty()) {
    return device + " is the name of a device on Windows";
  }
  return std::nullopt;
}

}  // namespace platform
