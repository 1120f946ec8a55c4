// Files in the current directory, through buffered streams (never one system call per byte).
// Text files: every record written ends with CR LF; when read, LF ends a line, a CR before it is
// dropped, and a last line without a line end counts. Raw byte files hold exactly the bytes
// written. Opened by their constructors, the dialogue's files end its run (run_failure.h) when
// they cannot be opened, created or written (" Cannot Open File " or " Cannot Write File " and the
// name); a reader opened by Open gives the failure back instead.
//
// A writer replaces its file (truncating it) and sends its bytes in 4 KB blocks, the block of
// this system's files, and whenever every stream is flushed (before each question of the
// dialogue): the bytes reach the file at the same points as with the C library's own buffer, so
// a file that cannot be written fails at the same point. A
// reader opens its file by the name it is given, and only when that fails looks for the one name
// in the directory that equals it ignoring case (dos_name.h); it reads one block per read request.
#ifndef PLATFORM_FILES_H_
#define PLATFORM_FILES_H_

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "console/line_device.h"
#include "platform/result.h"
#include "platform/run_failure.h"
#include "platform/stdio_unlocked.h"

namespace platform {

// How a reader reads: the size of its block (one read request each), and when it reads the
// first block. By default the first block is read when the first byte is asked for, and a
// directory standing under the name is refused at opening by one status request. A reader that
// reads at once may read its first block at opening instead: that read refuses a directory, and
// no status request is made.
//
// A reader given `most_bytes` reads a card: it refuses at opening a device and a file larger than
// that (Failure::NotAFile, Failure::LargerThanAnyCard), opens a named pipe without waiting for a
// writer (one with none reads as an empty file), and from a pipe stops once more than that has
// come: the read ends as at the end of the file, and status() tells.
struct ReadMode {
  static constexpr size_t kSmallBlock = 4096;
  static constexpr size_t kLargeBlock = 64 * 1024;

  size_t block_size = kSmallBlock;
  bool first_block_at_opening = false;
  uint64_t most_bytes = 0;  // 0: no bound
};

// The most bytes of a card's DRF file: real cards are a few MB.
constexpr uint64_t kMostCardBytes = uint64_t{512} * 1024 * 1024;

// How a DRF file is read: in blocks of `block_size`, at most kMostCardBytes.
constexpr ReadMode CardReadMode(size_t block_size = ReadMode::kSmallBlock,
                                uint64_t most_bytes = kMostCardBytes) {
  return {.block_size = block_size, .first_block_at_opening = false, .most_bytes = most_bytes};
}

// A reader of a file read at once, in blocks of `block_size`.
constexpr ReadMode ReadAtOnce(size_t block_size = ReadMode::kSmallBlock) {
  return {.block_size = block_size, .first_block_at_opening = true};
}

// Owns an open file (a stdio stream for writing, a descriptor for reading) and the name it was
// opened under.
class File {
 public:
  File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  const std::string& name() const { return name_; }
  bool is_open() const { return stream_ != nullptr || descriptor_ >= 0; }

 protected:
  // The stream's buffer holds `buffer_size` bytes: kSmallBlock unless said otherwise.
  Status OpenForWriting(const std::string& name, bool append,
                        size_t buffer_size = ReadMode::kSmallBlock);
  // Opens for reading; a directory is refused unless `directory_checked_by_read` (the caller
  // reads at once and refuses it then). `no_wait`: a named pipe is opened without waiting for a
  // writer.
  Status OpenExisting(const std::string& name, bool directory_checked_by_read = false,
                      bool no_wait = false);
  // Closes; reports a failed close of a written file.
  void CloseChecked();
  void CheckWritten();
  void CloseQuietly();

  std::FILE* stream_ = nullptr;
  int descriptor_ = -1;
  std::string name_;

