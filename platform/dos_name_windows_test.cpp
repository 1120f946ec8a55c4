// DOS-name lookup on Windows, whose file systems ignore case: the name as typed opens the file,
// and two names that differ only in case are one file.
#include <gtest/gtest.h>

#include "platform/dos_name.h"
#include "platform/files.h"
#include "platform/scratch_directory.h"

namespace platform {
namespace {

TEST(DosName, TheNameAsTypedOpensTheFileWhateverItsCase) {
  ScratchDirectory dir;
  ScratchDirectory::Write("ABC0501.DRF", "x");
  EXPECT_EQ(ResolveExisting("abc0501.drf"), "abc0501.drf");
  RawFileReader in("abc0501.drf");
  EXPECT_EQ(in.Get(), 'x');
  ScratchDirectory::Write("Two.txt", "one");
  ScratchDirectory::Write("TWO.TXT", "two");  // the same file, replaced
  EXPECT_EQ(ScratchDirectory::Read("two.txt"), "two");
  EXPECT_EQ(ResolveExisting("none.txt"), "none.txt");
}

}  // namespace
}  // namespace platform
