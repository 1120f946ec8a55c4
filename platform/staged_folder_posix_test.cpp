// Staged folders on Linux's own file system, a real disk: publication, what killed runs leave,
// links planted in the folders, the place's lock between processes, two renames where no exchange
// is had, and a writer killed at random moments. The same steps on the file system in memory,
// with every fault it can set, are staged_folder_test.cpp's.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <thread>

#include "platform/file_system.h"
#include "platform/scratch_directory.h"
#include "platform/staged_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using Tree = std::map<std::string, std::string>;

// A folder's entries, by their path inside it: a file's bytes, "-> target" for a link, "/" for
// a folder.
Tree TreeOf(const fs::path& folder) {
  Tree tree;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(folder, error);
       it != fs::recursive_directory_iterator(); ++it) {
    const std::string inside = fs::relative(it->path(), folder).string();
    if (it->is_symlink()) {
      tree[inside] = "-> " + fs::read_symlink(it->path()).string();
    } else if (it->is_directory()) {
      tree[inside] = "/";
    } else {
      tree[inside] = ScratchDirectory::Read(it->path().string());
    }
  }
  return tree;
}

void WriteTree(const fs::path& folder, const Tree& tree) {
  fs::create_directories(folder);
  for (const auto& [inside, bytes] : tree) {
    if (bytes == "/") {
      fs::create_directories(folder / inside);
    } else {
      ScratchDirectory::Write((folder / inside).string(), bytes);
    }
  }
}

const Tree kOld = {{"a.txt", "old a"}, {"old-only.txt", "old"}, {"sub", "/"}, {"sub/b", "old b"}};
const Tree kNew = {{"a.txt", "new a"}, {"c.txt", "new c"}};

// A failure as the programs say it.
std::string MessageOf(const Status& status) {
  return status.ok() ? "done" : status.failure().file + ": " + status.failure().what;
}

// Stages `tree` as out/CARD on `files` and puts it in place.
Status Publish(const Tree& tree, FileSystem& files = SystemFileSystem()) {
  Result<StagedFolder> folder = StagedFolder::Stage(files, "out", "CARD");
  if (!folder.ok()) return folder.failure();
  WriteTree(folder->path(), tree);
  return folder->Publish();
}

TEST(StagedFolder, PutsTheWholeFolderInPlaceAndLeavesOnlyItsLock) {
  ScratchDirectory dir;
  {
    Result<StagedFolder> folder = StagedFolder::Stage(SystemFileSystem(), "out", "CARD");
    ASSERT_TRUE(folder.ok()) << MessageOf(folder.failure());
    EXPECT_EQ(folder->final_path(), "out/CARD");
    EXPECT_EQ(folder->path().rfind("out/.CARD.staging-", 0), 0u) << folder->path();
    WriteTree(folder->path(), kNew);
    EXPECT_FALSE(fs::exists("out/CARD"));  // nothing under the name before it is whole
    EXPECT_EQ(MessageOf(folder->Publish()), "done");
  }
  EXPECT_EQ(TreeOf("out/CARD"), kNew);
  EXPECT_EQ(Entries("out"), (std::vector<std::string>{".CARD.lock", "CARD"}));

  // Over a previous folder: its files not written again are gone with it.
  WriteTree("out/CARD", kOld);
  EXPECT_EQ(MessageOf(Publish(kNew)), "done");
  EXPECT_EQ(TreeOf("out/CARD"), kNew);
  EXPECT_EQ(Entries("out"), (std::vector<std::string>{".CARD.lock", "CARD"}));
}

TEST(StagedFolder, NotPublishedLeavesThePreviousFolderAndRemovesItsOwn) {
  ScratchDirectory dir;
  WriteTree("out/CARD", kOld);
  {
    Result<StagedFolder> folder = StagedFolder::Stage(SystemFileSystem(), "out", "CARD");
    ASSERT_TRUE(folder.ok()) << MessageOf(folder.failure());
    WriteTree(folder->path(), kNew);
  }
  EXPECT_EQ(TreeOf("out/CARD"), kOld);
  EXPECT_EQ(Entries("out"), (std::vector<std::string>{".CARD.lock", "CARD"}));
}

