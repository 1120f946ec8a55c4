// The compact DRF files of the fuzz targets, expanded: lines as they stand, copies of the record
// before with fields replaced, replacements of no field passed over, and the size bound.
#include "fuzz/compact_drf.h"

#include <gtest/gtest.h>

#include <string>

namespace fuzz {
namespace {

struct Case {
  const char* what;
  std::string compact;
  size_t most_bytes;
  std::string expanded;
};

TEST(CompactDrf, Expands) {
  const Case cases[] = {
      {"lines as they stand", "a,b\nc", 100, "a,b\nc"},
      {"a copy with two fields replaced, its CR kept at the end",
       "a,b,c\r\n\x1F"
       "2=X\x1F"
       "3=\"Y,Z\"\n",
       100, "a,b,c\r\na,X,\"Y,Z\"\r\n"},
      {"replacements of no field passed over",
       "a,b\n\x1F"
       "3=Q\x1Fzz\x1F"
       "0=R\x1F=S\x1F"
       "1\n",
       100, "a,b\na,b\n"},
      {"a copy of a copy",
       "a,b\n\x1F"
       "1=c\n\x1F"
       "2=d",
       100, "a,b\nc,b\nc,d"},
      {"a copy with no record before",
       "\x1F"
       "1=x\n",
       100, "x\n"},
      {"stopped before the line that would pass the bound", "aaa\nbbb\nccc\n", 10, "aaa\nbbb\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExpandedDrf(c.compact, c.most_bytes), c.expanded) << c.what;
  }
}

}  // namespace
}  // namespace fuzz
