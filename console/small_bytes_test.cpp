// Tests of the small copies and fills of console/small_bytes.h.
#include "console/small_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace console {
namespace {

// Every length from none to past the fixed-size moves: the n bytes are written, no other.
TEST(SmallBytes, CopiesAndFillsExactlyTheBytesGiven) {
  const std::string source = "0123456789ABCDEFGHIJ";
  for (size_t n = 0; n <= source.size(); ++n) {
    std::string copied(24, '#');
    CopyBytes(copied.data() + 2, source.data(), n);
    EXPECT_EQ(copied, "##" + source.substr(0, n) + std::string(22 - n, '#')) << n;
    std::string filled(24, '#');
    FillBlanks(filled.data() + 2, n);
    EXPECT_EQ(filled, "##" + std::string(n, ' ') + std::string(22 - n, '#')) << n;
  }
}

}  // namespace
}  // namespace console