TEST(StagedFolder, ClearsWhatKilledRunsLeft) {
  struct Case {
    const char* what;
    bool card_there;
    std::vector<std::string> left;  // besides the card, each holding kOld ("aside") or kNew
    std::vector<std::string> want;  // the names after the next run is staged (.lock aside)
    Tree want_card;                 // out/CARD then; empty when absent
  };
  const std::vector<Case> cases = {
      {"an aside folder with the card gone is put back",
       false,
       {".CARD.aside-1f-2"},
       {"CARD"},
       kOld},
      {"an aside folder beside the card is removed", true, {".CARD.aside-1f-2"}, {"CARD"}, kNew},
      {"dead staging folders are removed",
       true,
       {".CARD.staging-a-1", ".CARD.staging-b-2"},
       {"CARD"},
       kNew},
      {"a dead staging folder is never put in place", false, {".CARD.staging-a-1"}, {}, {}},
      {"names that are not this card's leftovers stay",
       true,
       {".CARD.staging-XY", ".CARD.stagingx-1", ".CARDS.staging-1", ".CARD.aside-1.old",
        "CARD.aside-1"},
       {".CARD.aside-1.old", ".CARD.staging-XY", ".CARD.stagingx-1", ".CARDS.staging-1", "CARD",
        "CARD.aside-1"},
       kNew},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    if (c.card_there) WriteTree("out/CARD", kNew);
    for (const std::string& name : c.left) {
      WriteTree("out/" + name, name.find("aside") != std::string::npos ? kOld : kNew);
    }
    {
      Result<StagedFolder> next = StagedFolder::Stage(SystemFileSystem(), "out", "CARD");
      ASSERT_TRUE(next.ok()) << MessageOf(next.failure());
      std::vector<std::string> names = Entries("out");
      std::erase(names, ".CARD.lock");
      std::erase(names, fs::path(next->path()).filename().string());
      EXPECT_EQ(names, c.want) << c.what;
    }
    if (c.want_card.empty()) {
      EXPECT_FALSE(fs::exists("out/CARD")) << c.what;
    } else {
      EXPECT_EQ(TreeOf("out/CARD"), c.want_card) << c.what;
    }
  }
}

TEST(StagedFolder, NeverClearsAStagingFolderALiveRunHolds) {
  ScratchDirectory dir;
  Result<StagedFolder> first = StagedFolder::Stage(SystemFileSystem(), "out", "CARD");
  ASSERT_TRUE(first.ok()) << MessageOf(first.failure());
  WriteTree(first->path(), kNew);
  {
    // It clears the leftovers before it stages.
    Result<StagedFolder> second = StagedFolder::Stage(SystemFileSystem(), "out", "CARD");
    ASSERT_TRUE(second.ok()) << MessageOf(second.failure());
    EXPECT_NE(second->path(), first->path());
    EXPECT_EQ(TreeOf(first->path()), kNew);
  }
  // The same from another process, which the hold is for.
  pid_t child = fork();
  if (child == 0) _exit(Publish({}).ok() ? 0 : 3);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(TreeOf(first->path()), kNew);
  EXPECT_EQ(MessageOf(first->Publish()), "done");
  EXPECT_EQ(TreeOf("out/CARD"), kNew);
}

// Links planted in the card's folder and in a dead run's folder, to a file and to a folder
// outside: each link goes, what it leads to stays as it was.
TEST(StagedFolder, RemovesPlantedLinksNeverWhatTheyLeadTo) {
  ScratchDirectory dir;
  WriteTree("outside", kOld);
  WriteTree("out/CARD", kOld);
  WriteTree("out/.CARD.staging-dead-1", kOld);
  for (const char* folder : {"out/CARD", "out/.CARD.staging-dead-1"}) {
    fs::create_symlink(fs::absolute("outside/a.txt"), fs::path(folder) / "a.txt.link");
    fs::create_symlink(fs::absolute("outside/sub"), fs::path(folder) / "sub.link");
    fs::create_symlink(fs::absolute("outside"), fs::path(folder) / "sub" / "deeper.link");
  }
  fs::remove("out/CARD/a.txt");
  fs::create_symlink(fs::absolute("outside/a.txt"), "out/CARD/a.txt");  // under a name written
  EXPECT_EQ(MessageOf(Publish(kNew)), "done");
  EXPECT_EQ(TreeOf("outside"), kOld);
  EXPECT_EQ(TreeOf("out/CARD"), kNew);
  EXPECT_EQ(Entries("out"), (std::vector<std::string>{".CARD.lock", "CARD"}));
}

