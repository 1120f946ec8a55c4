// DOS-name lookup on Linux, whose file systems tell case apart.
#include <gtest/gtest.h>

#include "platform/dos_name.h"
#include "platform/scratch_directory.h"

namespace platform {
namespace {

TEST(DosName, ResolvesOnlyAnUnambiguousCaseInsensitiveMatch) {
  ScratchDirectory dir;
  ScratchDirectory::Write("ABC0501.DRF", "");
  EXPECT_EQ(ResolveExisting("abc0501.drf"), "ABC0501.DRF");
  EXPECT_EQ(ResolveExisting("ABC0501.DRF"), "ABC0501.DRF");
  ScratchDirectory::Write("Two.txt", "");
  ScratchDirectory::Write("TWO.TXT", "");
  EXPECT_EQ(ResolveExisting("two.txt"), "two.txt");
  EXPECT_EQ(ResolveExisting("none.txt"), "none.txt");
}

}  // namespace
}  // namespace platform
