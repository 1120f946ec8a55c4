/*
 * Checks Windows' naming rules through WhyNotAWindowsFileName, which works on text alone, so the
 * tests run on any system and create no files. One table pairs refused names with the exact
 * message expected; a list of near misses must give nullopt.
 */
#include "platform/file_name_rules.h"

#include <gtest/gtest.h>

#include "tests/expected_messages.h"

namespace platform {
namespace {

TEST(WindowsFileNames, RefusesWhatWindowsCannotNameAndSaysWhy) {
  namespace expected = tests::expected;
  struct Case {
    std::string_view name;
    std::string why;
  };
  for (const Case& c : {
           // Device names are matched in capitals on the part before the first dot, less its
           // trailing blanks: "Nul .txt" gives "NUL".
           Case{"CON", expected::DeviceName("CON")},
           Case{"con.DRF", expected::DeviceName("CON")},
           Case{"Nul .txt", expected::DeviceName("NUL")},
           Case{"PRN", expected::DeviceName("PRN")},
           Case{"aux.x.y", expected::DeviceName("AUX")},
           Case{"COM1", expected::DeviceName("COM1")},
           Case{"lpt9.drf", expected::DeviceName("LPT9")},
           Case{"A?B", expected::ForbiddenCharacter('?')},
           Case{"A<B", expected::ForbiddenCharacter('<')},
           Case{"A:B", expected::ForbiddenCharacter(':')},
           Case{"A|B", expected::ForbiddenCharacter('|')},
           Case{"A\"B", expected::ForbiddenCharacter('"')},
           Case{"A*", expected::ForbiddenCharacter('*')},
           Case{"A\\B", expected::ForbiddenCharacter('\\')},
           Case{"A\tB", expected::kControlCharacterInName},
           Case{"ABC.", expected::kNameEndsWithADot},
           Case{"ABC ", expected::kNameEndsWithABlank},
       }) {
    EXPECT_EQ(WhyNotAWindowsFileName(c.name), c.why) << c.name;
  }
  // COM0 is outside the digits 1 to 9, COM10 is longer than four characters, and ".lock" has an
  // empty stem.
  for (std::string_view name :
       {"ABC0821",
        "AB\xC3\x89"
        "0821",
        "CONSOLE", "COM0", "COM10", "LPT", "XCON", "A.B C", "CONR1.TMP", ".lock"}) {
    EXPECT_EQ(WhyNotAWindowsFileName(name), std::nullopt) << name;
  }
}

}  // namespace
}  // namespace platform
