// A folder put in place whole (see staged_folder.h): the names beside it and the order of the
// steps; what each step asks of the system is in staged_folder_system.h.
#include "platform/staged_folder.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string_view>
#include <system_error>

#include "platform/system_files.h"
#include "staged_folder_system.h"

namespace platform {

struct StagedFolder::Hold {
  staging::Handle handle;
};

namespace staging {
namespace {

std::string Beside(const std::string& dir, const std::string& name) {
  return TextOf(PathOf(dir) / PathOf(name));
}
std::string LockName(const std::string& name) { return "." + name + ".lock"; }
std::string StagingName(const std::string& name, const std::string& token) {
  return "." + name + ".staging-" + token;
}
std::string AsideName(const std::string& name, const std::string& token) {
  return "." + name + ".aside-" + token;
}

// Whether `entry` is `.NAME.<kind>-TOKEN`, a token as UniqueToken makes them.
bool IsLeftover(std::string_view entry, const std::string& name, std::string_view kind) {
  const std::string head = "." + name + "." + std::string(kind) + "-";
  if (entry.size() <= head.size() || entry.substr(0, head.size()) != head) return false;
  const std::string_view token = entry.substr(head.size());
  return std::all_of(token.begin(), token.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '-';
  });
}

void MakeDir(const std::string& dir) {
  std::error_code error;
  std::filesystem::create_directories(PathOf(dir), error);
  if (error || KindOf(dir) == Kind::kAbsent) {
    throw FolderFailure(dir + ": the folder cannot be made: " + error.message());
  }
}

}  // namespace

std::string UniqueToken() {
  static std::atomic<unsigned> calls{0};
  static const unsigned seed = std::random_device{}();
  char token[48];
  std::snprintf(token, sizeof token, "%lx-%x-%x", ProcessId(), seed, calls.fetch_add(1));
  return token;
}

std::string PublishByTwoRenames(const std::string& staging, const std::string& final,
                                const std::string& aside) {
  std::string why = Rename(final, aside);
  if (!why.empty()) {
    const std::string held = FileHeldOpen(final);
    if (!held.empty()) return held + " is open in another program";
    return why;
  }
  why = Rename(staging, final);
  if (!why.empty()) {
    Rename(aside, final);
    return why;
  }
  RemoveTree(aside);
  return "";
}

void ClearLeftovers(const std::string& dir, const std::string& name) {
  std::vector<std::string> asides;
  for (const std::string& entry : NamesIn(dir)) {
    const std::string path = Beside(dir, entry);
    if (IsLeftover(entry, name, "staging")) {
      // A file's staging is written under the place's lock, so that one standing now is dead.
      if (KindOf(path) != Kind::kFolder || !StagingHeld(path)) RemoveTree(path);
    } else if (IsLeftover(entry, name, "aside")) {
      asides.push_back(path);
    }
  }
  // A folder stands aside only while its run holds the place's lock: any found now is dead.
  std::sort(asides.begin(), asides.end());
  const std::string final = Beside(dir, name);
  for (const std::string& aside : asides) {
    if (KindOf(final) == Kind::kAbsent && KindOf(aside) == Kind::kFolder &&
        Rename(aside, final).empty()) {
      continue;
    }
    RemoveTree(aside);
  }
}

}  // namespace staging

namespace {

// Why a folder cannot be put in place of what stands under its name; empty when it can.
std::string InTheWay(const std::string& final) {
  switch (staging::KindOf(final)) {
    case staging::Kind::kLink:
      return "a link of that name is there";
    case staging::Kind::kOther:
      return "a file of that name is there";
    default:
      return "";
  }
}

}  // namespace

StagedFolder::StagedFolder(const std::string& dir, const std::string& name, const std::string& what)
    : dir_(dir), name_(name), what_(what), final_(staging::Beside(dir, name)) {
  // Looked at first, so that no work is done for a folder that cannot be put in place.
  if (const std::string why = InTheWay(final_); !why.empty()) {
    throw FolderFailure(final_ + ": " + what_ + " cannot be made: " + why);
  }
  staging::MakeDir(dir_);
  staging::Handle lock = staging::WaitForLock(staging::Beside(dir_, staging::LockName(name_)));
  staging::ClearLeftovers(dir_, name_);
  // Made and held under the place's lock, so that no other run's clearing sees it unheld.
  do {
    staging_ = staging::Beside(dir_, staging::StagingName(name_, staging::UniqueToken()));
  } while (!staging::MakeFolder(staging_));
  hold_ = std::make_unique<Hold>();
  try {
    hold_->handle = staging::HoldStaging(staging_);
  } catch (const FolderFailure&) {
    staging::RemoveTree(staging_);
    throw;
  }
}

StagedFolder::~StagedFolder() {
  if (published_) return;
  hold_.reset();
  staging::RemoveTree(staging_);
}

void StagedFolder::Publish() {
  staging::Handle lock = staging::WaitForLock(staging::Beside(dir_, staging::LockName(name_)));
  // The place's lock keeps every other run's clearing away from here on; a folder cannot move
  // while this run holds it open on some systems.
  hold_.reset();
  if (const std::string why = InTheWay(final_); !why.empty()) {
    throw FolderFailure(final_ + ": " + what_ + " cannot be made: " + why);
  }
  std::string why;
  if (staging::KindOf(final_) == staging::Kind::kAbsent) {
    why = staging::Rename(staging_, final_);
  } else {
    switch (staging::ExchangeFolders(staging_, final_, why)) {
      case staging::Exchange::kDone:
        published_ = true;
        staging::RemoveTree(staging_);  // the previous folder, now under the staging name
        return;
      case staging::Exchange::kUnsupported:
        why = staging::PublishByTwoRenames(
            staging_, final_,
            staging::Beside(dir_, staging::AsideName(name_, staging::UniqueToken())));
        break;
      case staging::Exchange::kFailed:
        break;
    }
  }
  if (!why.empty()) {
    throw FolderFailure(final_ + ": " + what_ + " cannot be put in place: " + why +
                        "; the previous one is kept");
  }
  published_ = true;
}

void ReplaceFileWhole(const std::string& dir, const std::string& name,
                      const std::function<std::string()>& bytes) {
  staging::MakeDir(dir);
  staging::Handle lock = staging::WaitForLock(staging::Beside(dir, staging::LockName(name)));
  staging::ClearLeftovers(dir, name);
  const std::string final = staging::Beside(dir, name);
  if (staging::KindOf(final) == staging::Kind::kFolder) {
    throw FolderFailure(final + ": cannot be written: a folder of that name is there");
  }
  const std::string staging =
      staging::Beside(dir, staging::StagingName(name, staging::UniqueToken()));
  std::string why = staging::WriteNewFile(staging, bytes());
  if (why.empty()) why = staging::RenameOver(staging, final);
  if (!why.empty()) {
    staging::RemoveTree(staging);
    throw FolderFailure(final + ": cannot be written: " + why + "; the previous file is kept");
  }
}

}  // namespace platform
