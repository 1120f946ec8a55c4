// The rules every FileSystem keeps (file_system.h), case by case the same on the system's own file
// system, on a real disk in a scratch folder, and on MemoryFileSystem: so that the tests run on
// the one in memory run on one that behaves as the disk does. The texts of the failures are the
// system's and are held per system (file_system_posix_test.cpp, file_system_windows_test.cpp);
// here a failure is its kind and the file it names.
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/memory_file_system.h"
#include "platform/scratch_directory.h"
#include "platform/system_files.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Entries by their path ('/' between parts): a file's bytes, "/" for a folder, "-> TARGET" for a
// link.
using Tree = std::map<std::string, std::string>;

enum class Where { kDisk, kMemory };

class FileSystemRules : public testing::TestWithParam<Where> {
 protected:
  void SetUp() override { StartAfresh(); }

  // An empty tree: a new scratch folder, or a new file system in memory.
  void StartAfresh() {
    if (GetParam() == Where::kDisk) {
      scratch_.reset();
      scratch_.emplace();
    } else {
      memory_ = std::make_unique<MemoryFileSystem>();
    }
  }

  FileSystem& files() {
    if (GetParam() == Where::kDisk) return SystemFileSystem();
    return *memory_;
  }

  // Plants `tree`: its folders and files first, then its links.
  void Plant(const Tree& tree) {
    for (const auto& [path, what] : tree) {
      if (what.starts_with("-> ")) continue;
      if (GetParam() == Where::kMemory) {
        what == "/" ? memory_->AddFolder(path) : memory_->AddFile(path, what);
      } else if (what == "/") {
        fs::create_directories(PathOf(path));
      } else {
        if (PathOf(path).has_parent_path()) fs::create_directories(PathOf(path).parent_path());
        ScratchDirectory::Write(path, what);
      }
    }
    for (const auto& [path, what] : tree) {
      if (!what.starts_with("-> ")) continue;
      const std::string target = what.substr(3);
      if (GetParam() == Where::kMemory) {
        memory_->AddLink(path, target);
        continue;
      }
      std::error_code error;
      if (fs::is_directory(PathOf(path).parent_path() / PathOf(target), error)) {
        fs::create_directory_symlink(PathOf(target), PathOf(path), error);
      } else {
        fs::create_symlink(PathOf(target), PathOf(path), error);
      }
      ASSERT_FALSE(error) << path << ": " << error.message();
    }
  }

  Tree TreeOf() {
    if (GetParam() == Where::kMemory) return memory_->TreeOf();
    Tree tree;
    const auto generic = [](const fs::path& path) {
      const std::u8string text = path.generic_u8string();
      return std::string(text.begin(), text.end());
    };
    for (auto it = fs::recursive_directory_iterator("."); it != fs::recursive_directory_iterator();
         ++it) {
      const std::string path = generic(it->path().lexically_relative("."));
      if (it->is_symlink()) {
        tree[path] = "-> " + generic(fs::read_symlink(it->path()));
      } else if (it->is_directory()) {
        tree[path] = "/";
      } else {
        tree[path] = ScratchDirectory::Read(it->path().string());
      }
    }
    return tree;
  }

  // Whether links can be planted here: Windows lets only some accounts make them.
  bool CanLink() {
    if (GetParam() == Where::kMemory) return true;
    std::error_code error;
    fs::create_symlink("nowhere", ".link-probe", error);
    fs::remove(".link-probe");
    return !error;
  }

 private:
  std::optional<ScratchDirectory> scratch_;
  std::unique_ptr<MemoryFileSystem> memory_;
};

// A failure by its kind and the file it names: what every file system says alike.
std::string FailureOf(const Status& status) {
  if (status.ok()) return "done";
  switch (status.failure().kind) {
    case Failure::Kind::kCannotOpen:
      return "cannot open " + status.failure().file;
    case Failure::Kind::kCannotRead:
      return "cannot read " + status.failure().file;
    case Failure::Kind::kCannotWrite:
      return "cannot write " + status.failure().file;
    case Failure::Kind::kFolder:
      return "folder " + status.failure().file;
    default:
      return "another kind";
  }
}

template <typename T>
std::string FailureOf(const Result<T>& result) {
  return result.ok() ? "done" : FailureOf(Status(result.failure()));
}

std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

const Tree kPlanted = {{"folder", "/"},          {"folder/x", "X"},      {"folder/y", "/"},
                       {"file", "bytes"},        {"to-file", "-> file"}, {"to-folder", "-> folder"},
                       {"to-nothing", "-> none"}};
