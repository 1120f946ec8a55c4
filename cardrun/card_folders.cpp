// The cards' folders and the names refused for them (see card_folders.h).
#include "cardrun/card_folders.h"

#include <cctype>

#include "platform/file_name_rules.h"
#include "platform/staged_folder.h"
#include "platform/system_files.h"

namespace cardrun {
namespace {

// `name` in lower case (ASCII letters alone).
std::string Lower(std::string name) {
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

// Whether a card's folder would bear a name of the kind the run keeps for the files it works
// with beside the folders (platform/staged_folder.h: .NAME.lock, .NAME.staging-TOKEN,
// .NAME.aside-TOKEN), in any case: such a folder would be taken for another card's.
bool IsTheRunsOwnName(const std::string& name) {
  const std::string lower = Lower(name);
  return lower.starts_with(".") || lower.find(".staging-") != std::string::npos ||
         lower.find(".aside-") != std::string::npos || lower.ends_with(".lock");
}

}  // namespace

std::optional<std::string> CardFolderRefusal(const std::string& path, const std::string& name) {
  if (name.empty()) return path + ": not a card's file name";
  const bool pattern = name.find_first_of("*?") != std::string::npos;
  if (const std::optional<std::string> why = platform::WhyNotAFileName(name); why && !pattern) {
    return path + ": the card's folder cannot be named " + name + ": " + *why;
  }
  if (name.size() > platform::kLongestFolderName) {
    return path + ": the card's name is too long: " + std::to_string(name.size()) + " bytes, " +
           std::to_string(platform::kLongestFolderName) + " at most";
  }
  if (IsTheRunsOwnName(name)) {
    return path + ": a card named " + name +
           " would be taken for pacecard's own working files: a card's name may not begin with a "
           "dot, hold .staging- or .aside-, or end in .lock";
  }
  return std::nullopt;
}

std::optional<std::string> CardFolders::Add(const std::string& path, const std::string& name) {
  const std::string key = platform::FileNameKey(name);
  if (const auto earlier = paths_.find(key); earlier != paths_.end()) {
    return path + " and " + earlier->second + " both write into " + name + "/";
  }
  paths_.emplace(key, path);
  return std::nullopt;
}

}  // namespace cardrun
