// A reader of cards on Linux: devices, named pipes with and without a writer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <memory>
#include <string>
#include <thread>

#include "platform/files.h"
#include "platform/scratch_directory.h"

namespace platform {
namespace {

std::string ReadAll(RawFileReader& file) {
  std::string bytes;
  for (std::string_view block; !(block = file.ReadBlock()).empty();) bytes += block;
  return bytes;
}

TEST(CardReader, ADeviceIsRefusedBeforeItIsRead) {
  for (const char* device : {"/dev/zero", "/dev/urandom", "/dev/null"}) {
    Result<std::unique_ptr<RawFileReader>> file = RawFileReader::Open(device, CardReadMode());
    ASSERT_FALSE(file.ok()) << device;
    EXPECT_EQ(file.failure(), Failure::NotAFile(device));
    EXPECT_EQ(file.failure().what, "cannot be opened: a device, not a file");
  }
}

TEST(CardReader, ANamedPipeWithoutAWriterReadsAsAnEmptyFile) {
  ScratchDirectory dir;
  ASSERT_EQ(mkfifo("PIPE.DRF", 0600), 0);
  Result<std::unique_ptr<RawFileReader>> file = RawFileReader::Open("PIPE.DRF", CardReadMode());
  ASSERT_TRUE(file.ok());
  EXPECT_EQ(ReadAll(**file), "");
  EXPECT_TRUE((*file)->status().ok());
}

// A writer that opens the pipe (then tells `opened`) and writes `bytes`, then closes it.
std::thread Writer(const std::string& bytes, std::atomic<bool>& opened) {
  return std::thread([bytes, &opened] {
    const int descriptor = ::open("PIPE.DRF", O_WRONLY);
    opened = true;
    if (descriptor < 0) return;
    size_t written = 0;
    while (written < bytes.size()) {
      const ssize_t wrote = ::write(descriptor, bytes.data() + written, bytes.size() - written);
      if (wrote <= 0) break;  // the reader stopped
      written += static_cast<size_t>(wrote);
    }
    ::close(descriptor);
  });
}

TEST(CardReader, APipeIsReadUpToTheBoundAndStoppedBeyondIt) {
  std::signal(SIGPIPE, SIG_IGN);  // a reader that stops leaves the writer a failed write
  struct Case {
    std::string bytes;
    uint64_t most;
    bool within;
  };
  for (const Case& c :
       {Case{"0123456789", 10, true}, Case{std::string(100000, 'x'), 100000, true},
        Case{"0123456789", 9, false}, Case{std::string(100000, 'x'), 99999, false}}) {
    SCOPED_TRACE(std::to_string(c.bytes.size()) + " bytes, at most " + std::to_string(c.most));
    ScratchDirectory dir;
    ASSERT_EQ(mkfifo("PIPE.DRF", 0600), 0);
    // The writer opens first (a reader end held meanwhile lets it): a reader that finds a
    // writer waits on its reads as ever.
    const int holder = ::open("PIPE.DRF", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(holder, 0);
    std::atomic<bool> opened = false;
    std::thread writer = Writer(c.bytes, opened);
    while (!opened) std::this_thread::yield();
    Result<std::unique_ptr<RawFileReader>> file =
        RawFileReader::Open("PIPE.DRF", CardReadMode(4096, c.most));
    ::close(holder);
    ASSERT_TRUE(file.ok());
    const std::string bytes = ReadAll(**file);
    (*file)->Close();
    writer.join();
    if (c.within) {
      EXPECT_EQ(bytes, c.bytes);
      EXPECT_TRUE((*file)->status().ok());
    } else {
      EXPECT_LE(bytes.size(), c.most);
      ASSERT_FALSE((*file)->status().ok());
      EXPECT_EQ((*file)->status().failure(), Failure::LargerThanAnyCard("PIPE.DRF", c.most));
    }
  }
}

}  // namespace
}  // namespace platform
