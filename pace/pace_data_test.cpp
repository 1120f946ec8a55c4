#include "pace/pace_data.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/run_failure.h"
#include "tests/expected_messages.h"

namespace pace {
namespace {

namespace expected = tests::expected;

TEST(PaceDataLine, ReadsTheFirstSixColumnsWithThreeImpliedDecimals) {
  struct Case {
    const char* line;
    float want;
  };
  for (const Case& c : {Case{"  .000", 0.0f}, Case{"1725", 1.725f}, Case{"19.500 ignored", 19.5f},
                        Case{"1 72 5", 1.725f}, Case{"-0.250", -0.25f}, Case{"", 0.0f},
                        Case{"abc", 0.0f}, Case{"123456789", 123.456f}}) {
    EXPECT_EQ(ParsePaceDataLine(c.line), c.want) << c.line;
  }
}

std::string WriteFile(const std::string& name, const std::string& bytes) {
  std::string path = testing::TempDir() + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

TEST(ReadPaceData, ReadsFourLinesAndIgnoresTheRest) {
  std::string path =
      WriteFile("pace_data_four", "  .000\r\n  .000\r\n15.250\r\n  .500\r\n99.000\r\n");
  const platform::Result<PaceData> read = ReadPaceData(path + "   ");
  ASSERT_TRUE(read.ok());
  const PaceData& data = *read;
  EXPECT_EQ(data.value1, 0.0f);
  EXPECT_EQ(data.value2, 0.0f);
  EXPECT_EQ(data.reference_intercept, 15.25f);
  EXPECT_EQ(data.reference_slope, 0.5f);
}

TEST(ReadPaceData, FewerThanFourLinesIsTooShort) {
  std::string path = WriteFile("pace_data_three", "1\r\n2\r\n3");
  const platform::Result<PaceData> data = ReadPaceData(path);
  ASSERT_FALSE(data.ok());
  EXPECT_EQ(platform::DialogueText(data.failure()), expected::FileIsTooShort(path));
}

TEST(ReadPaceData, AMissingFileCannotBeOpened) {
  std::string path = testing::TempDir() + "no_such_pace_data";
  const platform::Result<PaceData> data = ReadPaceData(path + "  ");
  ASSERT_FALSE(data.ok());
  EXPECT_EQ(platform::DialogueText(data.failure()), expected::CannotOpenFile(path));
}

}  // namespace
}  // namespace pace
