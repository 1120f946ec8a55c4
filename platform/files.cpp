// Text and raw byte files (see files.h).
#include "platform/files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "platform/dos_name.h"
#include "platform/run_failure.h"

namespace platform {

File::~File() {
  if (stream_ != nullptr) std::fclose(stream_);
}

void File::OpenForWriting(const std::string& name, bool append) {
  name_ = name;
  stream_ = name.empty() ? nullptr : std::fopen(name.c_str(), append ? "ab" : "wb");
  if (stream_ == nullptr) FailCannotWrite(name);
}

void File::OpenExisting(const std::string& name) {
  name_ = name;
  std::string path = ResolveExisting(name);
  struct stat info;
  if (path.empty() || stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) {
    FailCannotOpen(name);
  }
  stream_ = std::fopen(path.c_str(), "rb");
  if (stream_ == nullptr) FailCannotOpen(name);
}

void File::CheckWritten() {
  if (std::ferror(stream_)) FailCannotWrite(name_);
}

void File::CloseChecked() {
  if (stream_ == nullptr) return;
  bool failed = std::ferror(stream_) != 0;
  failed = std::fclose(stream_) != 0 || failed;
  stream_ = nullptr;
  if (failed) FailCannotWrite(name_);
}

void File::CloseQuietly() {
  if (stream_ != nullptr) std::fclose(stream_);
  stream_ = nullptr;
}

InputFile::InputFile(const std::string& name) {
  OpenExisting(name);
  std::setvbuf(stream_, nullptr, _IONBF, 0);  // this buffer is the only one
}

bool InputFile::Refill() {
  if (stream_ == nullptr) return false;
  next_ = 0;
  end_ = std::fread(buffer_, 1, kBlockSize, stream_);
  return end_ > 0;
}

bool InputFile::TakeLine(std::string& line, bool& ended_by_line_feed) {
  bool any = false;
  for (;;) {
    if (next_ == end_ && !Refill()) return any;
    any = true;
    const char* start = buffer_ + next_;
    size_t available = end_ - next_;
    const void* line_feed = std::memchr(start, '\n', available);
    if (line_feed != nullptr) {
      size_t length = static_cast<const char*>(line_feed) - start;
      line.append(start, length);
      next_ += length + 1;
      ended_by_line_feed = true;
      return true;
    }
    line.append(start, available);
    next_ = end_;
  }
}

size_t InputFile::ReadBytes(char* out, size_t size) {
  if (next_ < end_) {  // what the buffer still holds comes first
    size_t taken = std::min(size, end_ - next_);
    std::memcpy(out, buffer_ + next_, taken);
    next_ += taken;
    return taken;
  }
  return stream_ == nullptr ? 0 : std::fread(out, 1, size, stream_);
}

void InputFile::CloseQuietly() {
  File::CloseQuietly();
  next_ = end_ = 0;
}

void TextFileWriter::WriteLine(std::string_view record) {
  std::fwrite(record.data(), 1, record.size(), stream_);
  std::fputs("\r\n", stream_);
  CheckWritten();
}

bool TextFileReader::ReadLine(std::string& line) {
  if (stepped_back_) {
    stepped_back_ = false;
    line = last_;
    return true;
  }
  line.clear();
  bool ended_by_line_feed = false;
  if (!TakeLine(line, ended_by_line_feed)) return false;
  if (ended_by_line_feed && !line.empty() && line.back() == '\r') line.pop_back();
  last_ = line;
  return true;
}

bool TextLines::Next(std::string_view& line) {
  if (next_ >= text_.size()) return false;
  size_t end = text_.find('\n', next_);
  if (end == std::string_view::npos) end = text_.size();
  line = text_.substr(next_, end - next_);
  if (end < text_.size() && !line.empty() && line.back() == '\r') line.remove_suffix(1);
  next_ = end + 1;
  return true;
}

void RawFileWriter::Write(std::string_view bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stream_);
  CheckWritten();
}

}  // namespace platform
