// The names Windows refuses (see file_name_rules.h).
#include "platform/file_name_rules.h"

namespace platform {

std::optional<std::string> WhyNotAFileName(std::string_view name) {
  return WhyNotAWindowsFileName(name);
}

std::optional<std::string> WhyNotAFilePath(std::string_view path) {
  const size_t folder_end = path.find_last_of("/\\:");  // a folder, or a drive ("C:X.DRF")
  return WhyNotAWindowsFileName(folder_end == std::string_view::npos ? path
                                                                     : path.substr(folder_end + 1));
}

}  // namespace platform
