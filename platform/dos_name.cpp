// DOS file names (see dos_name.h).
#include "platform/dos_name.h"

#include <strings.h>

#include <filesystem>
#include <system_error>

namespace platform {

std::string TrimTrailingBlanks(std::string_view field) {
  size_t end = field.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(field.substr(0, end + 1));
}

std::string FileNameFromBase(std::string_view base_name, std::string_view suffix) {
  return TrimTrailingBlanks(base_name) + std::string(suffix);
}

std::string ResolveExisting(const std::string& name) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (name.empty() || fs::exists(name, error)) return name;
  fs::path path(name);
  fs::path directory = path.parent_path();
  std::string wanted = path.filename().string();
  std::string match;
  int matches = 0;
  for (const auto& entry :
       fs::directory_iterator(directory.empty() ? fs::path(".") : directory, error)) {
    std::string candidate = entry.path().filename().string();
    if (strcasecmp(candidate.c_str(), wanted.c_str()) == 0) {
      match = (directory / candidate).string();
      ++matches;
    }
  }
  return matches == 1 ? match : name;
}

}  // namespace platform
