// Files in the current directory, through buffered streams (never one system call per byte).
// Text files: every record written ends with CR LF; when read, LF ends a line, a CR before it is
// dropped, and a last line without a line end counts. Raw byte files hold exactly the bytes
// written. A file that cannot be opened, created or written ends the run (RunFailure) with
// " Cannot Open File " or " Cannot Write File " and its name.
#ifndef PLATFORM_FILES_H_
#define PLATFORM_FILES_H_

#include <cstdio>
#include <string>
#include <string_view>

#include "console/line_device.h"

namespace platform {

// Owns an open stdio stream and the name it was opened under.
class File {
 public:
  File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  const std::string& name() const { return name_; }
  bool is_open() const { return stream_ != nullptr; }

 protected:
  void OpenForWriting(const std::string& name, bool append);
  void OpenExisting(const std::string& name);
  // Closes; reports a failed close of a written file.
  void CloseChecked();
  void CheckWritten();
  void CloseQuietly();

  std::FILE* stream_ = nullptr;
  std::string name_;
};

// The reading side of a file: a buffer of one block, refilled by one read request at a time.
class InputFile : public File {
 protected:
  explicit InputFile(const std::string& name);
  // The next byte (0-255), or EOF.
  int NextByte() {
    if (next_ == end_ && !Refill()) return EOF;
    return static_cast<unsigned char>(buffer_[next_++]);
  }
  size_t ReadBytes(char* out, size_t size);
  // Appends the bytes up to the next line feed (which is consumed, not appended); false when
  // the file was at its end already.
  bool TakeLine(std::string& line, bool& ended_by_line_feed);
  void CloseQuietly();

 private:
  static constexpr size_t kBlockSize = 4096;
  bool Refill();

  char buffer_[kBlockSize];
  size_t next_ = 0;
  size_t end_ = 0;
};

class TextFileWriter : public File, public console::LineSink {
 public:
  // Creates the file, or replaces it.
  explicit TextFileWriter(const std::string& name) { OpenForWriting(name, false); }
  void WriteLine(std::string_view record) override;
  void Close() { CloseChecked(); }
};

class TextFileReader : public InputFile {
 public:
  // Opens a file that must exist.
  explicit TextFileReader(const std::string& name) : InputFile(name) {}
  // The next line, without its line end; false at the end of the file.
  bool ReadLine(std::string& line);
  // The next ReadLine returns the line just read once more.
  void StepBack() { stepped_back_ = true; }
  void Close() { CloseQuietly(); }

 private:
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
  explicit RawFileWriter(const std::string& name) { OpenForWriting(name, false); }
  void Put(char byte) {
    if (putc_unlocked(static_cast<unsigned char>(byte), stream_) == EOF) CheckWritten();
  }
  void Write(std::string_view bytes);
  void Close() { CloseChecked(); }
};

class RawFileReader : public InputFile {
 public:
  explicit RawFileReader(const std::string& name) : InputFile(name) {}
  // The next byte (0-255), or EOF.
  int Get() { return NextByte(); }
  // Up to `size` next bytes into `out`; 0 at the end of the file.
  size_t Read(char* out, size_t size) { return ReadBytes(out, size); }
  void Close() { CloseQuietly(); }
};

}  // namespace platform

#endif  // PLATFORM_FILES_H_
