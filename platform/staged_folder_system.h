// What a staged folder (staged_folder.h) asks of the system: locks held while a process lives,
// names that move in one step, and removal that never follows a link. staged_folder_posix.cpp
// and staged_folder_windows.cpp implement it and the build picks one; staged_folder.cpp puts the
// steps in their order, the same on every system. For staged_folder.cpp and its tests alone.
#ifndef PLATFORM_STAGED_FOLDER_SYSTEM_H_
#define PLATFORM_STAGED_FOLDER_SYSTEM_H_

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform::staging {

// An open descriptor or handle, closed when destroyed (which releases a lock taken on it).
class Handle {
 public:
  Handle() = default;
  explicit Handle(intptr_t value) : value_(value) {}
  Handle(Handle&& other) noexcept : value_(std::exchange(other.value_, kNone)) {}
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      Close();
      value_ = std::exchange(other.value_, kNone);
    }
    return *this;
  }
  ~Handle() { Close(); }
  void Close();
  bool is_open() const { return value_ != kNone; }
  intptr_t value() const { return value_; }

 private:
  static constexpr intptr_t kNone = -1;  // no descriptor; no handle either
  intptr_t value_ = kNone;
};

// What stands under a name, the name itself looked at: a symbolic link, junction or other
// reparse point is kLink, its target never looked at; kOther is any other file.
enum class Kind { kAbsent, kFolder, kLink, kOther };
Kind KindOf(const std::string& path);

// Waits for the exclusive lock of the lock file `path`, made when missing; the lock lasts as
// long as the handle, or the process. Throws FolderFailure (a link standing there among them).
Handle WaitForLock(const std::string& path);

// Makes the folder `path`: false when anything stands under the name already. Throws
// FolderFailure when it cannot be made for another reason.
bool MakeFolder(const std::string& path);

// This run's hold on the staging folder `path`, which it has just made: until the handle is
// closed or the process ends, StagingHeld says so to every process. Throws FolderFailure.
Handle HoldStaging(const std::string& path);
bool StagingHeld(const std::string& path);

// Renames `from` to `to`, where nothing may stand: empty when done, else why not.
std::string Rename(const std::string& from, const std::string& to);
// Renames the file `from` over the file `to`: empty when done, else why not.
std::string RenameOver(const std::string& from, const std::string& to);

// Exchanges the folders `a` and `b` in one step, where the system and the file system can.
enum class Exchange { kDone, kUnsupported, kFailed };
Exchange ExchangeFolders(const std::string& a, const std::string& b, std::string& why);

// Removes `path` and, when it is a folder, what it holds, never through a link (a link is
// removed itself). False when something stayed.
bool RemoveTree(const std::string& path);

// The names in the folder `dir`, without "." and ".."; empty when it cannot be read.
std::vector<std::string> NamesIn(const std::string& dir);

// A file in `folder` that another program holds open so that the folder cannot be renamed;
// empty when there is none (always, where an open file never stops a rename).
std::string FileHeldOpen(const std::string& folder);

// Makes the file `path`, where nothing may stand, with `bytes`, and closes it: empty when done,
// else why not.
std::string WriteNewFile(const std::string& path, const std::string& bytes);

// This process's id.
unsigned long ProcessId();

// --- The order of the steps, the same on every system (staged_folder.cpp). ---

// A text of letters a-f, digits and '-' that no other process or call has used.
std::string UniqueToken();

// Puts the finished folder `staging` in place of the folder `final`: the previous folder moves
// to `aside`, the staging folder to `final`, and the previous folder is removed; when the second
// rename fails the previous folder is put back. Empty when done, else why not. Under the
// place's lock.
std::string PublishByTwoRenames(const std::string& staging, const std::string& final,
                                const std::string& aside);

// Clears what killed runs left of NAME in DIR: an aside folder is put back when NAME is absent,
// else removed; a staging folder no live run holds is removed. Under the place's lock.
void ClearLeftovers(const std::string& dir, const std::string& name);

}  // namespace platform::staging

#endif  // PLATFORM_STAGED_FOLDER_SYSTEM_H_
