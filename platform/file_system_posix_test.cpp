// Linux's file system as FileSystem words it: its failures in the system's texts, the same as
// MemoryFileSystem's for the same calls (so that what the tests in memory expect is what Linux
// says), a full disk (a real tmpfs, which needs root) reported with the system's words, and a
// folder held by one process seen by another.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/memory_file_system.h"
#include "platform/scratch_directory.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string MessageOf(const Status& status) {
  return status.ok() ? "done" : status.failure().file + ": " + status.failure().what;
}

template <typename T>
std::string MessageOf(const Result<T>& result) {
  return result.ok() ? "done" : MessageOf(Status(result.failure()));
}

// The same calls, on the disk and in memory, each from the same tree, fail alike: the same kind,
// the same file, the same words.
TEST(FileSystemOnLinux, FailsInTheWordsTheFileSystemInMemoryUses) {
  ScratchDirectory dir;
  MemoryFileSystem memory;
  ScratchDirectory::Write("file", "x");
  memory.AddFile("file", "x");
  fs::create_directories("folder/inner");
  memory.AddFolder("folder/inner");
  fs::create_symlink("file", "link");
  memory.AddLink("link", "file");
  fs::create_symlink("nothing", "dangling");
  memory.AddLink("dangling", "nothing");
  Result<std::unique_ptr<Hold>> disk_hold = SystemFileSystem().HoldFolder("folder/inner");
  Result<std::unique_ptr<Hold>> memory_hold = memory.HoldFolder("folder/inner");
  ASSERT_TRUE(disk_hold.ok() && memory_hold.ok());

  struct Case {
    const char* call;
    std::function<Status(FileSystem&)> failing;
    std::string want;
  };
  const auto status = [](auto result) -> Status {
    if (result.ok()) return {};
    return result.failure();
  };
  const std::vector<Case> cases = {
      {"a new file where one stands", [&](FileSystem& f) { return status(f.NewFile("file")); },
       "file: File exists"},
      {"a new file over a link to nothing",
       [&](FileSystem& f) { return status(f.NewFile("dangling")); }, "dangling: File exists"},
      {"a new file in no folder", [&](FileSystem& f) { return status(f.NewFile("none/f")); },
       "none/f: No such file or directory"},
      {"a new file under a file", [&](FileSystem& f) { return status(f.NewFile("file/f")); },
       "file/f: Not a directory"},
      {"a rename onto a name taken", [&](FileSystem& f) { return f.Rename("folder", "file"); },
       "folder: File exists"},
      {"a rename into itself", [&](FileSystem& f) { return f.Rename("folder", "folder/inner/x"); },
       "folder: Invalid argument"},
      {"a rename of nothing", [&](FileSystem& f) { return f.Rename("none", "x"); },
       "none: No such file or directory"},
      {"a file renamed over a folder",
       [&](FileSystem& f) { return f.RenameOver("file", "folder"); }, "file: Is a directory"},
      {"a folder renamed over a file",
       [&](FileSystem& f) { return f.RenameOver("folder", "link"); }, "folder: Not a directory"},
      {"an exchange with nothing",
       [&](FileSystem& f) { return status(f.ExchangeFolders("folder", "none")); },
       "folder: No such file or directory"},
      {"folders through a file", [&](FileSystem& f) { return f.MakeFolders("file/sub"); },
       "file/sub: Not a directory"},
      {"folders where a link leads nowhere",
       [&](FileSystem& f) { return f.MakeFolders("dangling"); }, "dangling: File exists"},
      {"a folder in no folder", [&](FileSystem& f) { return status(f.MakeFolder("none/sub")); },
       "none/sub: No such file or directory"},
      {"a link read", [&](FileSystem& f) { return status(f.ReadFile("link")); },
       "link: a link stands there"},
      {"a folder read", [&](FileSystem& f) { return status(f.ReadFile("folder")); },
       "folder: Is a directory"},
      {"nothing read", [&](FileSystem& f) { return status(f.ReadFile("none")); },
       "none: No such file or directory"},
      {"a file listed", [&](FileSystem& f) { return status(f.NamesIn("file")); },
       "file: Not a directory"},
      {"a link locked", [&](FileSystem& f) { return status(f.WaitForLock("link")); },
       "link: a link stands there"},
      {"a folder locked", [&](FileSystem& f) { return status(f.WaitForLock("folder")); },
       "folder: Is a directory"},
      {"a link held", [&](FileSystem& f) { return status(f.HoldFolder("link")); },
       "link: Not a directory"},
      {"a file held", [&](FileSystem& f) { return status(f.HoldFolder("file")); },
       "file: Not a directory"},
      {"a folder held twice", [&](FileSystem& f) { return status(f.HoldFolder("folder/inner")); },
       "folder/inner: Resource temporarily unavailable"},
  };
  for (const Case& c : cases) {
    const Status on_disk = c.failing(SystemFileSystem());
    const Status in_memory = c.failing(memory);
    EXPECT_EQ(MessageOf(on_disk), c.want) << c.call;
    EXPECT_EQ(MessageOf(in_memory), c.want) << c.call;
    if (!on_disk.ok() && !in_memory.ok()) {
      EXPECT_EQ(on_disk.failure(), in_memory.failure()) << c.call;
    }
  }
}

