#include "console/characters.h"

#include <gtest/gtest.h>

namespace console {
namespace {

// "É" is C3 89, "日" E6 97 A5, "😀" F0 9F 98 80; "\xC9" alone is Latin-1's É, not UTF-8.
TEST(Characters, ACharacterIsAWholeUtf8SequenceOrAByteThatBeginsNone) {
  struct Case {
    std::string_view text;
    size_t size;
  };
  for (const Case& c : {Case{"A", 1}, Case{"\xC3\x89X", 2}, Case{"\xE6\x97\xA5", 3},
                        Case{"\xF0\x9F\x98\x80", 4}, Case{"\xC9X", 1},  // Latin-1
                        Case{"\xC3", 1},                                // cut off
                        Case{"\xC3X", 1},                               // no continuation
                        Case{"\xC0\x80", 1},                            // overlong NUL
                        Case{"\xE0\x80\x80", 1},                        // overlong
                        Case{"\xED\xA0\x80", 1},                        // a surrogate
                        Case{"\xF4\x90\x80\x80", 1},                    // above U+10FFFF
                        Case{"\x89", 1}}) {                             // a lone continuation
    EXPECT_EQ(CharacterSize(c.text, 0), c.size) << c.text;
  }
  EXPECT_EQ(CharacterSize("A", 1), 0u);
}

TEST(Characters, FirstCharactersAndWholeCharacters) {
  EXPECT_EQ(FirstCharacters("AB\xC3\x89"
                            "0821",
                            3),
            "AB\xC3\x89");
  EXPECT_EQ(FirstCharacters("ABC0821", 3), "ABC");
  EXPECT_EQ(FirstCharacters("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE6\x97\xA5", 3),
            "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E");
  EXPECT_EQ(FirstCharacters("AB\xC9\xC9", 3), "AB\xC9");  // Latin-1: bytes, as before
  EXPECT_EQ(FirstCharacters("X", 3), "X");
  // Eight bytes of "AÉÉÉÉ" (9 bytes): the last É would be cut, and is left out whole.
  EXPECT_EQ(WholeCharacters("A\xC3\x89\xC3\x89\xC3\x89\xC3\x89", 8), "A\xC3\x89\xC3\x89\xC3\x89");
  EXPECT_EQ(WholeCharacters("ABCDEFGHIJ", 8), "ABCDEFGH");
  EXPECT_EQ(WholeCharacters("AB", 8), "AB");
}

TEST(Characters, FormatCharactersPadsToACountOfCharacters) {
  EXPECT_EQ(FormatCharacters("AB", 3), "AB ");
  EXPECT_EQ(FormatCharacters("\xC3\x89", 3), "\xC3\x89  ");
  EXPECT_EQ(FormatCharacters("AB\xC3\x89"
                             "0821",
                             3),
            "AB\xC3\x89");
  EXPECT_EQ(FormatCharacters("", 3), "   ");
}

}  // namespace
}  // namespace console
