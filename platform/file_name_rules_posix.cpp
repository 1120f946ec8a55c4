// The names Linux refuses (see file_name_rules.h): only those that are not one part of a path.
#include "platform/file_name_rules.h"

namespace platform {

std::optional<std::string> WhyNotAFileName(std::string_view name) {
  if (name.empty()) return "a name cannot be empty";
  if (name.find('/') != std::string_view::npos) return "a name cannot hold the character /";
  return std::nullopt;
}

std::optional<std::string> WhyNotAFilePath(std::string_view) { return std::nullopt; }

}  // namespace platform
