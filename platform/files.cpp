// Text and raw byte files (see files.h).
#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "console/buffers.h"
#include "platform/dos_name.h"
#include "platform/run_failure.h"
#include "platform/stdio_unlocked.h"
#include "platform/system_files.h"

namespace platform {

using system_files::OpenForReading;
using system_files::ReadRequest;

File::~File() {
  if (stream_ != nullptr) std::fclose(stream_);
  if (descriptor_ >= 0) system_files::Close(descriptor_);
}

Status File::OpenForWriting(const std::string& name, bool append, size_t buffer_size) {
  name_ = name;
  stream_ = name.empty() ? nullptr : system_files::OpenForWriting(name, append);
  if (stream_ == nullptr) return Failure::CannotWrite(name);
  // By default the block size this system's files report, which the C library would choose
  // itself after a status request.
  write_buffer_ = console::UninitializedBytes(buffer_size);
  std::setvbuf(stream_, write_buffer_.get(), _IOFBF, buffer_size);
  return {};
}

Status File::OpenExisting(const std::string& name, bool directory_checked_by_read, bool no_wait) {
  name_ = name;
  if (name.empty()) return Failure::CannotOpen(name);
  descriptor_ = OpenForReading(name, no_wait);
  if (descriptor_ < 0) {
    // Not under its own name: the one name that equals it ignoring case, if there is one.
    std::string path = ResolveExisting(name);
    if (path != name) descriptor_ = OpenForReading(path, no_wait);
  }
  if (descriptor_ < 0) return Failure::CannotOpen(name);
  if (!directory_checked_by_read && system_files::NotAFile(descriptor_)) {
    CloseQuietly();
    return Failure::CannotOpen(name);
  }
  return {};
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
  if (descriptor_ >= 0) system_files::Close(descriptor_);
  descriptor_ = -1;
}

InputFile::InputFile(ReadMode mode)
    : buffer_(console::UninitializedBytes(mode.block_size)),
      block_size_(mode.block_size),
      first_block_at_opening_(mode.first_block_at_opening),
      most_bytes_(mode.most_bytes) {}

// A card's file: by its status request, a folder is refused as any reader refuses it, a device
// and a file too large before a byte is read; a named pipe, opened without waiting, waits on its
// reads again (one without a writer then reads as an empty file).
Status InputFile::OpenBounded(const std::string& name) {
  if (Status opened = OpenExisting(name, true, true); !opened.ok()) return opened;
  uint64_t size = 0;
  switch (system_files::KindOf(descriptor_, size)) {
    case system_files::FileKind::kRegular:
      if (size <= most_bytes_) return {};
      CloseQuietly();
      return Failure::LargerThanAnyCard(name, most_bytes_);
    case system_files::FileKind::kPipe:
      system_files::WaitOnReads(descriptor_);
      return {};
    case system_files::FileKind::kDirectory:
      CloseQuietly();
      return Failure::CannotOpen(name);
    case system_files::FileKind::kOther:
      break;
  }
  CloseQuietly();
  return Failure::NotAFile(name);
}

bool InputFile::Counted(int64_t got) {
  if (most_bytes_ == 0 || got <= 0) return true;
  read_ += static_cast<uint64_t>(got);
  if (read_ <= most_bytes_) return true;
  status_ = Failure::LargerThanAnyCard(name_, most_bytes_);
  File::CloseQuietly();  // nothing more is read
  return false;
}

Status InputFile::Open(const std::string& name) {
  if (most_bytes_ > 0) return OpenBounded(name);
  if (Status opened = OpenExisting(name, first_block_at_opening_); !opened.ok()) return opened;
  if (first_block_at_opening_) {
    int64_t got = ReadRequest(descriptor_, buffer_.get(), block_size_);
    if (got < 0 && errno == EISDIR) {
      CloseQuietly();
      return Failure::CannotOpen(name);
    }
    end_ = got > 0 ? static_cast<size_t>(got) : 0;
  }
  return {};
}

bool InputFile::Refill() {
  next_ = end_ = 0;
  if (descriptor_ < 0) return false;
  int64_t got = ReadRequest(descriptor_, buffer_.get(), block_size_);
  if (got <= 0) return false;  // a failed read ends the file, as its end does
  if (!Counted(got)) return false;
  end_ = static_cast<size_t>(got);
  return true;
}

bool InputFile::TakeLine(std::string& line, bool& ended_by_line_feed) {
  bool any = false;
  for (;;) {
    if (next_ == end_ && !Refill()) return any;
    any = true;
    const char* start = buffer_.get() + next_;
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
    std::memcpy(out, buffer_.get() + next_, taken);
    next_ += taken;
    return taken;
  }
  if (descriptor_ < 0 || size == 0) return 0;
  int64_t got = ReadRequest(descriptor_, out, size);
  if (!Counted(got)) return 0;
  return got > 0 ? static_cast<size_t>(got) : 0;
}

std::string_view InputFile::TakeBlock() {
  if (next_ == end_ && !Refill()) return {};
  std::string_view block(buffer_.get() + next_, end_ - next_);
  next_ = end_;
  return block;
}

bool InputFile::Seek(uint64_t offset) {
  if (descriptor_ < 0 || !system_files::SeekTo(descriptor_, offset)) {
    return false;
  }
  next_ = end_ = 0;
  read_ = offset;
  return true;
}

void InputFile::CloseQuietly() {
  File::CloseQuietly();
  next_ = end_ = 0;
}

void TextFileWriter::WriteLine(std::string_view record) {
  WriteUnlocked(record.data(), record.size(), stream_);
  PutUnlocked('\r', stream_);
  PutUnlocked('\n', stream_);
  CheckWritten();
}

Result<std::unique_ptr<TextFileReader>> TextFileReader::Open(const std::string& name,
                                                             ReadMode mode) {
  std::unique_ptr<TextFileReader> file(new TextFileReader(mode));
  if (Status opened = file->InputFile::Open(name); !opened.ok()) return std::move(opened).failure();
  return file;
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

Result<std::unique_ptr<RawFileReader>> RawFileReader::Open(const std::string& name, ReadMode mode) {
  std::unique_ptr<RawFileReader> file(new RawFileReader(mode));
  if (Status opened = file->InputFile::Open(name); !opened.ok()) return std::move(opened).failure();
  return file;
}

void RawFileWriter::Write(std::string_view bytes) {
  WriteUnlocked(bytes.data(), bytes.size(), stream_);
  CheckWritten();
}

}  // namespace platform
