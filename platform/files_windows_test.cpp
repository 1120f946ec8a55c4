// A reader of cards on Windows: the system's devices are refused before they are read.
#include <gtest/gtest.h>

#include <memory>

#include "platform/files.h"

namespace platform {
namespace {

TEST(CardReader, ADeviceIsRefusedBeforeItIsRead) {
  for (const char* device : {"NUL", "nul"}) {
    Result<std::unique_ptr<RawFileReader>> file = RawFileReader::Open(device, CardReadMode());
    ASSERT_FALSE(file.ok()) << device;
    EXPECT_EQ(file.failure(), Failure::NotAFile(device));
  }
}

}  // namespace
}  // namespace platform