// A file or link under the card's name, there before the run or put there while it writes.
TEST(StagedFolder, RefusesToReplaceAFileOrLinkStandingUnderTheName) {
  ScratchDirectory dir;
  WriteTree("elsewhere", kOld);
  auto plant = [](const std::string& what) {
    fs::create_directories("out");
    if (what == "file") {
      ScratchDirectory::Write("out/CARD", "not a folder");
    } else {
      fs::create_directory_symlink(fs::absolute("elsewhere"), "out/CARD");
    }
  };
  for (const std::string planted : {"file", "link"}) {
    for (const bool while_written : {false, true}) {
      if (!while_written) plant(planted);
      const Status outcome = [&]() -> Status {
        Result<StagedFolder> folder = StagedFolder::Stage(SystemFileSystem(), "out", "CARD");
        if (!folder.ok()) return folder.failure();
        WriteTree(folder->path(), kNew);
        if (while_written) plant(planted);
        return folder->Publish();
      }();
      EXPECT_EQ(MessageOf(outcome),
                "out/CARD: the folder cannot be made: a " + planted + " of that name is there")
          << planted << while_written;
      std::vector<std::string> names = Entries("out");
      std::erase(names, ".CARD.lock");
      EXPECT_EQ(names, std::vector<std::string>{"CARD"}) << planted << while_written;
      EXPECT_EQ(fs::is_symlink("out/CARD"), planted == "link");
      fs::remove("out/CARD");
    }
  }
  EXPECT_EQ(TreeOf("elsewhere"), kOld);
}

// The system's file system where two folders cannot be exchanged in one step, as on Windows and
// on Linux file systems without RENAME_EXCHANGE: every call but that one goes to the real disk.
class WithoutExchange final : public FileSystem {
 public:
  EntryKind KindOf(const std::string& path) override { return real_.KindOf(path); }
  Result<std::vector<std::string>> NamesIn(const std::string& dir) override {
    return real_.NamesIn(dir);
  }
  Result<std::string> ReadFile(const std::string& path) override { return real_.ReadFile(path); }
  Result<std::unique_ptr<WritableFile>> NewFile(const std::string& path) override {
    return real_.NewFile(path);
  }
  Result<bool> MakeFolder(const std::string& path) override { return real_.MakeFolder(path); }
  Status MakeFolders(const std::string& path) override { return real_.MakeFolders(path); }
  Status Rename(const std::string& from, const std::string& to) override {
    return real_.Rename(from, to);
  }
  Status RenameOver(const std::string& from, const std::string& to) override {
    return real_.RenameOver(from, to);
  }
  Result<bool> ExchangeFolders(const std::string&, const std::string&) override {
    ++exchanges_asked;
    return false;
  }
  Status RemoveTree(const std::string& path) override { return real_.RemoveTree(path); }
  Result<std::unique_ptr<Hold>> WaitForLock(const std::string& path) override {
    return real_.WaitForLock(path);
  }
  Result<std::unique_ptr<Hold>> TryLock(const std::string& path) override {
    return real_.TryLock(path);
  }
  Result<std::unique_ptr<Hold>> HoldFolder(const std::string& path) override {
    return real_.HoldFolder(path);
  }
  bool IsHeld(const std::string& path) override { return real_.IsHeld(path); }
  std::optional<std::string> FileHeldOpenIn(const std::string& folder) override {
    return real_.FileHeldOpenIn(folder);
  }

  int exchanges_asked = 0;

 private:
  FileSystem& real_ = SystemFileSystem();
};

