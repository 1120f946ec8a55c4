// The system's part of a staged folder on Linux (see staged_folder_system.h): a lock is flock(2)
// on the lock file, a staging folder is held by a flock on the folder itself (released by the
// kernel when its run ends, however it ends), two folders are exchanged by renameat2(2), and a
// tree is removed through descriptors opened without following links.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/staged_folder.h"
#include "staged_folder_system.h"

namespace platform::staging {
namespace {

std::string ErrorText(int error) { return std::strerror(error); }

int OpenRetrying(int dir, const char* path, int flags, mode_t mode = 0) {
  int descriptor;
  do {
    descriptor = ::openat(dir, path, flags | O_CLOEXEC, mode);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

bool LockRetrying(int descriptor, int operation) {
  int result;
  do {
    result = ::flock(descriptor, operation);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

// Removes the entry `name` of the folder open as `dir`.
bool RemoveEntry(int dir, const char* name) {
  struct stat info;
  if (::fstatat(dir, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  if (!S_ISDIR(info.st_mode)) return ::unlinkat(dir, name, 0) == 0 || errno == ENOENT;
  const int folder = OpenRetrying(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
  if (folder < 0) {
    // Replaced by something else since: removed itself, never followed.
    if (errno == ENOTDIR || errno == ELOOP) return ::unlinkat(dir, name, 0) == 0;
    return false;
  }
  DIR* stream = ::fdopendir(folder);
  if (stream == nullptr) {
    ::close(folder);
    return false;
  }
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(stream)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
      names.push_back(entry->d_name);
    }
  }
  bool removed = true;
  for (const std::string& inner : names)
    removed = RemoveEntry(::dirfd(stream), inner.c_str()) && removed;
  ::closedir(stream);
  return (::unlinkat(dir, name, AT_REMOVEDIR) == 0 || errno == ENOENT) && removed;
}

}  // namespace

void Handle::Close() {
  if (value_ != kNone) ::close(static_cast<int>(value_));
  value_ = kNone;
}

Kind KindOf(const std::string& path) {
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0) return Kind::kAbsent;
  if (S_ISDIR(info.st_mode)) return Kind::kFolder;
  return S_ISLNK(info.st_mode) ? Kind::kLink : Kind::kOther;
}

Handle WaitForLock(const std::string& path) {
  Handle lock(OpenRetrying(AT_FDCWD, path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW, 0666));
  if (!lock.is_open()) {
    const int error = errno;
    throw FolderFailure(path + ": the lock file cannot be opened: " +
                        (error == ELOOP ? "a link stands there" : ErrorText(error)));
  }
  if (!LockRetrying(static_cast<int>(lock.value()), LOCK_EX)) {
    throw FolderFailure(path + ": cannot be locked: " + ErrorText(errno));
  }
  return lock;
}

bool MakeFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) == 0) return true;
  if (errno == EEXIST) return false;
  throw FolderFailure(path + ": the folder cannot be made: " + ErrorText(errno));
}

Handle HoldStaging(const std::string& path) {
  Handle hold(OpenRetrying(AT_FDCWD, path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW));
  if (!hold.is_open() || !LockRetrying(static_cast<int>(hold.value()), LOCK_EX | LOCK_NB)) {
    throw FolderFailure(path + ": the folder cannot be held: " + ErrorText(errno));
  }
  return hold;
}

bool StagingHeld(const std::string& path) {
  Handle look(OpenRetrying(AT_FDCWD, path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW));
  if (!look.is_open()) return false;
  // The lock is taken only to see whether it can be; closing the handle lets it go.
  return !LockRetrying(static_cast<int>(look.value()), LOCK_EX | LOCK_NB) && errno == EWOULDBLOCK;
}

std::string Rename(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return "";
  if (errno != EINVAL && errno != ENOSYS) return ErrorText(errno);
  // A file system that cannot refuse to replace: it is looked at first, under the place's lock.
  if (KindOf(to) != Kind::kAbsent) return ErrorText(EEXIST);
  return ::rename(from.c_str(), to.c_str()) == 0 ? "" : ErrorText(errno);
}

std::string RenameOver(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? "" : ErrorText(errno);
}

Exchange ExchangeFolders(const std::string& a, const std::string& b, std::string& why) {
  if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0) {
    return Exchange::kDone;
  }
  if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) return Exchange::kUnsupported;
  why = ErrorText(errno);
  return Exchange::kFailed;
}

bool RemoveTree(const std::string& path) { return RemoveEntry(AT_FDCWD, path.c_str()); }

std::vector<std::string> NamesIn(const std::string& dir) {
  std::vector<std::string> names;
  DIR* stream = ::opendir(dir.c_str());
  if (stream == nullptr) return names;
  while (const dirent* entry = ::readdir(stream)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
      names.push_back(entry->d_name);
    }
  }
  ::closedir(stream);
  return names;
}

std::string FileHeldOpen(const std::string&) { return ""; }

std::string WriteNewFile(const std::string& path, const std::string& bytes) {
  const int file =
      OpenRetrying(AT_FDCWD, path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
  if (file < 0) return ErrorText(errno);
  size_t done = 0;
  int error = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = ::write(file, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      error = wrote < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<size_t>(wrote);
  }
  if (::close(file) != 0 && error == 0) error = errno;
  return error == 0 ? "" : ErrorText(error);
}

unsigned long ProcessId() { return static_cast<unsigned long>(::getpid()); }

}  // namespace platform::staging
