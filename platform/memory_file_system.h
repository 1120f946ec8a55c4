// MemoryFileSystem: a FileSystem (file_system.h) held in memory, for the tests of what is written
// through the seam (no disk, no root, no second process needed) and for a build that has no disk
// of its own. A test sets up a tree, sets the faults and the other processes it wants, runs the
// steps and looks at the tree they left.
//
// It keeps the real file systems' rules, and where Linux and Windows differ the stricter one, so
// that steps that work here work on both:
// - A path's parts are split as the system splits them, from the top of the tree whether or not
//   the path is absolute; "." is skipped and ".." is the folder above.
// - A link holds its target's text (from the link's folder, or from the top when it is
//   absolute). It is followed on the way to a path's last part, and at the last part only by
//   NamesIn, MakeFolders, TreeOf and FileHeldOpenIn, as on the real systems; never by the rest.
// - A file open for writing (here, and not yet closed or destroyed) or held open elsewhere, a
//   locked lock file and a held folder cannot be renamed, replaced, exchanged or removed, nor can
//   any folder above them (Windows' rule). Two folders can be exchanged in one step (Linux's)
//   unless SetExchangeSupported(false) says otherwise, as on Windows.
// - A failure's text is the one Linux's C library gives for the same error ("File exists",
//   "No space left on device"), the same on every system, so that a test's expected messages
//   are one text.
//
// What a test can set, none of which hangs or sleeps:
// - Faults (FailNth): the Nth call of a kind of change fails, changing nothing, with the text
//   given; the calls that change the tree are counted from the moment the fault is set.
// - A full disk (LeaveRoom): the files' bytes may grow by N more; a write beyond writes what fits
//   and fails with "No space left on device". Removing files makes room again.
// - Another live process holding a lock file or folder (HoldElsewhere): IsHeld says so, HoldFolder
//   fails, and WaitForLock, which would wait, calls the test's OnLockWait instead, once; if the
//   lock is still held when that returns (or no OnLockWait is set) it fails with "Resource
//   deadlock avoided" rather than wait for ever. The same happens when this process waits for a
//   lock it holds itself, which on a real system would never end. TryLock gives no Hold then.
// - Another program holding a file open (OpenElsewhere), as on Windows: the folders above it
//   cannot be renamed, and FileHeldOpenIn names it.
// - The death of this process after its Nth change (DieAfterNthChange): every later call that
//   would change the tree changes nothing and fails, its locks, holds and files are let go as a
//   system lets go of a killed process's, and StartNextProcess begins the next run on what it
//   left.
// It is safe to use from several threads at once; OnLockWait is called with no lock of its own
// held, so that it may call back. It outlives the files and holds it gives.
#ifndef PLATFORM_MEMORY_FILE_SYSTEM_H_
#define PLATFORM_MEMORY_FILE_SYSTEM_H_

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace platform {

struct MemoryNode;  // a folder, file or link of the tree (memory_file_system.cpp)

class MemoryFileSystem final : public FileSystem {
 public:
  // The kinds of calls that change the tree, as FailNth counts them.
  enum class Change {
    kAny,         // every one below
    kCreate,      // NewFile
    kWrite,       // WritableFile::Append
    kClose,       // WritableFile::Close
    kMakeFolder,  // MakeFolder, MakeFolders
    kRename,      // Rename, RenameOver, ExchangeFolders (where it is supported)
    kRemove,      // RemoveTree
    kLock,        // WaitForLock (its failure is the lock file's opening)
    kHold,        // HoldFolder
  };

  MemoryFileSystem();
  ~MemoryFileSystem() override;
  MemoryFileSystem(const MemoryFileSystem&) = delete;
  MemoryFileSystem& operator=(const MemoryFileSystem&) = delete;

  EntryKind KindOf(const std::string& path) override;
  Result<std::vector<std::string>> NamesIn(const std::string& dir) override;
  Result<std::string> ReadFile(const std::string& path) override;
  Result<std::unique_ptr<WritableFile>> NewFile(const std::string& path) override;
  Result<bool> MakeFolder(const std::string& path) override;
  Status MakeFolders(const std::string& path) override;
  Status Rename(const std::string& from, const std::string& to) override;
  Status RenameOver(const std::string& from, const std::string& to) override;
  Result<bool> ExchangeFolders(const std::string& a, const std::string& b) override;
  Status RemoveTree(const std::string& path) override;
  Result<std::unique_ptr<Hold>> WaitForLock(const std::string& path) override;
  Result<std::unique_ptr<Hold>> TryLock(const std::string& path) override;
  Result<std::unique_ptr<Hold>> HoldFolder(const std::string& path) override;
  bool IsHeld(const std::string& path) override;
  std::optional<std::string> FileHeldOpenIn(const std::string& folder) override;

  // --- Setting up, as a test does: no rule or fault stops these, and none is counted. ---

  // The file `path` with `bytes`, and the folders above it; a file or link there is replaced.
  void AddFile(const std::string& path, const std::string& bytes);
  // The folder `path` and the folders above it.
  void AddFolder(const std::string& path);
  // A link `path` to `target` (which need not stand), and the folders above it.
  void AddLink(const std::string& path, const std::string& target);

  // Every entry under the folder `folder` (a link there followed), by its path inside it, parts
  // joined by '/': a file's bytes, "/" for a folder, "-> TARGET" for a link. Empty when there is
  // no such folder.
  std::map<std::string, std::string> TreeOf(const std::string& folder = "");
  // How many calls that change the tree this process has made.
  int changes() const;

  // --- Faults. ---

  // The `nth` call of `change` from now on (1 for the next) fails with `why`, changing nothing.
  // Faults set together count side by side; each fails one call.
  void FailNth(Change change, int nth, const std::string& why = "Input/output error");
  // How many faults set have not failed a call yet.
  int faults_waiting() const;
  // Drops the faults that have not failed a call yet.
  void ClearFaults();
  // The disk holds `bytes` more bytes of files than it does now.
  void LeaveRoom(size_t bytes);
  void SetExchangeSupported(bool supported);

  // --- Other processes, and this one's end. ---

  // Another live process holds the lock file or folder `path` (a lock file is made, empty, when
  // nothing stands there).
  void HoldElsewhere(const std::string& path);
  // Another program holds the file `path` open.
  void OpenElsewhere(const std::string& path);
  // The other process or program lets go of `path`.
  void LetGo(const std::string& path);
  // Called with the lock file's path when WaitForLock finds the lock held: the moment a real
  // system would wait, at which the test may look and let go.
  void OnLockWait(std::function<void(const std::string& lock_file)> wait);

  // This process dies right after its `nth` change from now (0: at once).
  void DieAfterNthChange(int nth);
  bool dead() const;
  // This process ends, dead or not (its locks, holds and open files let go, its objects left
  // powerless), and the next one starts on the tree as it is, its count of changes at 0.
  void StartNextProcess();

 private:
  using Node = MemoryNode;
  struct Found;
  struct Fault;
  class File;
  class Held;

  Found Find(const std::string& path, bool follow_last) const;
  // WaitForLock (`wait`) or TryLock.
  Result<std::unique_ptr<Hold>> Lock(const std::string& path, bool wait);
  std::optional<Failure> Begin(Change change, const std::string& path, Failure::Kind kind);
  void Die();
  void EndProcess();
  void Release(uint64_t hold);
  Status Append(File& file, std::string_view bytes);
  Status Close(File& file, bool counted);
  size_t BytesInTree() const;
  Node& AddPath(const std::string& path);

  mutable std::mutex mutex_;
  std::shared_ptr<Node> top_;
  std::vector<Fault> faults_;
  std::optional<size_t> capacity_;
  bool exchange_supported_ = true;
  std::function<void(const std::string&)> on_lock_wait_;
  std::optional<int> die_at_;  // the count of changes at which this process dies
  bool dead_ = false;
  int changes_ = 0;
  uint64_t next_id_ = 1;
  std::map<uint64_t, std::shared_ptr<Node>> holds_;  // this process's locks and holds, by id
  std::map<uint64_t, File*> files_;                  // this process's open files, by id
};

}  // namespace platform

#endif  // PLATFORM_MEMORY_FILE_SYSTEM_H_