// Where a folder cannot be exchanged with another in one step: two renames on the real disk.
TEST(StagedFolder, TwoRenamesPutTheFolderInPlaceOrThePreviousOneBack) {
  ScratchDirectory dir;
  WithoutExchange files;
  WriteTree("out/CARD", kOld);
  EXPECT_EQ(MessageOf(Publish(kNew, files)), "done");
  EXPECT_EQ(files.exchanges_asked, 1);
  EXPECT_EQ(TreeOf("out/CARD"), kNew);
  EXPECT_EQ(Entries("out"), (std::vector<std::string>{".CARD.lock", "CARD"}));

  // The second rename fails (the staging folder is gone): the previous folder is back.
  const Status second_fails = [&files]() -> Status {
    Result<StagedFolder> folder = StagedFolder::Stage(files, "out", "CARD");
    if (!folder.ok()) return folder.failure();
    fs::remove_all(folder->path());
    return folder->Publish();
  }();
  EXPECT_EQ(MessageOf(second_fails),
            "out/CARD: the folder cannot be put in place: No such file or directory; the "
            "previous one is kept");
  EXPECT_EQ(files.exchanges_asked, 2);
  EXPECT_EQ(TreeOf("out/CARD"), kNew);
  EXPECT_EQ(Entries("out"), (std::vector<std::string>{".CARD.lock", "CARD"}));
}

// A child that waits on `ready` until the parent writes a byte, then runs `work`; its exit status
// is 0 when `work` succeeded.
template <typename Work>
pid_t Child(int (&ready)[2], Work work) {
  EXPECT_EQ(pipe(ready), 0);
  pid_t child = fork();
  if (child == 0) {
    char go;
    close(ready[1]);
    if (read(ready[0], &go, 1) != 1) _exit(4);
    _exit(work().ok() ? 0 : 3);
  }
  close(ready[0]);
  return child;
}

bool Exited(pid_t child, int& status) { return waitpid(child, &status, WNOHANG) == child; }

TEST(StagedFolder, ASecondRunWaitsForThePlacesLock) {
  ScratchDirectory dir;
  WriteTree("out/CARD", kOld);
  int ready[2];
  const pid_t child = Child(ready, [] { return Publish(kNew); });
  int status = 0;
  {
    const Result<std::unique_ptr<Hold>> lock = SystemFileSystem().WaitForLock("out/.CARD.lock");
    ASSERT_TRUE(lock.ok()) << MessageOf(lock.failure());
    ASSERT_EQ(write(ready[1], "g", 1), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(Exited(child, status)) << "the child did not wait for the lock";
    EXPECT_EQ(TreeOf("out/CARD"), kOld);
  }
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(TreeOf("out/CARD"), kNew);
  close(ready[1]);
}

// A run in a child process that writes 160 files of 64 KB and puts them in place, killed at 50
// moments drawn over its writing phase (from its staging folder's making to its end, measured on
// five runs): after each kill the card is absent or one run's whole folder, and the next run
// clears what was left.
TEST(StagedFolder, AWriterKilledAnywhereLeavesAWholeFolderOrNone) {
  ScratchDirectory dir;
  auto tree_of_run = [](char mark) {
    Tree tree;
    for (int f = 0; f < 160; ++f) {
      tree["f" + std::to_string(f)] = std::string(64 * 1024, static_cast<char>(mark + f % 7));
    }
    return tree;
  };
  const Tree run_a = tree_of_run('a'), run_b = tree_of_run('A');
  auto run = [&](const Tree& tree, int staged) -> Status {
    Result<StagedFolder> folder = StagedFolder::Stage(SystemFileSystem(), "out", "CARD");
    if (!folder.ok()) return folder.failure();
    if (staged >= 0 && write(staged, "s", 1) != 1) _exit(5);
    WriteTree(folder->path(), tree);
    return folder->Publish();
  };
  // Starts a run; returns when its staging folder is made.
  auto start = [&](const Tree& tree) {
    int staged[2];
    EXPECT_EQ(pipe(staged), 0);
    const pid_t child = fork();
    if (child == 0) {
      close(staged[0]);
      _exit(run(tree, staged[1]).ok() ? 0 : 3);
    }
    close(staged[1]);
    char byte;
    EXPECT_EQ(read(staged[0], &byte, 1), 1);
    close(staged[0]);
    return child;
  };
  std::vector<long> phases;
  for (int i = 0; i < 5; ++i) {
    const pid_t child = start(i % 2 ? run_a : run_b);
    const auto staged = std::chrono::steady_clock::now();
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    phases.push_back(static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(
                                           std::chrono::steady_clock::now() - staged)
                                           .count()));
  }
  std::sort(phases.begin(), phases.end());
  std::mt19937 random(1228);
  std::uniform_int_distribution<long> moment(0, phases[2]);
  // A kill that comes after its run has ended (a busy machine makes some runs quicker than the
  // median) is drawn again: the 50 each stop a run that is still going.
  int found_staging = 0, found_aside = 0, found_card = 0, finished = 0;
  for (int kill_number = 0; kill_number < 50;) {
    ASSERT_LT(finished, 200) << "the runs kept ending before the kills";
    const Tree& tree = kill_number % 2 ? run_a : run_b;
    const pid_t child = start(tree);
    // Waited for on the clock, not asleep, so that a busy machine does not wake the test late.
    const auto at = std::chrono::steady_clock::now() + std::chrono::microseconds(moment(random));
    while (std::chrono::steady_clock::now() < at) {
    }
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (WIFEXITED(status)) {  // the kill came after the run had ended
      ++finished;
      continue;
    }
    ++kill_number;
    for (const std::string& name : Entries("out")) {
      found_staging += name.starts_with(".CARD.staging-");
      found_aside += name.starts_with(".CARD.aside-");
    }
    if (fs::exists("out/CARD")) {
      const Tree card = TreeOf("out/CARD");
      EXPECT_TRUE(card == run_a || card == run_b) << "kill " << kill_number;
      ++found_card;
    }
    // The next run, which clears what this one left.
    ASSERT_EQ(MessageOf(run(tree, -1)), "done") << "kill " << kill_number;
    EXPECT_EQ(TreeOf("out/CARD"), tree);
    EXPECT_EQ(Entries("out"), (std::vector<std::string>{".CARD.lock", "CARD"}));
  }
  std::printf(
      "writing phase %ld us (median of 5); 50 kills: %d found a staging folder, %d an aside "
      "folder, %d a whole card folder; %d more came after their run had ended\n",
      phases[2], found_staging, found_aside, found_card, finished);
  EXPECT_GT(found_staging, 25);
}

