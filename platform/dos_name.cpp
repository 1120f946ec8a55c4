// DOS file names (see dos_name.h).
#include "platform/dos_name.h"

#include <filesystem>
#include <system_error>

#include "platform/system_files.h"

namespace platform {
namespace {

// Equal ignoring the case of ASCII letters, as DOS names compare.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

}  // namespace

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
  const fs::path path = PathOf(name);
  if (name.empty() || fs::exists(path, error)) return name;
  const fs::path directory = path.parent_path();
  const std::string wanted = TextOf(path.filename());
  std::string match;
  int matches = 0;
  for (const auto& entry :
       fs::directory_iterator(directory.empty() ? fs::path(".") : directory, error)) {
    const fs::path candidate = entry.path().filename();
    if (EqualIgnoringCase(TextOf(candidate), wanted)) {
      match = TextOf(directory / candidate);
      ++matches;
    }
  }
  return matches == 1 ? match : name;
}

}  // namespace platform
