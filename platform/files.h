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

class TextFileWriter : public File, public console::LineSink {
 public:
  // Creates the file, or replaces it.
  explicit TextFileWriter(const std::string& name) { OpenForWriting(name, false); }
  void WriteLine(std::string_view record) override;
  void Close() { CloseChecked(); }
};

class TextFileReader : public File {
 public:
  // Opens a file that must exist.
  explicit TextFileReader(const std::string& name) { OpenExisting(name); }
  // The next line, without its line end; false at the end of the file.
  bool ReadLine(std::string& line);
  // The next ReadLine returns the line just read once more.
  void StepBack() { stepped_back_ = true; }
  void Close() { CloseQuietly(); }

 private:
  std::string last_;
  bool stepped_back_ = false;
};

class RawFileWriter : public File {
 public:
  explicit RawFileWriter(const std::string& name) { OpenForWriting(name, false); }
  void Put(char byte) {
    if (std::putc(static_cast<unsigned char>(byte), stream_) == EOF) CheckWritten();
  }
  void Write(std::string_view bytes);
  void Close() { CloseChecked(); }
};

class RawFileReader : public File {
 public:
  explicit RawFileReader(const std::string& name) { OpenExisting(name); }
  // The next byte (0-255), or EOF.
  int Get() { return std::getc(stream_); }
  void Close() { CloseQuietly(); }
};

}  // namespace platform

#endif  // PLATFORM_FILES_H_
