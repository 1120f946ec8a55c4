// FileSystem: the one way the staged card folders, the files put in place whole and the files
// written into them reach the disk, so that the same steps run on Linux, on Windows and, in
// tests, on a file system held in memory (memory_file_system.h). It has what those callers need
// and no more: new files written piece by piece, names moved in one step, folders made and
// removed, locks and holds that say a run is live, and a look at what stands under a name.
//
// What a caller may rely on, on every implementation:
// - Nothing is ever written, moved or removed through a link at the last part of a path: a
//   symbolic link, a junction or any other reparse point is a name of its own (EntryKind::kLink),
//   created over never, renamed itself, removed itself, its target untouched. The folders on the
//   way to the last part are followed as the system follows them.
// - A failure is a Failure (result.h) whose `file` is the path at fault and whose `what` is the
//   reason alone, as the system words it ("No space left on device", "File exists"), or where the
//   implementation knows better a phrase of its own ("a link stands there"). The caller words the
//   whole account around it.
// - A lock or hold lasts while its Hold lives, and ends with the process however it ends.
// - SystemFileSystem() may be used from any thread at once; so may MemoryFileSystem.
#ifndef PLATFORM_FILE_SYSTEM_H_
#define PLATFORM_FILE_SYSTEM_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace platform {

// What stands under a name, the name itself looked at: a symbolic link, junction or other
// reparse point is kLink, its target never looked at; kOther is any file that is not a folder.
enum class EntryKind { kAbsent, kFolder, kLink, kOther };

// A new file open for writing. Bytes may wait in a buffer (of 4 KB, the block the writers of
// files.h send) until it is full or the file is closed, so that a failure of those bytes is
// reported by a later Append or by Close. The first failure sticks: every later Append does
// nothing and returns it, and Close closes the file and returns it. A failure is kCannotWrite,
// `file` the file's path. Destroyed without Close, the file is closed and a failure goes unsaid.
class WritableFile {
 public:
  virtual ~WritableFile() = default;
  virtual Status Append(std::string_view bytes) = 0;
  // Writes what waits in the buffer and closes the file; once only.
  virtual Status Close() = 0;
};

// The real systems' new file: a descriptor opened by the system's NewFile, written through a
// buffer of 4 KB, a failure worded by the C library (errno).
class DescriptorFile final : public WritableFile {
 public:
  DescriptorFile(int descriptor, std::string path);
  ~DescriptorFile() override;
  DescriptorFile(const DescriptorFile&) = delete;
  DescriptorFile& operator=(const DescriptorFile&) = delete;

  Status Append(std::string_view bytes) override;
  Status Close() override;

 private:
  static constexpr size_t kBufferSize = 4096;

  Failure Failed() const;
  bool Flush();
  // False with error_ set when the bytes did not all go; a write that writes nothing is a disk
  // that is full.
  bool WriteAll(const char* bytes, size_t size);

  int descriptor_;
  const std::string path_;
  int error_ = 0;  // the first failure's errno
  char buffer_[kBufferSize];
  size_t buffered_ = 0;
};

// A lock on a lock file or a hold on a folder, let go when destroyed (or when the process ends).
class Hold {
 public:
  virtual ~Hold() = default;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // --- Looking. ---

  // What stands under `path`; kAbsent too when it cannot be looked at.
  virtual EntryKind KindOf(const std::string& path) = 0;
  // The names in the folder `dir` (a link standing as `dir` is followed), without "." and "..",
  // in no order to rely on. kCannotOpen when the folder cannot be read.
  virtual Result<std::vector<std::string>> NamesIn(const std::string& dir) = 0;
  // The bytes of the file `path`, read whole, for a small file; a link or anything else that is not
  // a plain file (a named pipe, a device) standing there is refused, never followed or waited on.
  // kCannotOpen, or kCannotRead when it fails as it is read.
  virtual Result<std::string> ReadFile(const std::string& path) = 0;

  // --- Making and moving names. Each is one step: done whole or not at all. ---

  // Creates the file `path`, where nothing may stand (a link neither), and opens it for writing.
  // kCannotWrite.
  virtual Result<std::unique_ptr<WritableFile>> NewFile(const std::string& path) = 0;
  // The same file written whole with `bytes` and closed, in one call: NewFile, Append and Close,
  // the first failure returned. Windows words a failure of this call in the system's words and
  // one of a file written piece by piece in the C runtime's, as each of the two has always been
  // worded there; elsewhere the two are worded alike.
  virtual Status WriteNewFile(const std::string& path, std::string_view bytes);
  // Makes the folder `path`: true when made, false when something stands under the name already.
  // kFolder when it cannot be made for another reason.
  virtual Result<bool> MakeFolder(const std::string& path) = 0;
  // Makes the folder `path` and every missing folder above it; done when it stands already.
  // kFolder.
  virtual Status MakeFolders(const std::string& path) = 0;
  // Renames `from` to `to`, where nothing may stand. kFolder, `file` being `from`.
  virtual Status Rename(const std::string& from, const std::string& to) = 0;
  // Renames the file `from` to `to`, replacing the file (or link) that stands there. kFolder,
  // `file` being `from`; where a program holds `to` open so that it cannot be replaced, `what`
  // is "TO is open in another program".
  virtual Status RenameOver(const std::string& from, const std::string& to) = 0;
  // Exchanges the folders `a` and `b` in one step: false, nothing moved, where the system or the
  // file system cannot exchange two names. kFolder when it can but fails.
  virtual Result<bool> ExchangeFolders(const std::string& a, const std::string& b) = 0;
  // Removes `path` and, when it is a folder, everything in it, depth first, never through a link.
  // Done when nothing stands there. kFolder when something stayed (what could go is gone).
  virtual Status RemoveTree(const std::string& path) = 0;

  // --- Locks and holds, seen by every process. ---

  // Waits for the exclusive lock of the lock file `path`, made (empty) when missing. kCannotOpen
  // when the file cannot be opened or made ("a link stands there" for a link), kFolder when it
  // cannot be locked.
  virtual Result<std::unique_ptr<Hold>> WaitForLock(const std::string& path) = 0;
  // The same lock without waiting: no Hold (null) when another process holds it.
  virtual Result<std::unique_ptr<Hold>> TryLock(const std::string& path) = 0;
  // Holds the folder `path`, which this process has just made, so that IsHeld says so to every
  // process until the Hold goes. kFolder.
  virtual Result<std::unique_ptr<Hold>> HoldFolder(const std::string& path) = 0;
  // Whether some process (this one too) holds the folder `path`; false for a link.
  virtual bool IsHeld(const std::string& path) = 0;
  // A file in `folder`, at any depth, that a program holds open so that the folder cannot be
  // renamed (on Windows); never one where an open file does not stop a rename (on Linux).
  virtual std::optional<std::string> FileHeldOpenIn(const std::string& folder) = 0;
};

// A failure of a file system's call, as every implementation gives it: `file` the path at fault,
// `what` the reason alone (the caller words the account around it).
inline Failure FileSystemFailure(Failure::Kind kind, std::string path, std::string reason) {
  return {kind, std::move(path), 0, std::move(reason)};
}

// The file system of the system the program runs on: one instance for the whole process.
FileSystem& SystemFileSystem();

// files.WriteNewFile(path, bytes).
inline Status WriteNewFile(FileSystem& files, const std::string& path, std::string_view bytes) {
  return files.WriteNewFile(path, bytes);
}

}  // namespace platform

#endif  // PLATFORM_FILE_SYSTEM_H_
