// Windows' file system as FileSystem uses it: a folder held by a handle that shares no right to
// delete cannot be renamed or removed by anyone until the hold goes, a file open in a folder is
// named (by another program's handle or by a file still being written), a file held open cannot
// be replaced and says so, two folders are never exchanged in one step, and a folder under a lock
// file's name is refused; paths longer than the system's old limit of 260 characters are taken
// in their long form.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/scratch_directory.h"
#include "platform/wide_text.h"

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

TEST(FileSystemOnWindows, AHeldFolderCannotBeRenamedOrRemovedUntilItsHoldGoes) {
  ScratchDirectory dir;
  fs::create_directories("s\\sub");
  ScratchDirectory::Write("s\\sub\\f", "x");
  FileSystem& files = SystemFileSystem();
  Result<std::unique_ptr<Hold>> hold = files.HoldFolder("s");
  ASSERT_TRUE(hold.ok()) << MessageOf(hold);
  EXPECT_TRUE(files.IsHeld("s"));
  EXPECT_FALSE(files.Rename("s", "moved").ok());
  EXPECT_EQ(files.KindOf("s"), EntryKind::kFolder);
  hold->reset();
  EXPECT_FALSE(files.IsHeld("s"));
  EXPECT_EQ(MessageOf(files.Rename("s", "moved")), "done");
  EXPECT_EQ(MessageOf(files.RemoveTree("moved")), "done");
  EXPECT_EQ(files.KindOf("moved"), EntryKind::kAbsent);
}

TEST(FileSystemOnWindows, AFileOpenInAFolderIsNamedWhoeverHoldsItOpen) {
  ScratchDirectory dir;
  fs::create_directories("out\\CARD\\sub");
  FileSystem& files = SystemFileSystem();
  EXPECT_EQ(files.FileHeldOpenIn("out\\CARD"), std::nullopt);
  // A file of this run's, not yet closed: it too would stop the folder's rename.
  Result<std::unique_ptr<WritableFile>> file = files.NewFile("out\\CARD\\sub\\being-written");
  ASSERT_TRUE(file.ok()) << MessageOf(file);
  EXPECT_EQ(files.FileHeldOpenIn("out\\CARD"), "out\\CARD\\sub\\being-written");
  EXPECT_EQ(MessageOf((*file)->Close()), "done");
  EXPECT_EQ(files.FileHeldOpenIn("out\\CARD"), std::nullopt);
}

TEST(FileSystemOnWindows, AFileHeldOpenCannotBeReplacedAndSaysSo) {
  ScratchDirectory dir;
  FileSystem& files = SystemFileSystem();
  ScratchDirectory::Write("page", "kept");
  ScratchDirectory::Write("new", "new");
  // Opened as a browser or a spreadsheet opens it: others may read it, no one may replace it.
  HANDLE held = CreateFileW(L"page", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(MessageOf(files.RenameOver("new", "page")), "new: page is open in another program");
  CloseHandle(held);
  EXPECT_EQ(ScratchDirectory::Read("page"), "kept");
  EXPECT_EQ(MessageOf(files.RenameOver("new", "page")), "done");
  EXPECT_EQ(ScratchDirectory::Read("page"), "new");
}

TEST(FileSystemOnWindows, NeverExchangesTwoFoldersAndRefusesAFolderAsALockFile) {
  ScratchDirectory dir;
  fs::create_directories("d");
  fs::create_directories("e");
  FileSystem& files = SystemFileSystem();
  const Result<bool> exchanged = files.ExchangeFolders("d", "e");
  ASSERT_TRUE(exchanged.ok());
  EXPECT_FALSE(*exchanged);
  EXPECT_EQ(MessageOf(files.WaitForLock("d")), "d: a link or folder stands there");
  EXPECT_EQ(files.WaitForLock("d").failure().kind, Failure::Kind::kCannotOpen);
}

TEST(WidePathOf, APathTooLongForTheOldLimitTakesItsLongForm) {
  ScratchDirectory dir;
  const std::wstring here = fs::current_path().wstring();
  const std::string long_name(300, 'n');
  const std::wstring wide_long_name(300, L'n');
  struct Case {
    std::string path;
    std::wstring expected;
  };
  const Case cases[] = {
      {"out\\card.PRN", L"out\\card.PRN"},                                  // short: as it is
      {"C:\\" + std::string(244, 'a'), L"C:\\" + std::wstring(244, L'a')},  // 247: as it is
      {"C:\\" + std::string(245, 'a'), L"\\\\?\\C:\\" + std::wstring(245, L'a')},
      {"C:\\" + std::string(250, 'b'), L"\\\\?\\C:\\" + std::wstring(250, L'b')},
      {"C:/x/../" + long_name + "/f", L"\\\\?\\C:\\" + wide_long_name + L"\\f"},
      {"sub\\" + long_name, L"\\\\?\\" + here + L"\\sub\\" + wide_long_name},
      {"\\\\server\\share\\" + long_name, L"\\\\?\\UNC\\server\\share\\" + wide_long_name},
      {"\\\\?\\C:\\" + long_name, L"\\\\?\\C:\\" + wide_long_name},  // already long
  };
  for (const Case& c : cases) EXPECT_EQ(WidePathOf(c.path), c.expected) << c.path.substr(0, 40);
}

TEST(FileSystemOnWindows, FoldersAndFilesPastTheOldLimitAreMadeRenamedAndRemoved) {
  ScratchDirectory dir;
  FileSystem& files = SystemFileSystem();
  const std::string deep =
      "top\\" + std::string(120, 'a') + "\\" + std::string(120, 'b') + "\\" + std::string(120, 'c');
  ASSERT_TRUE(files.MakeFolders(deep).ok()) << MessageOf(files.MakeFolders(deep));
  EXPECT_TRUE(files.MakeFolders(deep).ok());  // standing already
  EXPECT_EQ(files.KindOf(deep), EntryKind::kFolder);
  const std::string file = deep + "\\" + std::string(200, 'f') + ".PRN";
  ASSERT_TRUE(files.WriteNewFile(file, "report").ok());
  EXPECT_EQ(*files.ReadFile(file), "report");
  ASSERT_TRUE(files.Rename(file, deep + "\\moved.PRN").ok());
  EXPECT_EQ(*files.NamesIn(deep), std::vector<std::string>{"moved.PRN"});
  EXPECT_EQ(MessageOf(files.MakeFolders(deep + "\\moved.PRN\\under")).substr(0, deep.size()),
            deep);  // under a file: refused, naming the path
  EXPECT_FALSE(files.MakeFolders(deep + "\\moved.PRN\\under").ok());
  ASSERT_TRUE(files.RemoveTree("top").ok());
  EXPECT_EQ(files.KindOf("top"), EntryKind::kAbsent);
}

}  // namespace
}  // namespace platform
