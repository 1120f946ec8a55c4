// The data file that the fit tool (tools/fit_pace_dat.py, a Python program run on Linux) writes,
// read back by this reader: a test of the Linux build only.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "pace/pace_data.h"

namespace pace {
namespace {

// The fit tool writes the file this reader reads: run on the sample card, the values read back are
// the ones it reports.
TEST(ReadPaceData, ReadsTheFileTheFitToolWrites) {
  if (std::system("python3 --version > /dev/null 2>&1") != 0) {
    if (std::getenv("CI") != nullptr) FAIL() << "python3 is missing";
    GTEST_SKIP() << "python3 is missing";
  }
  const std::string out = testing::TempDir() + "fitted_pace_dat", summary = out + ".summary";
  const std::string command = "python3 " SOURCE_DIR "/tools/fit_pace_dat.py -o " + out + " " +
                              SOURCE_DIR "/sample/SMP1231.DRF 2> " + summary;
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream lines(summary);
  float intercept = 0, slope = 0;
  for (std::string line; std::getline(lines, line);) {
    std::sscanf(line.c_str(), "reference intercept %f, reference slope %f", &intercept, &slope);
  }
  ASSERT_NE(intercept, 0.0f) << "no summary line";
  const platform::Result<PaceData> read = ReadPaceData(out);
  ASSERT_TRUE(read.ok());
  const PaceData& data = *read;
  EXPECT_EQ(data.value1, 0.0f);
  EXPECT_EQ(data.value2, 0.0f);
  EXPECT_EQ(data.reference_intercept, intercept);
  EXPECT_EQ(data.reference_slope, slope);
  EXPECT_LT(slope, 0.0f);  // a value below 1 in magnitude, written without its leading zero
}

}  // namespace
}  // namespace pace
