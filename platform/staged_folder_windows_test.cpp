// Staged folders on Windows, where a folder is put in place by two renames: publication over a
// previous folder, what a killed run leaves, a staging folder held by its run, and the file that
// another program holds open named.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

#include "platform/scratch_directory.h"
#include "platform/staged_folder.h"
#include "staged_folder_system.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

void Stage(const std::string& text) {
  StagedFolder folder("out", "CARD");
  ScratchDirectory::Write(folder.path() + "\\a.txt", text);
  folder.Publish();
}

TEST(StagedFolderOnWindows, TwoRenamesReplaceThePreviousFolderWhole) {
  ScratchDirectory dir;
  Stage("one");
  fs::create_directories("out/CARD/sub");
  ScratchDirectory::Write("out/CARD/sub/old.txt", "old");
  Stage("two");
  EXPECT_EQ(ScratchDirectory::Read("out\\CARD\\a.txt"), "two");
  EXPECT_FALSE(fs::exists("out/CARD/sub"));
  EXPECT_EQ(Entries("out"), (std::vector<std::string>{".CARD.lock", "CARD"}));
}

TEST(StagedFolderOnWindows, AFolderLeftAsideIsPutBackAndADeadStagingFolderRemoved) {
  ScratchDirectory dir;
  Stage("one");
  fs::rename("out/CARD", "out/.CARD.aside-1f-2");
  fs::create_directories("out/.CARD.staging-dead-1/sub");
  {
    StagedFolder next("out", "CARD");
    EXPECT_EQ(ScratchDirectory::Read("out\\CARD\\a.txt"), "one");
    EXPECT_FALSE(fs::exists("out/.CARD.staging-dead-1"));
    // This run's folder, held: the clearing of the next run leaves it.
    EXPECT_TRUE(staging::StagingHeld(next.path()));
    StagedFolder other("out", "CARD");
    EXPECT_TRUE(fs::exists(next.path()));
  }
  EXPECT_EQ(Entries("out"), (std::vector<std::string>{".CARD.lock", "CARD"}));
}

TEST(StagedFolderOnWindows, AFileAnotherProgramHoldsOpenIsNamed) {
  ScratchDirectory dir;
  Stage("one");
  // Opened as a spreadsheet opens it: others may read it, no one may delete or rename it.
  HANDLE held = CreateFileW(L"out\\CARD\\a.txt", GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(staging::FileHeldOpen("out\\CARD"), "out\\CARD\\a.txt");
  CloseHandle(held);
  EXPECT_EQ(staging::FileHeldOpen("out\\CARD"), "");
}

TEST(StagedFolderOnWindows, AFileIsReplacedWhole) {
  ScratchDirectory dir;
  ReplaceFileWhole("out", "index.html", [] { return std::string("page one"); });
  ReplaceFileWhole("out", "index.html", [] { return std::string("page two"); });
  EXPECT_EQ(ScratchDirectory::Read("out\\index.html"), "page two");
  EXPECT_EQ(Entries("out"), (std::vector<std::string>{".index.html.lock", "index.html"}));
}

}  // namespace
}  // namespace platform
