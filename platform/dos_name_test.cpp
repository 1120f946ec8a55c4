#include "platform/dos_name.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(DosName, TrailingBlanksAndBlanksBeforeTheSuffixAreNotPartOfAName) {
  EXPECT_EQ(TrimTrailingBlanks("ABC0501.DRF              "), "ABC0501.DRF");
  EXPECT_EQ(TrimTrailingBlanks("     "), "");
  EXPECT_EQ(FileNameFromBase("ABCR7   ", ".PRN"), "ABCR7.PRN");
  EXPECT_EQ(FileNameFromBase("ABC0501 ", ".INP"), "ABC0501.INP");
  EXPECT_EQ(FileNameFromBase("ABC DEF ", ".INP"), "ABC DEF.INP");
}

}  // namespace
}  // namespace platform