 private:
  std::unique_ptr<char[]> write_buffer_;
};

// The reading side of a file: a buffer of one block, refilled by one read request at a time.
class InputFile : public File {
 protected:
  explicit InputFile(ReadMode mode);
  // Opens `name`, and reads its first block when the mode says so.
  Status Open(const std::string& name);
  // The next byte (0-255), or EOF.
  int NextByte() {
    if (next_ == end_ && !Refill()) return EOF;
    return static_cast<unsigned char>(buffer_[next_++]);
  }
  size_t ReadBytes(char* out, size_t size);
  // The bytes the buffer holds, or when it is used up those of the next read request; empty at
  // the end of the file. They stay valid until the next read from this file.
  std::string_view TakeBlock();
  // Appends the bytes up to the next line feed (which is consumed, not appended); false when
  // the file was at its end already.
  bool TakeLine(std::string& line, bool& ended_by_line_feed);
  bool Seek(uint64_t offset);
  void CloseQuietly();
  // Counts `got` bytes read; false when they pass the most bytes, which ends the reading.
  bool Counted(int64_t got);
  Status status_;

 private:
  bool Refill();
  Status OpenBounded(const std::string& name);

  std::unique_ptr<char[]> buffer_;
  size_t block_size_;
  bool first_block_at_opening_;
  uint64_t most_bytes_;
  uint64_t read_ = 0;
  size_t next_ = 0;
  size_t end_ = 0;
};

class TextFileWriter : public File, public console::LineSink {
 public:
  // Creates the file, or replaces it.
  explicit TextFileWriter(const std::string& name) { OkOrEndRun(OpenForWriting(name, false)); }
  // With a buffer of `buffer_size` bytes: for a file written in one go, with nothing shown and
  // nothing asked while it is written, whose bytes may reach it in larger blocks.
  TextFileWriter(const std::string& name, size_t buffer_size) {
    OkOrEndRun(OpenForWriting(name, false, buffer_size));
  }
  void WriteLine(std::string_view record) override;
  void Close() { CloseChecked(); }
};

class TextFileReader : public InputFile {
 public:
  // Opens a file that must exist.
  explicit TextFileReader(const std::string& name, ReadMode mode = {}) : InputFile(mode) {
    OkOrEndRun(InputFile::Open(name));
  }
  // The same, the failure given back.
  static Result<std::unique_ptr<TextFileReader>> Open(const std::string& name, ReadMode mode = {});
  // The next line, without its line end; false at the end of the file.
  bool ReadLine(std::string& line);
  // The next ReadLine returns the line just read once more.
  void StepBack() { stepped_back_ = true; }
  void Close() { CloseQuietly(); }

 private:
  explicit TextFileReader(ReadMode mode) : InputFile(mode) {}

  std::string last_;
  bool stepped_back_ = false;
};

// The lines of a text held in memory, by the rule of TextFileReader: LF ends a line, a CR before
// it is dropped, and a last line without a line end counts.
class TextLines {
 public:
  explicit TextLines(std::string_view text) : text_(text) {}
  // The next line; false at the end of the text.
  bool Next(std::string_view& line);

 private:
  std::string_view text_;
  size_t next_ = 0;
};

class RawFileWriter : public File {
 public:
  explicit RawFileWriter(const std::string& name) { OkOrEndRun(OpenForWriting(name, false)); }
  void Put(char byte) {
    if (PutUnlocked(static_cast<unsigned char>(byte), stream_) == EOF) CheckWritten();
  }
  void Write(std::string_view bytes);
  void Close() { CloseChecked(); }
};

class RawFileReader : public InputFile {
 public:
  explicit RawFileReader(const std::string& name, ReadMode mode = {}) : InputFile(mode) {
    OkOrEndRun(InputFile::Open(name));
  }
  // The same, the failure given back.
  static Result<std::unique_ptr<RawFileReader>> Open(const std::string& name, ReadMode mode = {});
  // The next byte (0-255), or EOF.
  int Get() { return NextByte(); }
  // Up to `size` next bytes into `out`; 0 at the end of the file.
  size_t Read(char* out, size_t size) { return ReadBytes(out, size); }
  // The next read starts at byte `offset` of the file; false when the file cannot seek (a pipe).
  bool SeekTo(uint64_t offset) { return Seek(offset); }
  // The next bytes, as many as are buffered or one read request gives; empty at the end of the
  // file. They stay valid until the next read from this file.
  std::string_view ReadBlock() { return TakeBlock(); }
  // A reading stopped by the most bytes fails (Failure::LargerThanAnyCard); else ok.
  const Status& status() const { return status_; }
  void Close() { CloseQuietly(); }

 private:
  explicit RawFileReader(ReadMode mode) : InputFile(mode) {}
};

}  // namespace platform

#endif  // PLATFORM_FILES_H_
