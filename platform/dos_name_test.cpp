#include "platform/dos_name.h"

#include <gtest/gtest.h>

#include "platform/scratch_directory.h"

namespace platform {
namespace {

TEST(DosName, TrailingBlanksAndBlanksBeforeTheSuffixAreNotPartOfAName) {
  EXPECT_EQ(TrimTrailingBlanks("ABC0501.DRF              "), "ABC0501.DRF");
  EXPECT_EQ(TrimTrailingBlanks("     "), "");
  EXPECT_EQ(FileNameFromBase("ABCR7   ", ".PRN"), "ABCR7.PRN");
  EXPECT_EQ(FileNameFromBase("ABC0501 ", ".INP"), "ABC0501.INP");
  EXPECT_EQ(FileNameFromBase("ABC DEF ", ".INP"), "ABC DEF.INP");
}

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
