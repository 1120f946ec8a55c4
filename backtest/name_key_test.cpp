#include "backtest/name_key.h"

#include <gtest/gtest.h>

namespace backtest {
namespace {

TEST(NameKey, OneHorseWhateverTheWriting) {
  const struct {
    const char* name;
    const char* key;
  } cases[] = {
      {"Sea Biscuit", "SEABISCUIT"},
      {"SEA BISCUIT (IRE)", "SEABISCUIT"},
      {"sea-biscuit(GB) ", "SEABISCUIT"},
      {"O'Reilly's Way", "OREILLYSWAY"},
      {"Apollo 11", "APOLLO11"},
      {"Number (7)", "NUMBER7"},  // digits in parentheses are part of the name
      {"(IRE)", ""},              // a suffix alone leaves nothing
      {"", ""},
      {"Caf\xe9 Ol\xe9", "CAF\xe9OL\xe9"},  // Latin-1 letters kept as they are
  };
  for (const auto& c : cases) EXPECT_EQ(NameKey(c.name), c.key) << c.name;
}

}  // namespace
}  // namespace backtest
