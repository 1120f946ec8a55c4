// MemoryFileSystem's own parts: the faults a test sets (the Nth call of a kind, a full disk, a
// refused exchange, a death), the other processes (a lock or folder held elsewhere, a file held
// open elsewhere), the stricter rule of open and held names, links on the way, and the texts of
// its failures. The rules it shares with the real file systems are file_system_test.cpp's.
#include "platform/memory_file_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/system_files.h"

namespace platform {
namespace {

using Change = MemoryFileSystem::Change;
using Tree = std::map<std::string, std::string>;

// `path` written with '/' as this system writes paths, as the file system gives them back.
std::string Native(const std::string& path) { return TextOf(PathOf(path).make_preferred()); }

std::string MessageOf(const Status& status) {
  return status.ok() ? "done" : status.failure().file + ": " + status.failure().what;
}

template <typename T>
std::string MessageOf(const Result<T>& result) {
  return result.ok() ? "done" : result.failure().file + ": " + result.failure().what;
}

// A script of one call of each kind, in order, and the tree after each; its files and holds live
// in the script, so that a step may use what an earlier one opened.
struct Script {
  std::unique_ptr<WritableFile> file;
  std::unique_ptr<Hold> lock, hold;

  // The steps; each returns what its call returned.
  std::vector<std::function<Status(MemoryFileSystem&)>> Steps() {
    return {
        [](MemoryFileSystem& files) { return files.MakeFolders("out/sub"); },
        [this](MemoryFileSystem& files) -> Status {
          Result<std::unique_ptr<WritableFile>> made = files.NewFile("out/a");
          if (!made.ok()) return made.failure();
          file = std::move(*made);
          return {};
        },
        [this](MemoryFileSystem&) { return file->Append("x"); },
        [this](MemoryFileSystem&) { return file->Close(); },
        [](MemoryFileSystem& files) { return files.Rename("out/a", "out/b"); },
        [](MemoryFileSystem& files) { return files.RemoveTree("out/b"); },
        [this](MemoryFileSystem& files) -> Status {
          Result<std::unique_ptr<Hold>> got = files.WaitForLock("out/l");
          if (!got.ok()) return got.failure();
          lock = std::move(*got);
          return {};
        },
        [](MemoryFileSystem& files) -> Status {
          Result<bool> made = files.MakeFolder("out/s");
          if (!made.ok()) return made.failure();
          return {};
        },
        [this](MemoryFileSystem& files) -> Status {
          Result<std::unique_ptr<Hold>> got = files.HoldFolder("out/s");
          if (!got.ok()) return got.failure();
          hold = std::move(*got);
          return {};
        },
    };
  }
};

// The tree after each step of the script, from before the first.
const std::vector<Tree> kTreeAfter = {
    {},
    {{"out", "/"}, {"out/sub", "/"}},
    {{"out", "/"}, {"out/sub", "/"}, {"out/a", ""}},
    {{"out", "/"}, {"out/sub", "/"}, {"out/a", "x"}},
    {{"out", "/"}, {"out/sub", "/"}, {"out/a", "x"}},
    {{"out", "/"}, {"out/sub", "/"}, {"out/b", "x"}},
    {{"out", "/"}, {"out/sub", "/"}},
    {{"out", "/"}, {"out/sub", "/"}, {"out/l", ""}},
    {{"out", "/"}, {"out/sub", "/"}, {"out/l", ""}, {"out/s", "/"}},
    {{"out", "/"}, {"out/sub", "/"}, {"out/l", ""}, {"out/s", "/"}},
};

TEST(MemoryFileSystem, FailsTheNthCallOfAKindAndChangesNothing) {
  struct Case {
    Change change;
    int nth;
    int failing_step;  // from 1; 0 when no call fails
    std::string file;  // the failure's, as the call named it
  };
  const std::vector<Case> cases = {
      {Change::kAny, 1, 1, "out/sub"},      {Change::kAny, 4, 4, "out/a"},
      {Change::kAny, 9, 9, "out/s"},        {Change::kAny, 10, 0, ""},
      {Change::kMakeFolder, 2, 8, "out/s"}, {Change::kCreate, 1, 2, "out/a"},
      {Change::kWrite, 1, 3, "out/a"},      {Change::kClose, 1, 4, "out/a"},
      {Change::kRename, 1, 5, "out/a"},     {Change::kRename, 2, 0, ""},
      {Change::kRemove, 1, 6, "out/b"},     {Change::kLock, 1, 7, "out/l"},
      {Change::kHold, 1, 9, "out/s"},
  };
  for (const Case& c : cases) {
    MemoryFileSystem files;
    files.FailNth(c.change, c.nth);
    Script script;
    const auto steps = script.Steps();
    int failed_at = 0;
    Status failure;
    for (size_t step = 0; step < steps.size() && failed_at == 0; ++step) {
      failure = steps[step](files);
      if (!failure.ok()) failed_at = static_cast<int>(step) + 1;
    }
    const std::string at =
        "change " + std::to_string(static_cast<int>(c.change)) + ", nth " + std::to_string(c.nth);
    EXPECT_EQ(failed_at, c.failing_step) << at;
    EXPECT_EQ(MessageOf(failure), c.file.empty() ? "done" : c.file + ": Input/output error") << at;
    // A lock's fault fails its opening; every other fails its call as a whole.
    if (failed_at > 0) {
      EXPECT_EQ(failure.failure().kind == Failure::Kind::kCannotOpen, c.change == Change::kLock)
          << at;
    }
    // A failed call changed nothing: the tree is the one after the step before it.
    EXPECT_EQ(files.TreeOf(), kTreeAfter[failed_at > 0 ? failed_at - 1 : steps.size()]) << at;
    EXPECT_EQ(files.faults_waiting(), failed_at > 0 ? 0 : 1) << at;
  }
}

TEST(MemoryFileSystem, CountsTheCallsThatChangeTheTreeAndNoOther) {
  MemoryFileSystem files;
  Script script;
  for (const auto& step : script.Steps()) ASSERT_EQ(MessageOf(step(files)), "done");
  EXPECT_EQ(files.changes(), 9);
  // Looks are not changes; neither is an exchange refused before anything is done.
  (void)files.KindOf("out");
  (void)files.NamesIn("out");
  (void)files.ReadFile("out/l");
  (void)files.IsHeld("out/s");
  (void)files.FileHeldOpenIn("out");
  (void)files.TreeOf();
  files.SetExchangeSupported(false);
  const Result<bool> exchanged = files.ExchangeFolders("out/s", "out/sub");
  ASSERT_TRUE(exchanged.ok());
  EXPECT_FALSE(*exchanged);
  EXPECT_EQ(files.changes(), 9);
  EXPECT_EQ(files.TreeOf(), kTreeAfter.back());
}

TEST(MemoryFileSystem, AFullDiskWritesWhatFitsThenSaysSoUntilRoomIsMade) {
  MemoryFileSystem files;
  files.AddFile("other", "0123456789");
  files.LeaveRoom(6);
  Result<std::unique_ptr<WritableFile>> file = files.NewFile("a");
  ASSERT_TRUE(file.ok());
  EXPECT_EQ(MessageOf((*file)->Append("abcd")), "done");
  EXPECT_EQ(MessageOf((*file)->Append("efgh")), "a: No space left on device");
  EXPECT_EQ(MessageOf((*file)->Append("ijkl")), "a: No space left on device");  // it sticks
  EXPECT_EQ(MessageOf((*file)->Close()), "a: No space left on device");
  EXPECT_EQ(files.TreeOf(), (Tree{{"a", "abcdef"}, {"other", "0123456789"}}));
  // The disk holds 16 bytes; 6 are a's once "other" is gone.
  ASSERT_EQ(MessageOf(files.RemoveTree("other")), "done");
  EXPECT_EQ(MessageOf(WriteNewFile(files, "b", "0123456789")), "done");
  EXPECT_EQ(MessageOf(WriteNewFile(files, "c", "x")), "c: No space left on device");
  EXPECT_EQ(files.TreeOf(), (Tree{{"a", "abcdef"}, {"b", "0123456789"}, {"c", ""}}));
}

// What is open or held keeps the folders above it from moving or going, as on Windows, until it
// is let go.
TEST(MemoryFileSystem, AnOpenFileOrAHeldFolderKeepsItsFoldersInPlace) {
  struct Case {
    const char* what;
    std::function<void(MemoryFileSystem&, Script&)> take, let_go;
    std::optional<std::string> held_open;  // what FileHeldOpenIn("out") names
  };
  const std::vector<Case> cases = {
      {"a file written here and not closed",
       [](MemoryFileSystem& files, Script& script) {
         script.file = std::move(*files.NewFile("out/d/f"));
       },
       [](MemoryFileSystem&, Script& script) { ASSERT_TRUE(script.file->Close().ok()); },
       Native("out/d/f")},
      {"a file another program holds open",
       [](MemoryFileSystem& files, Script&) {
         files.AddFile("out/d/f", "");
         files.OpenElsewhere("out/d/f");
       },
       [](MemoryFileSystem& files, Script&) { files.LetGo("out/d/f"); }, Native("out/d/f")},
      {"a folder held here",
       [](MemoryFileSystem& files, Script& script) {
         script.hold = std::move(*files.HoldFolder("out/d"));
       },
       [](MemoryFileSystem&, Script& script) { script.hold.reset(); }, std::nullopt},
      {"a folder another process holds",
       [](MemoryFileSystem& files, Script&) { files.HoldElsewhere("out/d"); },
       [](MemoryFileSystem& files, Script&) { files.LetGo("out/d"); }, std::nullopt},
      {"a lock file locked in a folder",
       [](MemoryFileSystem& files, Script& script) {
         script.lock = std::move(*files.WaitForLock("out/d/f"));
       },
       [](MemoryFileSystem&, Script& script) { script.lock.reset(); }, std::nullopt},
  };
  for (const Case& c : cases) {
    MemoryFileSystem files;
    files.AddFolder("out/d");
    files.AddFolder("out/e");
    Script script;
    c.take(files, script);
    const Tree before = files.TreeOf();
    EXPECT_EQ(MessageOf(files.Rename("out/d", "out/moved")), "out/d: Device or resource busy")
        << c.what;
    EXPECT_EQ(MessageOf(files.Rename("out", "moved")), "out: Device or resource busy") << c.what;
    EXPECT_EQ(MessageOf(files.ExchangeFolders("out/e", "out/d")), "out/e: Device or resource busy")
        << c.what;
    EXPECT_EQ(MessageOf(files.RemoveTree("out/d")), "out/d: Device or resource busy") << c.what;
    EXPECT_EQ(files.TreeOf(), before) << c.what;
    EXPECT_EQ(files.FileHeldOpenIn("out"), c.held_open) << c.what;
    c.let_go(files, script);
    EXPECT_EQ(files.FileHeldOpenIn("out"), std::nullopt) << c.what;
    EXPECT_EQ(MessageOf(files.Rename("out/d", "out/moved")), "done") << c.what;
    EXPECT_EQ(MessageOf(files.RemoveTree("out/moved")), "done") << c.what;
  }
}

TEST(MemoryFileSystem, AFileOpenElsewhereCannotBeReplacedAndSaysByWhom) {
  MemoryFileSystem files;
  files.AddFile("out/index.html", "kept");
  files.AddFile("out/new", "new");
  files.OpenElsewhere("out/index.html");
  EXPECT_EQ(MessageOf(files.RenameOver("out/new", "out/index.html")),
            "out/new: out/index.html is open in another program");
  EXPECT_EQ(MessageOf(files.RemoveTree("out/index.html")),
            "out/index.html: Device or resource busy");
  EXPECT_EQ(files.TreeOf("out"), (Tree{{"index.html", "kept"}, {"new", "new"}}));
  files.LetGo("out/index.html");
  EXPECT_EQ(MessageOf(files.RenameOver("out/new", "out/index.html")), "done");
  EXPECT_EQ(files.TreeOf("out"), (Tree{{"index.html", "new"}}));
}

// A lock held elsewhere never makes a test wait: the test is called at the moment a system
// would wait, once, and the lock is taken if it let go, else refused.
TEST(MemoryFileSystem, ALockHeldElsewhereIsWaitedForThroughTheTestOrRefused) {
  struct Case {
    const char* what;
    bool hook, let_go;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"no one to wait through", false, false, "l: Resource deadlock avoided"},
      {"the test lets go while it waits", true, true, "done"},
      {"the test looks and does not let go", true, false, "l: Resource deadlock avoided"},
  };
  for (const Case& c : cases) {
    MemoryFileSystem files;
    files.HoldElsewhere("l");
    EXPECT_EQ(files.TreeOf(), (Tree{{"l", ""}})) << c.what;  // made, as a lock file is
    std::vector<std::string> waited;
    if (c.hook) {
      files.OnLockWait([&](const std::string& lock_file) {
        waited.push_back(lock_file);
        if (c.let_go) files.LetGo(lock_file);
      });
    }
    const Result<std::unique_ptr<Hold>> lock = files.WaitForLock("l");
    EXPECT_EQ(MessageOf(lock), c.message) << c.what;
    if (!lock.ok()) {
      EXPECT_EQ(lock.failure().kind, Failure::Kind::kFolder) << c.what;
    }
    EXPECT_EQ(waited, c.hook ? std::vector<std::string>{"l"} : std::vector<std::string>{})
        << c.what;
  }
}

TEST(MemoryFileSystem, ALockThisProcessHoldsIsRefusedRatherThanWaitedForEver) {
  MemoryFileSystem files;
  Result<std::unique_ptr<Hold>> first = files.WaitForLock("l");
  ASSERT_TRUE(first.ok());
  EXPECT_EQ(MessageOf(files.WaitForLock("l")), "l: Resource deadlock avoided");
  first->reset();  // the first lock let go
  EXPECT_EQ(MessageOf(files.WaitForLock("l")), "done");
}

TEST(MemoryFileSystem, AFolderAnotherRunHoldsIsSeenHeldAndCannotBeHeldAgain) {
  MemoryFileSystem files;
  files.AddFolder("s");
  files.AddLink("to-s", "s");
  EXPECT_FALSE(files.IsHeld("s"));
  files.HoldElsewhere("s");
  EXPECT_TRUE(files.IsHeld("s"));
  EXPECT_FALSE(files.IsHeld("to-s"));  // a link is never held
  EXPECT_EQ(MessageOf(files.HoldFolder("s")), "s: Resource temporarily unavailable");
  files.LetGo("s");
  EXPECT_FALSE(files.IsHeld("s"));
  Result<std::unique_ptr<Hold>> hold = files.HoldFolder("s");
  ASSERT_TRUE(hold.ok());
  EXPECT_TRUE(files.IsHeld("s"));
  hold->reset();
  EXPECT_FALSE(files.IsHeld("s"));
}

TEST(MemoryFileSystem, AKilledProcessChangesNothingMoreAndLetsGoOfWhatItHeld) {
  MemoryFileSystem files;
  files.AddFolder("out/s");
  Result<std::unique_ptr<Hold>> lock = files.WaitForLock("out/l");
  Result<std::unique_ptr<Hold>> hold = files.HoldFolder("out/s");
  Result<std::unique_ptr<WritableFile>> file = files.NewFile("out/s/f");
  ASSERT_TRUE(lock.ok() && hold.ok() && file.ok());
  files.DieAfterNthChange(1);
  EXPECT_EQ(MessageOf((*file)->Append("x")), "done");
  EXPECT_FALSE(files.dead());
  EXPECT_EQ(MessageOf((*file)->Append("y")), "out/s/f: the process has ended");
  EXPECT_TRUE(files.dead());
  EXPECT_EQ(MessageOf(files.MakeFolder("out/t")), "out/t: the process has ended");
  EXPECT_EQ(MessageOf(files.RemoveTree("out/s")), "out/s: the process has ended");
  EXPECT_EQ(files.TreeOf(), (Tree{{"out", "/"}, {"out/l", ""}, {"out/s", "/"}, {"out/s/f", "x"}}));
  // Its holds went with it, and its file was closed: nothing stops the folder from moving.
  EXPECT_FALSE(files.IsHeld("out/s"));
  EXPECT_EQ(files.FileHeldOpenIn("out"), std::nullopt);

  files.StartNextProcess();
  EXPECT_EQ(files.changes(), 0);
  Result<std::unique_ptr<Hold>> next_lock = files.WaitForLock("out/l");
  ASSERT_TRUE(next_lock.ok()) << MessageOf(next_lock);
  // The dead process's objects go last, and let go of nothing of the next one's.
  lock->reset();
  hold->reset();
  file->reset();
  EXPECT_EQ(MessageOf(files.WaitForLock("out/l")), "out/l: Resource deadlock avoided");
  EXPECT_EQ(MessageOf(files.Rename("out/s", "out/moved")), "done");
}

// Links are followed on the way to a path's last part, as the systems follow them, and only
// there: what is written through a link on the way lands in its target.
TEST(MemoryFileSystem, FollowsLinksOnTheWayToTheLastPartAsTheSystemsDo) {
  MemoryFileSystem files;
  files.AddFolder("real");
  files.AddLink("via", "real");
  files.AddLink("from-top", "/real");
  files.AddLink("dir/up", "../real");
  files.AddLink("loop", "loop");
  EXPECT_EQ(MessageOf(WriteNewFile(files, "via/a", "1")), "done");
  EXPECT_EQ(MessageOf(WriteNewFile(files, "from-top/b", "2")), "done");
  EXPECT_EQ(MessageOf(WriteNewFile(files, "dir/up/c", "3")), "done");
  EXPECT_EQ(MessageOf(WriteNewFile(files, "real/../real/./d", "4")), "done");
  EXPECT_EQ(MessageOf(WriteNewFile(files, "loop/e", "5")),
            "loop/e: Too many levels of symbolic links");
  EXPECT_EQ(files.TreeOf("real"), (Tree{{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}}));
  EXPECT_EQ(files.TreeOf("via"), files.TreeOf("real"));
  EXPECT_EQ(files.KindOf("via"), EntryKind::kLink);
  EXPECT_EQ(files.TreeOf(), (Tree{{"dir", "/"},
                                  {"dir/up", "-> ../real"},
                                  {"from-top", "-> /real"},
                                  {"loop", "-> loop"},
                                  {"real", "/"},
                                  {"real/a", "1"},
                                  {"real/b", "2"},
                                  {"real/c", "3"},
                                  {"real/d", "4"},
                                  {"via", "-> real"}}));
}

// The texts are those of Linux's C library for the same errors (file_system_posix_test.cpp holds
// them against the real ones), the same on every system.
TEST(MemoryFileSystem, SaysWhatWentWrongInTheTextsOfLinux) {
  MemoryFileSystem files;
  files.AddFile("file", "x");
  files.AddFolder("folder/inner");
  files.AddLink("link", "file");
  files.AddLink("dangling", "nothing");
  struct Case {
    const char* call;
    std::function<std::string()> failure;
    std::string want;
  };
  const std::vector<Case> cases = {
      {"a new file where one stands", [&] { return MessageOf(files.NewFile("file")); },
       "file: File exists"},
      {"a new file in no folder", [&] { return MessageOf(files.NewFile("none/f")); },
       "none/f: No such file or directory"},
      {"a new file under a file", [&] { return MessageOf(files.NewFile("file/f")); },
       "file/f: Not a directory"},
      {"a rename onto a name taken", [&] { return MessageOf(files.Rename("folder", "file")); },
       "folder: File exists"},
      {"a rename into itself", [&] { return MessageOf(files.Rename("folder", "folder/inner/x")); },
       "folder: Invalid argument"},
      {"a rename of nothing", [&] { return MessageOf(files.Rename("none", "x")); },
       "none: No such file or directory"},
      {"a file renamed over a folder",
       [&] { return MessageOf(files.RenameOver("file", "folder")); }, "file: Is a directory"},
      {"a folder renamed over a file",
       [&] { return MessageOf(files.RenameOver("folder", "link")); }, "folder: Not a directory"},
      {"folders through a file", [&] { return MessageOf(files.MakeFolders("file/sub")); },
       "file/sub: Not a directory"},
      {"folders where a link leads nowhere",
       [&] { return MessageOf(files.MakeFolders("dangling")); }, "dangling: File exists"},
      {"a folder in no folder", [&] { return MessageOf(files.MakeFolder("none/sub")); },
       "none/sub: No such file or directory"},
      {"a link read", [&] { return MessageOf(files.ReadFile("link")); },
       "link: a link stands there"},
      {"a folder read", [&] { return MessageOf(files.ReadFile("folder")); },
       "folder: Is a directory"},
      {"nothing read", [&] { return MessageOf(files.ReadFile("none")); },
       "none: No such file or directory"},
      {"a file listed", [&] { return MessageOf(files.NamesIn("file")); }, "file: Not a directory"},
      {"a link locked", [&] { return MessageOf(files.WaitForLock("link")); },
       "link: a link stands there"},
      {"a folder locked", [&] { return MessageOf(files.WaitForLock("folder")); },
       "folder: Is a directory"},
      {"a link held", [&] { return MessageOf(files.HoldFolder("link")); }, "link: Not a directory"},
      {"a file held", [&] { return MessageOf(files.HoldFolder("file")); }, "file: Not a directory"},
  };
  const Tree before = files.TreeOf();
  for (const Case& c : cases) EXPECT_EQ(c.failure(), c.want) << c.call;
  EXPECT_EQ(files.TreeOf(), before);
}

TEST(MemoryFileSystem, FilesWrittenFromThreadsAtOnceEachKeepTheirBytes) {
  MemoryFileSystem files;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&files, t] {
      Result<std::unique_ptr<WritableFile>> file = files.NewFile("f" + std::to_string(t));
      ASSERT_TRUE(file.ok());
      for (int piece = 0; piece < 500; ++piece) {
        ASSERT_TRUE((*file)->Append(std::string(1, static_cast<char>('a' + t))).ok());
      }
      ASSERT_TRUE((*file)->Close().ok());
    });
  }
  for (std::thread& thread : threads) thread.join();
  Tree want;
  for (int t = 0; t < 8; ++t) want["f" + std::to_string(t)] = std::string(500, 'a' + t);
  EXPECT_EQ(files.TreeOf(), want);
  EXPECT_EQ(files.changes(), 8 * (1 + 500 + 1));
}

}  // namespace
}  // namespace platform
