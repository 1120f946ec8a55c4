// Staged folders on Windows' own file system, where a folder is put in place by two renames:
// publication over a previous folder, what a killed run leaves, a staging folder held by its run,
// the file that another program holds open named, and a file replaced whole. The steps
// themselves, with every fault, are staged_folder_test.cpp's, on the file system in memory.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

#include "platform/file_system.h"
#include "platform/scratch_directory.h"
#include "platform/staged_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string MessageOf(const Status& status) {
  return status.ok() ? "done" : status.failure().file + ": " + status.failure().what;
}

Status Stage(const std::string& text) {
  Result<StagedFolder> folder = StagedFolder::Stage(SystemFileSystem(), "out", "CARD");
  if (!folder.ok()) return folder.failure();
  ScratchDirectory::Write(folder->path() + "\\a.txt", text);
  return folder->Publish();
}

TEST(StagedFolderOnWindows, TwoRenamesReplaceThePreviousFolderWhole) {
  ScratchDirectory dir;
  ASSERT_EQ(MessageOf(Stage("one")), "done");
  fs::create_directories("out/CARD/sub");
  ScratchDirectory::Write("out/CARD/sub/old.txt", "old");
  ASSERT_EQ(MessageOf(Stage("two")), "done");
  EXPECT_EQ(ScratchDirectory::Read("out\\CARD\\a.txt"), "two");
  EXPECT_FALSE(fs::exists("out/CARD/sub"));
  EXPECT_EQ(Entries("out"), (std::vector<std::string>{".CARD.lock", "CARD"}));
  // The lock file, which a user need not see, is hidden, as a name of a leading dot is elsewhere.
  const DWORD attributes = GetFileAttributesW(L"out\\.CARD.lock");
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(attributes & FILE_ATTRIBUTE_HIDDEN, 0u);
  EXPECT_EQ(fs::file_size("out/.CARD.lock"), 0u);
}

TEST(StagedFolderOnWindows, AFolderLeftAsideIsPutBackAndADeadStagingFolderRemoved) {
  ScratchDirectory dir;
  ASSERT_EQ(MessageOf(Stage("one")), "done");
  fs::rename("out/CARD", "out/.CARD.aside-1f-2");
  fs::create_directories("out/.CARD.staging-dead-1/sub");
  {
    Result<StagedFolder> next = StagedFolder::Stage(SystemFileSystem(), "out", "CARD");
    ASSERT_TRUE(next.ok()) << MessageOf(next.failure());
    EXPECT_EQ(ScratchDirectory::Read("out\\CARD\\a.txt"), "one");
    EXPECT_FALSE(fs::exists("out/.CARD.staging-dead-1"));
    // This run's folder, held: the clearing of the next run leaves it.
    EXPECT_TRUE(SystemFileSystem().IsHeld(next->path()));
    Result<StagedFolder> other = StagedFolder::Stage(SystemFileSystem(), "out", "CARD");
    ASSERT_TRUE(other.ok()) << MessageOf(other.failure());
    EXPECT_TRUE(fs::exists(next->path()));
  }
  EXPECT_EQ(Entries("out"), (std::vector<std::string>{".CARD.lock", "CARD"}));
}

// Wine lets a folder be renamed with a file in it open, as Linux does, so this names the file the
// publication names where Windows refuses the rename; staged_folder_test.cpp follows the refusal.
TEST(StagedFolderOnWindows, AFileAnotherProgramHoldsOpenIsNamed) {
  ScratchDirectory dir;
  ASSERT_EQ(MessageOf(Stage("one")), "done");
  // Opened as a spreadsheet opens it: others may read it, no one may delete or rename it.
  HANDLE held = CreateFileW(L"out\\CARD\\a.txt", GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(SystemFileSystem().FileHeldOpenIn("out\\CARD"), "out\\CARD\\a.txt");
  CloseHandle(held);
  EXPECT_EQ(SystemFileSystem().FileHeldOpenIn("out\\CARD"), std::nullopt);
}

TEST(StagedFolderOnWindows, AFileIsReplacedWhole) {
  ScratchDirectory dir;
  FileSystem& files = SystemFileSystem();
  EXPECT_EQ(MessageOf(ReplaceFileWhole(files, "out", "index.html", [] { return "page one"; })),
            "done");
  EXPECT_EQ(MessageOf(ReplaceFileWhole(files, "out", "index.html", [] { return "page two"; })),
            "done");
  EXPECT_EQ(ScratchDirectory::Read("out\\index.html"), "page two");
  EXPECT_EQ(Entries("out"), (std::vector<std::string>{".index.html.lock", "index.html"}));
}

}  // namespace
}  // namespace platform