const Tree kPlantedWithoutLinks = {
    {"folder", "/"}, {"folder/x", "X"}, {"folder/y", "/"}, {"file", "bytes"}};

TEST_P(FileSystemRules, SaysWhatStandsUnderANameNeverFollowingIt) {
  const bool links = CanLink();
  Plant(links ? kPlanted : kPlantedWithoutLinks);
  const std::vector<std::pair<std::string, EntryKind>> cases = {
      {"folder", EntryKind::kFolder},      {"file", EntryKind::kOther},
      {"to-file", EntryKind::kLink},       {"to-folder", EntryKind::kLink},
      {"to-nothing", EntryKind::kLink},    {"none", EntryKind::kAbsent},
      {"folder/none", EntryKind::kAbsent}, {"file/inside", EntryKind::kAbsent},
      {"to-folder/x", EntryKind::kOther},  // a link on the way is followed
  };
  for (const auto& [path, kind] : cases) {
    if (!links && path.starts_with("to-")) continue;
    EXPECT_EQ(files().KindOf(path), kind) << path;
  }
}

TEST_P(FileSystemRules, ListsAFolderAndReadsAFileWholeButNotThroughALink) {
  const bool links = CanLink();
  Plant(links ? kPlanted : kPlantedWithoutLinks);
  const std::string large(100 * 1000, 'L');
  Plant({{"folder/large", large}});
  const Result<std::vector<std::string>> names = files().NamesIn("folder");
  ASSERT_TRUE(names.ok()) << FailureOf(names);
  EXPECT_EQ(Sorted(*names), (std::vector<std::string>{"large", "x", "y"}));
  EXPECT_EQ(FailureOf(files().NamesIn("none")), "cannot open none");
  EXPECT_NE(FailureOf(files().NamesIn("file")), "done");
  const Result<std::string> bytes = files().ReadFile("file");
  ASSERT_TRUE(bytes.ok()) << FailureOf(bytes);
  EXPECT_EQ(*bytes, "bytes");
  const Result<std::string> read_large = files().ReadFile("folder/large");
  ASSERT_TRUE(read_large.ok()) << FailureOf(read_large);
  EXPECT_EQ(*read_large, large);
  EXPECT_EQ(FailureOf(files().ReadFile("none")), "cannot open none");
  EXPECT_NE(FailureOf(files().ReadFile("folder")), "done");
  if (!links) return;
  const Result<std::vector<std::string>> through = files().NamesIn("to-folder");
  ASSERT_TRUE(through.ok()) << FailureOf(through);
  EXPECT_EQ(Sorted(*through), (std::vector<std::string>{"large", "x", "y"}));
  EXPECT_EQ(FailureOf(files().ReadFile("to-file")), "cannot open to-file");
}

TEST_P(FileSystemRules, ANewFileIsWrittenPieceByPieceWhereNothingStands) {
  const bool links = CanLink();
  Plant(links ? kPlanted : kPlantedWithoutLinks);
  // Pieces smaller and larger than a buffer, and one empty.
  const std::vector<std::string> pieces = {"ab", std::string(5000, 'c'), "",
                                           "d",  std::string(4095, 'e'), "f"};
  Result<std::unique_ptr<WritableFile>> file = files().NewFile("folder/new");
  ASSERT_TRUE(file.ok()) << FailureOf(file);
  std::string all;
  for (const std::string& piece : pieces) {
    EXPECT_EQ(FailureOf((*file)->Append(piece)), "done");
    all += piece;
  }
  EXPECT_EQ(FailureOf((*file)->Close()), "done");
  EXPECT_EQ(FailureOf((*file)->Append("late")), "cannot write folder/new");  // closed: nothing
  const Result<std::string> read = files().ReadFile("folder/new");
  ASSERT_TRUE(read.ok()) << FailureOf(read);
  EXPECT_EQ(*read, all);
  EXPECT_EQ(FailureOf(WriteNewFile(files(), "folder/empty", "")), "done");

  // Where anything stands, a link to nothing too, nothing is made or written.
  const Tree before = TreeOf();
  for (const std::string taken : {"file", "folder", "to-file", "to-nothing", "none/new"}) {
    if (!links && taken.starts_with("to-")) continue;
    EXPECT_EQ(FailureOf(WriteNewFile(files(), taken, "x")), "cannot write " + taken);
    EXPECT_EQ(TreeOf(), before) << taken;
  }
  if (!links) return;
  // A link on the way to the last part is followed.
  EXPECT_EQ(FailureOf(WriteNewFile(files(), "to-folder/through", "t")), "done");
  const Result<std::string> through = files().ReadFile("folder/through");
  ASSERT_TRUE(through.ok()) << FailureOf(through);
  EXPECT_EQ(*through, "t");
}

