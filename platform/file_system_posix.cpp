// The file system on Linux (see file_system.h): a lock is flock(2) on the lock file, a folder is
// held by a flock on the folder itself (released by the kernel when its process ends, however it
// ends), names move by renameat2(2), which refuses to replace and exchanges two folders where the
// file system can, and a tree is removed through descriptors opened without following links.
// Every name is opened with O_NOFOLLOW where a link must not be followed, and with O_CLOEXEC so
// that a printer command started meanwhile inherits no lock.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/file_system.h"
#include "platform/system_files.h"

namespace platform {
namespace {

std::string ErrorText(int error) { return std::strerror(error); }

#if !defined(RENAME_NOREPLACE)
// A C library without renameat2(2) (Emscripten's): it fails as on a kernel without it, and the
// steps that follow each call serve.
constexpr unsigned RENAME_NOREPLACE = 1;
constexpr unsigned RENAME_EXCHANGE = 2;
int renameat2(int, const char*, int, const char*, unsigned) {
  errno = ENOSYS;
  return -1;
}
#endif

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

// A descriptor that holds a flock; closing it lets the lock go.
class DescriptorHold final : public Hold {
 public:
  explicit DescriptorHold(int descriptor) : descriptor_(descriptor) {}
  ~DescriptorHold() override { ::close(descriptor_); }
  DescriptorHold(const DescriptorHold&) = delete;
  DescriptorHold& operator=(const DescriptorHold&) = delete;