TEST(ReplaceFileWhole, ReplacesTheFileNeverThroughALink) {
  ScratchDirectory dir;
  fs::create_directories("out");
  ScratchDirectory::Write("target", "kept");
  ScratchDirectory::Write("out/.index.html.staging-dead-1", "torn");  // a killed run's
  fs::create_symlink(fs::absolute("target"), "out/index.html");
  FileSystem& files = SystemFileSystem();
  EXPECT_EQ(MessageOf(ReplaceFileWhole(files, "out", "index.html", [] { return "page one"; })),
            "done");
  EXPECT_EQ(ScratchDirectory::Read("out/index.html"), "page one");
  EXPECT_FALSE(fs::is_symlink("out/index.html"));
  EXPECT_EQ(ScratchDirectory::Read("target"), "kept");
  EXPECT_EQ(MessageOf(ReplaceFileWhole(files, "out", "index.html", [] { return "page two"; })),
            "done");
  EXPECT_EQ(ScratchDirectory::Read("out/index.html"), "page two");
  EXPECT_EQ(Entries("out"), (std::vector<std::string>{".index.html.lock", "index.html"}));

  fs::create_directories("out/folder.html");
  EXPECT_EQ(MessageOf(ReplaceFileWhole(files, "out", "folder.html", [] { return "x"; })),
            "out/folder.html: cannot be written: a folder of that name is there");
  // A link planted under the lock's name is not followed: the file is not written.
  fs::create_symlink(fs::absolute("target"), "out/.other.html.lock");
  EXPECT_EQ(MessageOf(ReplaceFileWhole(files, "out", "other.html", [] { return "x"; })),
            "out/.other.html.lock: the lock file cannot be opened: a link stands there");
  EXPECT_FALSE(fs::exists("out/other.html"));
  EXPECT_EQ(ScratchDirectory::Read("target"), "kept");
}

}  // namespace
}  // namespace platform
