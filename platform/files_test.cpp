#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/run_failure.h"
#include "platform/scratch_directory.h"

namespace platform {
namespace {

TEST(TextFiles, WriteCrLfAndReadAnyLineEnd) {
  ScratchDirectory dir;
  {
    TextFileWriter out("OUT.TXT");
    out.WriteLine(" first");
    out.WriteLine("");
    out.Close();
  }
  EXPECT_EQ(ScratchDirectory::Read("OUT.TXT"), " first\r\n\r\n");

  ScratchDirectory::Write("IN.TXT", "a\r\nb\nc\r\rd\r\nlast");
  TextFileReader in("IN.TXT");
  std::string line;
  std::vector<std::string> lines;
  while (in.ReadLine(line)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c\r\rd", "last"}));
}

TEST(TextFiles, StepBackDeliversTheLastLineAgain) {
  ScratchDirectory dir;
  ScratchDirectory::Write("IN.TXT", "one\r\ntwo\r\n");
  TextFileReader in("IN.TXT");
  std::string line;
  ASSERT_TRUE(in.ReadLine(line));
  in.StepBack();
  ASSERT_TRUE(in.ReadLine(line));
  EXPECT_EQ(line, "one");
  ASSERT_TRUE(in.ReadLine(line));
  EXPECT_EQ(line, "two");
  EXPECT_FALSE(in.ReadLine(line));
}

TEST(RawFiles, HoldExactlyTheBytesWritten) {
  ScratchDirectory dir;
  {
    RawFileWriter out("PGFILE");
    out.Put('A');
    out.Write(std::string("\r\n\0B", 4));
    out.Close();
  }
  RawFileReader in("PGFILE");
  std::string bytes;
  for (int byte = in.Get(); byte != EOF; byte = in.Get()) bytes += static_cast<char>(byte);
  EXPECT_EQ(bytes, std::string("A\r\n\0B", 5));
}

TEST(RawFiles, BlockReadsGoOnWhereByteReadsLeftOff) {
  ScratchDirectory dir;
  std::string bytes;
  for (int i = 0; i < 10000; ++i) bytes += static_cast<char>('a' + i % 26);
  ScratchDirectory::Write("BIG", bytes);
  RawFileReader in("BIG");
  std::string read(1, static_cast<char>(in.Get()));
  char block[3000];
  for (size_t size; (size = in.Read(block, sizeof block)) > 0;) read.append(block, size);
  EXPECT_EQ(read, bytes);
  EXPECT_EQ(in.Get(), EOF);
}

TEST(RawFiles, BlocksHandOutEveryByteOnceInOrder) {
  ScratchDirectory dir;
  std::string bytes(5000, 'a');
  bytes[4095] = 'b';
  bytes[4096] = 'c';
  ScratchDirectory::Write("BIG", bytes);
  RawFileReader in("BIG", ReadAtOnce());
  EXPECT_EQ(in.Get(), 'a');
  std::string read;
  for (std::string_view block; !(block = in.ReadBlock()).empty();) read += block;
  EXPECT_EQ(read, bytes.substr(1));  // 4095 bytes of the first block, then the 904 of the second
  EXPECT_EQ(in.Get(), EOF);
}

TEST(Files, AnExistingFileIsFoundIgnoringCase) {
  ScratchDirectory dir;
  ScratchDirectory::Write("ABC0501.DRF", "x");
  RawFileReader in("abc0501.drf");
  EXPECT_EQ(in.Get(), 'x');
  TextFileReader at_once("Abc0501.Drf", ReadAtOnce(ReadMode::kLargeBlock));
  std::string line;
  ASSERT_TRUE(at_once.ReadLine(line));
  EXPECT_EQ(line, "x");
}

TEST(Files, FailuresEndTheRunNamingTheFile) {
  ScratchDirectory dir;
  std::filesystem::create_directory("ADIR");
  auto message = [](auto open) {
    try {
      open();
    } catch (const RunFailure& failure) {
      return std::string(failure.what());
    }
    return std::string("no failure");
  };
  EXPECT_EQ(message([] { TextFileReader("MISSING.INP"); }), " Cannot Open File MISSING.INP");
  EXPECT_EQ(message([] { RawFileReader("ADIR"); }), " Cannot Open File ADIR");
  EXPECT_EQ(message([] { TextFileReader("adir", ReadAtOnce()); }), " Cannot Open File adir");
  EXPECT_EQ(message([] { TextFileReader(""); }), " Cannot Open File ");
  EXPECT_EQ(message([] { TextFileWriter("ADIR"); }), " Cannot Write File ADIR");
  EXPECT_EQ(message([] { RawFileWriter("NO/SUCH/DIR"); }), " Cannot Write File NO/SUCH/DIR");
}

// What a reader of cards reads and what it refuses: a file within its bound whole, a file
// larger before a byte is read, a folder as any reader refuses it.
TEST(CardReader, ReadsWithinTheBoundAndRefusesALargerFile) {
  ScratchDirectory dir;
  ScratchDirectory::Write("TEN.DRF", "0123456789");
  std::filesystem::create_directory("FOLDER.DRF");
  struct Case {
    const char* name;
    uint64_t most;
    std::optional<Failure> refused;
  };
  const std::vector<Case> cases = {
      {"TEN.DRF", 10, std::nullopt},
      {"TEN.DRF", 9,
       Failure{Failure::Kind::kCannotRead, "TEN.DRF", 0, "larger than any card (9 bytes at most)"}},
      {"FOLDER.DRF", 10, Failure::CannotOpen("FOLDER.DRF")},
      {"NONE.DRF", 10, Failure::CannotOpen("NONE.DRF")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " at most " + std::to_string(c.most));
    Result<std::unique_ptr<RawFileReader>> file =
        RawFileReader::Open(c.name, CardReadMode(4, c.most));
    ASSERT_EQ(file.ok(), !c.refused.has_value());
    if (!file.ok()) {
      EXPECT_EQ(file.failure(), *c.refused);
      continue;
    }
    std::string bytes;
    for (std::string_view block; !(block = (*file)->ReadBlock()).empty();) bytes += block;
    EXPECT_EQ(bytes, "0123456789");
    EXPECT_TRUE((*file)->status().ok());
  }
}

TEST(CardReader, TheBoundOfACardIs512MiB) {
  EXPECT_EQ(kMostCardBytes, 512u * 1024 * 1024);
  EXPECT_EQ(Failure::LargerThanAnyCard("ABC0501.DRF", kMostCardBytes).what,
            "larger than any card (512 MiB at most)");
  // Files of the bound and of one byte more, with no byte written: nothing of them is read to
  // refuse the second.
  ScratchDirectory dir;
  ScratchDirectory::Write("EXACT.DRF", "");
  ScratchDirectory::Write("LARGER.DRF", "");
  std::filesystem::resize_file("EXACT.DRF", kMostCardBytes);
  std::filesystem::resize_file("LARGER.DRF", kMostCardBytes + 1);
  Result<std::unique_ptr<RawFileReader>> exact = RawFileReader::Open("EXACT.DRF", CardReadMode());
  ASSERT_TRUE(exact.ok());
  EXPECT_EQ((*exact)->ReadBlock(), std::string(ReadMode::kSmallBlock, '\0'));
  Result<std::unique_ptr<RawFileReader>> larger = RawFileReader::Open("LARGER.DRF", CardReadMode());
  ASSERT_FALSE(larger.ok());
  EXPECT_EQ(larger.failure(), Failure::LargerThanAnyCard("LARGER.DRF", kMostCardBytes));
  EXPECT_EQ(larger.failure().kind, Failure::Kind::kCannotRead);
}

}  // namespace
}  // namespace platform