TEST_P(FileSystemRules, MakesAFolderOnlyWhereNothingStandsAndFoldersWithTheirParents) {
  const bool links = CanLink();
  Plant(links ? kPlanted : kPlantedWithoutLinks);
  const std::vector<std::pair<std::string, std::string>> one = {
      {"new", "made"},     {"new", "taken"},        {"file", "taken"},
      {"folder", "taken"}, {"to-nothing", "taken"}, {"none/new", "folder none/new"},
  };
  for (const auto& [path, want] : one) {
    if (!links && path.starts_with("to-")) continue;
    const Result<bool> made = files().MakeFolder(path);
    EXPECT_EQ(made.ok() ? (*made ? "made" : "taken") : FailureOf(made), want) << path;
  }
  EXPECT_EQ(files().KindOf("new"), EntryKind::kFolder);
  EXPECT_EQ(files().KindOf("to-nothing"), links ? EntryKind::kLink : EntryKind::kAbsent);

  EXPECT_EQ(FailureOf(files().MakeFolders("a/b/c")), "done");
  EXPECT_EQ(files().KindOf("a/b/c"), EntryKind::kFolder);
  EXPECT_EQ(FailureOf(files().MakeFolders("a/b/c")), "done");
  EXPECT_EQ(FailureOf(files().MakeFolders("folder")), "done");
  EXPECT_EQ(FailureOf(files().MakeFolders("file/sub")), "folder file/sub");
  EXPECT_EQ(FailureOf(files().MakeFolders("file")), "folder file");
  if (!links) return;
  EXPECT_EQ(FailureOf(files().MakeFolders("to-folder/sub")), "done");
  EXPECT_EQ(files().KindOf("folder/sub"), EntryKind::kFolder);
  EXPECT_EQ(FailureOf(files().MakeFolders("to-nothing")), "folder to-nothing");
  EXPECT_EQ(files().KindOf("none"), EntryKind::kAbsent);  // never made through the link
}

// Each case from the same tree: a rename that fails changes nothing.
TEST_P(FileSystemRules, RenamesMoveANameWhereNothingStandsOrAFileOverAFile) {
  const bool links = CanLink();
  const Tree start = {{"a", "A"}, {"b", "B"}, {"d", "/"}, {"d/x", "X"}, {"e", "/"}};
  struct Case {
    const char* what;
    bool over;  // RenameOver, else Rename
    std::string from, to;
    std::string want;
    Tree after;  // changed from `start`: a name with "" goes
    bool needs_links = false;
  };
  const std::vector<Case> cases = {
      {"a file to a free name", false, "a", "c", "done", {{"a", ""}, {"c", "A"}}},
      {"a folder to a free name",
       false,
       "d",
       "f",
       "done",
       {{"d", ""}, {"d/x", ""}, {"f", "/"}, {"f/x", "X"}}},
      {"a file onto a file", false, "a", "b", "folder a", {}},
      {"a file onto a folder", false, "a", "e", "folder a", {}},
      {"a folder onto an empty folder", false, "d", "e", "folder d", {}},
      {"a folder into itself", false, "d", "d/inner", "folder d", {}},
      {"nothing", false, "none", "c", "folder none", {}},
      {"into no folder", false, "a", "none/c", "folder a", {}},
      {"a link, itself", false, "link", "moved", "done", {{"link", ""}, {"moved", "-> a"}}, true},
      {"a file over a file", true, "a", "b", "done", {{"a", ""}, {"b", "A"}}},
      {"a file over nothing", true, "a", "c", "done", {{"a", ""}, {"c", "A"}}},
      {"a file over a folder", true, "a", "e", "folder a", {}},
      {"a file over a link, the link replaced",
       true,
       "b",
       "link",
       "done",
       {{"b", ""}, {"link", "B"}},
       true},
  };
  for (const Case& c : cases) {
    if (c.needs_links && !links) continue;
    StartAfresh();
    Tree planted = start;
    if (links) planted["link"] = "-> a";
    Plant(planted);
    EXPECT_EQ(FailureOf(c.over ? files().RenameOver(c.from, c.to) : files().Rename(c.from, c.to)),
              c.want)
        << c.what;
    Tree want = planted;
    for (const auto& [path, what] : c.after) {
      if (what.empty()) {
        want.erase(path);
      } else {
        want[path] = what;
      }
    }
    EXPECT_EQ(TreeOf(), want) << c.what;
  }
}