// A tmpfs of `kilobytes`, mounted on `at` (made) for the test's lifetime.
class SmallDisk {
 public:
  SmallDisk(const std::string& at, int kilobytes) : at_(at) {
    fs::create_directories(at);
    const std::string options = "size=" + std::to_string(kilobytes) + "k";
    mounted_ = mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) == 0;
    error_ = errno;
  }
  ~SmallDisk() {
    if (mounted_) umount2(at_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  std::string why() const { return std::strerror(error_); }

 private:
  std::string at_;
  bool mounted_ = false;
  int error_ = 0;
};

// A file written past a full disk fails with the system's words, from the Append that reached
// the disk or from Close for what waited in the buffer; a file that fits is written whole.
TEST(FileSystemOnLinux, AFullDiskIsSaidInTheSystemsWords) {
  ScratchDirectory dir;
  SmallDisk disk("disk", 64);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs (" << disk.why() << "): needs root";
  FileSystem& files = SystemFileSystem();
  struct Case {
    const char* what;
    std::vector<std::string> pieces;
  };
  const std::vector<Case> cases = {
      {"one piece larger than the disk", {std::string(128 * 1024, 'a')}},
      {"small pieces, the last ones in the buffer at Close",
       std::vector<std::string>(128 * 1024 / 100, std::string(100, 'b'))},
  };
  for (const Case& c : cases) {
    Result<std::unique_ptr<WritableFile>> file = files.NewFile("disk/full");
    ASSERT_TRUE(file.ok()) << MessageOf(file);
    Status failed;
    for (const std::string& piece : c.pieces) {
      if (failed = (*file)->Append(piece); !failed.ok()) break;
    }
    const Status closed = (*file)->Close();
    EXPECT_EQ(MessageOf(failed.ok() ? closed : failed), "disk/full: No space left on device")
        << c.what;
    EXPECT_EQ(MessageOf(closed), "disk/full: No space left on device") << c.what;  // it sticks
    ASSERT_EQ(MessageOf(files.RemoveTree("disk/full")), "done");
  }
  const std::string fits(32 * 1024, 'c');
  EXPECT_EQ(MessageOf(WriteNewFile(files, "disk/fits", fits)), "done");
  EXPECT_EQ(ScratchDirectory::Read("disk/fits"), fits);
}

// A folder one process holds is seen held by another, until the holder ends, however it ends.
TEST(FileSystemOnLinux, AFolderHeldByAProcessIsSeenHeldByAnotherUntilItEnds) {
  ScratchDirectory dir;
  fs::create_directories("s");
  int held[2], end[2];
  ASSERT_EQ(pipe(held), 0);
  ASSERT_EQ(pipe(end), 0);
  const pid_t child = fork();
  if (child == 0) {
    Result<std::unique_ptr<Hold>> hold = SystemFileSystem().HoldFolder("s");
    char byte = hold.ok() ? 'h' : 'x';
    if (write(held[1], &byte, 1) != 1 || read(end[0], &byte, 1) != 1) _exit(4);
    _exit(0);  // the hold is let go by the system, as at a kill
  }
  char byte = 0;
  ASSERT_EQ(read(held[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'h');
  EXPECT_TRUE(SystemFileSystem().IsHeld("s"));
  EXPECT_EQ(MessageOf(SystemFileSystem().HoldFolder("s")), "s: Resource temporarily unavailable");
  ASSERT_EQ(write(end[1], "e", 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_FALSE(SystemFileSystem().IsHeld("s"));
  for (int descriptor : {held[0], held[1], end[0], end[1]}) close(descriptor);
}

}  // namespace
}  // namespace platform
