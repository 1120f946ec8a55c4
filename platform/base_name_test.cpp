#include "platform/base_name.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "console/fields.h"
#include "platform/run_failure.h"
#include "platform/scratch_directory.h"

namespace platform {
namespace {

TEST(BaseName, TakesUpToEightCharactersBeforeTheFirstDot) {
  ScratchDirectory dir;
  struct Case {
    const char* name;
    const char* base;
    const char* taken;  // what FNTEMP holds: the characters before the dot, up to eight
  };
  // The longest name first: a shorter later name must leave no trace of it.
  for (const Case& c : {
           Case{"ABCDEFGHIJ.DRF", "ABCDEFGH", "ABCDEFGH"},  // the dot is never reached
           Case{"ABC0501.DRF", "ABC0501 ", "ABC0501"},
           Case{"ABC", "ABC     ", "ABC     "},  // the blanks after it are taken too
           Case{"C:\\DATA\\X.DRF", "C:\\DATA\\", "C:\\DATA\\"},
           Case{"abc.drf", "abc     ", "abc"},
           Case{".DRF", "        ", ""},
           // Characters, not bytes: each É (C3 89) whole, eight characters in ten bytes.
           Case{"\xC3\x89\xC3\x89"
                "CDEFGHIJ.DRF",
                "\xC3\x89\xC3\x89"
                "CDEFGH",
                "\xC3\x89\xC3\x89"
                "CDEFGH"},
           Case{"AB\xC3\x89"
                "0821.DRF",
                "AB\xC3\x89"
                "0821 ",
                "AB\xC3\x89"
                "0821"},
       }) {
    std::string source = console::FormatText(c.name, 25);
    EXPECT_EQ(DeriveBaseName(source), c.base) << c.name;
    EXPECT_EQ(BaseNameOf(source), c.base) << c.name;
    EXPECT_EQ(ScratchDirectory::Read("junk"), source) << c.name;
    EXPECT_EQ(ScratchDirectory::Read("FNTEMP"), c.taken) << c.name;
  }
}

TEST(BaseName, WorksOnATwelveCharacterRaceFileName) {
  ScratchDirectory dir;
  EXPECT_EQ(DeriveBaseName("ABCR7.TMP   "), "ABCR7   ");
  EXPECT_EQ(BaseNameOf("ABCR7.TMP   "), "ABCR7   ");
  EXPECT_EQ(ScratchDirectory::Read("junk"), "ABCR7.TMP   ");
  EXPECT_EQ(ScratchDirectory::Read("FNTEMP"), "ABCR7");
}

TEST(DeriveBaseName, AScratchFileThatCannotBeWrittenEndsTheRun) {
  ScratchDirectory dir;
  std::filesystem::create_directory("junk");
  try {
    DeriveBaseName("ABC0501.DRF  ");
    FAIL() << "no failure";
  } catch (const RunFailure& failure) {
    EXPECT_STREQ(failure.what(), " Cannot Write File junk");
  }
}

}  // namespace
}  // namespace platform