TEST_P(FileSystemRules, ExchangesTwoFoldersInOneStepOrSaysItCannot) {
  Plant({{"d", "/"}, {"d/x", "X"}, {"e", "/"}, {"e/y", "Y"}});
  const Result<bool> exchanged = files().ExchangeFolders("d", "e");
  ASSERT_TRUE(exchanged.ok()) << FailureOf(exchanged);
  if (*exchanged) {
    EXPECT_EQ(TreeOf(), (Tree{{"d", "/"}, {"d/y", "Y"}, {"e", "/"}, {"e/x", "X"}}));
    EXPECT_EQ(FailureOf(files().ExchangeFolders("d", "none")), "folder d");
  } else {
    EXPECT_EQ(TreeOf(), (Tree{{"d", "/"}, {"d/x", "X"}, {"e", "/"}, {"e/y", "Y"}}));
  }
  if (GetParam() == Where::kMemory) {
    EXPECT_TRUE(*exchanged);  // by default it can
  }
}

TEST_P(FileSystemRules, RemovesATreeNeverThroughALink) {
  const bool links = CanLink();
  Tree planted = {{"outside", "/"}, {"outside/kept", "K"}, {"outside-file", "F"}, {"t", "/"},
                  {"t/f", "x"},     {"t/sub", "/"},        {"t/sub/g", "y"}};
  if (links) {
    planted["t/to-outside"] = "-> ../outside";
    planted["t/sub/to-file"] = "-> ../../outside-file";
    planted["top-link"] = "-> outside";
  }
  Plant(planted);
  EXPECT_EQ(FailureOf(files().RemoveTree("t")), "done");
  EXPECT_EQ(FailureOf(files().RemoveTree("none")), "done");
  Tree want = {{"outside", "/"}, {"outside/kept", "K"}, {"outside-file", "F"}};
  if (links) want["top-link"] = "-> outside";
  EXPECT_EQ(TreeOf(), want);
  if (!links) return;
  EXPECT_EQ(FailureOf(files().RemoveTree("top-link")), "done");
  EXPECT_EQ(TreeOf(), (Tree{{"outside", "/"}, {"outside/kept", "K"}, {"outside-file", "F"}}));
}

TEST_P(FileSystemRules, AFolderHeldIsSeenHeldUntilItsHoldGoes) {
  const bool links = CanLink();
  Plant({{"s", "/"}, {"file", "x"}});
  if (links) Plant({{"to-s", "-> s"}});
  EXPECT_FALSE(files().IsHeld("s"));
  Result<std::unique_ptr<Hold>> hold = files().HoldFolder("s");
  ASSERT_TRUE(hold.ok()) << FailureOf(hold);
  EXPECT_TRUE(files().IsHeld("s"));
  if (links) {
    EXPECT_FALSE(files().IsHeld("to-s"));
  }
  hold->reset();
  EXPECT_FALSE(files().IsHeld("s"));
  EXPECT_EQ(FailureOf(files().HoldFolder("none")), "folder none");
  EXPECT_FALSE(files().IsHeld("none"));
}

TEST_P(FileSystemRules, ALockFileIsMadeWhenMissingAndLockedAgainOnceLetGo) {
  const bool links = CanLink();
  Plant({{"folder", "/"}});
  for (int time = 0; time < 2; ++time) {
    Result<std::unique_ptr<Hold>> lock = files().WaitForLock("folder/.lock");
    ASSERT_TRUE(lock.ok()) << FailureOf(lock);
    EXPECT_EQ(files().KindOf("folder/.lock"), EntryKind::kOther);
  }  // let go each time, or the second would wait for ever
  EXPECT_EQ(FailureOf(files().WaitForLock("folder")), "cannot open folder");
  EXPECT_EQ(FailureOf(files().WaitForLock("none/.lock")), "cannot open none/.lock");
  if (!links) return;
  Plant({{"to-nothing", "-> none"}});
  EXPECT_EQ(FailureOf(files().WaitForLock("to-nothing")), "cannot open to-nothing");
  EXPECT_EQ(files().KindOf("none"), EntryKind::kAbsent);  // nothing made through the link
}

INSTANTIATE_TEST_SUITE_P(OnDiskAndInMemory, FileSystemRules,
                         testing::Values(Where::kDisk, Where::kMemory),
                         [](const testing::TestParamInfo<Where>& info) {
                           return info.param == Where::kDisk ? "Disk" : "Memory";
                         });

}  // namespace
}  // namespace platform