 private:
  int descriptor_;
};

// Removes the entry `name` of the folder open as `dir`; false when something stayed, `error`
// holding the first reason.
bool RemoveEntry(int dir, const char* name, int& error) {
  const auto failed = [&error] {
    if (error == 0) error = errno;
    return false;
  };
  struct stat info;
  if (::fstatat(dir, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT || failed();
  if (!S_ISDIR(info.st_mode)) return ::unlinkat(dir, name, 0) == 0 || errno == ENOENT || failed();
  const int folder = OpenRetrying(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
  if (folder < 0) {
    // Replaced by something else since: removed itself, never followed.
    if (errno == ENOTDIR || errno == ELOOP) return ::unlinkat(dir, name, 0) == 0 || failed();
    return failed();
  }
  DIR* stream = ::fdopendir(folder);
  if (stream == nullptr) {
    failed();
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
  for (const std::string& inner : names) {
    removed = RemoveEntry(::dirfd(stream), inner.c_str(), error) && removed;
  }
  ::closedir(stream);
  return (::unlinkat(dir, name, AT_REMOVEDIR) == 0 || errno == ENOENT || failed()) && removed;
}

class PosixFileSystem final : public FileSystem {
 public:
  EntryKind KindOf(const std::string& path) override {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0) return EntryKind::kAbsent;
    if (S_ISDIR(info.st_mode)) return EntryKind::kFolder;
    return S_ISLNK(info.st_mode) ? EntryKind::kLink : EntryKind::kOther;
  }

  Result<std::vector<std::string>> NamesIn(const std::string& dir) override {
    DIR* stream = ::opendir(dir.c_str());
    if (stream == nullptr)
      return FileSystemFailure(Failure::Kind::kCannotOpen, dir, ErrorText(errno));
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(stream)) {
      if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
        names.push_back(entry->d_name);
      }
    }
    ::closedir(stream);
    return names;
  }

  Result<std::string> ReadFile(const std::string& path) override {
    // Opened without waiting, so that a named pipe or a device is refused below rather than waited
    // on; a folder fails as it is read.
    const int file = OpenRetrying(AT_FDCWD, path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    if (file < 0) {
      const int error = errno;
      return FileSystemFailure(Failure::Kind::kCannotOpen, path,
                               error == ELOOP ? "a link stands there" : ErrorText(error));
    }
    struct stat info;
    if (::fstat(file, &info) != 0 || (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode))) {
      ::close(file);
      return FileSystemFailure(Failure::Kind::kCannotOpen, path, "not a file");
    }
    std::string bytes;
    char block[64 * 1024];
    for (;;) {
      const ssize_t got = ::read(file, block, sizeof block);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        const int error = errno;
        ::close(file);
        return FileSystemFailure(Failure::Kind::kCannotRead, path, ErrorText(error));
      }
      if (got == 0) break;
      bytes.append(block, static_cast<size_t>(got));
    }
    ::close(file);
    return bytes;
  }

  Result<std::unique_ptr<WritableFile>> NewFile(const std::string& path) override {
    const int file =
        OpenRetrying(AT_FDCWD, path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
    if (file < 0) return FileSystemFailure(Failure::Kind::kCannotWrite, path, ErrorText(errno));
    return std::unique_ptr<WritableFile>(new DescriptorFile(file, path));
  }

  Result<bool> MakeFolder(const std::string& path) override {
    if (::mkdir(path.c_str(), 0777) == 0) return true;
    if (errno == EEXIST) return false;
    return FileSystemFailure(Failure::Kind::kFolder, path, ErrorText(errno));
  }

  Status MakeFolders(const std::string& path) override {
    std::error_code error;
    std::filesystem::create_directories(PathOf(path), error);
    if (error || KindOf(path) == EntryKind::kAbsent)
      return FileSystemFailure(Failure::Kind::kFolder, path, error.message());
    return {};
  }

  Status Rename(const std::string& from, const std::string& to) override {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
    if (errno != EINVAL && errno != ENOSYS)
      return FileSystemFailure(Failure::Kind::kFolder, from, ErrorText(errno));
    // A file system that cannot refuse to replace: `to` is looked at first, which is one step
    // under the lock that every caller holds while it moves these names.
    if (KindOf(to) != EntryKind::kAbsent)
      return FileSystemFailure(Failure::Kind::kFolder, from, ErrorText(EEXIST));
    if (::rename(from.c_str(), to.c_str()) != 0)
      return FileSystemFailure(Failure::Kind::kFolder, from, ErrorText(errno));
    return {};
  }

  Status RenameOver(const std::string& from, const std::string& to) override {
    if (::rename(from.c_str(), to.c_str()) != 0)
      return FileSystemFailure(Failure::Kind::kFolder, from, ErrorText(errno));
    return {};
  }

  Result<bool> ExchangeFolders(const std::string& a, const std::string& b) override {
    if (renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0) return true;
    if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) return false;
    return FileSystemFailure(Failure::Kind::kFolder, a, ErrorText(errno));
  }

  Status RemoveTree(const std::string& path) override {
    int error = 0;
    if (!RemoveEntry(AT_FDCWD, path.c_str(), error))
      return FileSystemFailure(Failure::Kind::kFolder, path, ErrorText(error));
    return {};
  }

  Result<std::unique_ptr<Hold>> WaitForLock(const std::string& path) override {
    return Lock(path, LOCK_EX);
  }

  Result<std::unique_ptr<Hold>> TryLock(const std::string& path) override {
    return Lock(path, LOCK_EX | LOCK_NB);
  }

  Result<std::unique_ptr<Hold>> HoldFolder(const std::string& path) override {
    const int folder = OpenRetrying(AT_FDCWD, path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (folder < 0) return FileSystemFailure(Failure::Kind::kFolder, path, ErrorText(errno));
    std::unique_ptr<Hold> held(new DescriptorHold(folder));
    if (!LockRetrying(folder, LOCK_EX | LOCK_NB))
      return FileSystemFailure(Failure::Kind::kFolder, path, ErrorText(errno));
    return held;
  }

  bool IsHeld(const std::string& path) override {
    const int look = OpenRetrying(AT_FDCWD, path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (look < 0) return false;
    // The lock is taken only to see whether it can be; closing the descriptor lets it go.
    const bool held = !LockRetrying(look, LOCK_EX | LOCK_NB) && errno == EWOULDBLOCK;
    ::close(look);
    return held;
  }

  std::optional<std::string> FileHeldOpenIn(const std::string&) override { return std::nullopt; }

 private:
  // The lock file `path` opened (made when missing) and locked by `operation`; no Hold when it
  // is LOCK_NB and another process holds the lock.
  static Result<std::unique_ptr<Hold>> Lock(const std::string& path, int operation) {
    const int lock = OpenRetrying(AT_FDCWD, path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW, 0666);
    if (lock < 0) {
      const int error = errno;
      return FileSystemFailure(Failure::Kind::kCannotOpen, path,
                               error == ELOOP ? "a link stands there" : ErrorText(error));
    }
    std::unique_ptr<Hold> held(new DescriptorHold(lock));
    if (!LockRetrying(lock, operation)) {
      if ((operation & LOCK_NB) != 0 && errno == EWOULDBLOCK) return std::unique_ptr<Hold>();
      return FileSystemFailure(Failure::Kind::kFolder, path, ErrorText(errno));
    }
    return held;
  }
};

}  // namespace

FileSystem& SystemFileSystem() {
  static PosixFileSystem system;
  return system;
}

}  // namespace platform
