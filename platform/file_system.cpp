// What every file system shares (see file_system.h): a file written whole in one call.
#include "platform/file_system.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "platform/system_files.h"

namespace platform {

DescriptorFile::DescriptorFile(int descriptor, std::string path)
    : descriptor_(descriptor), path_(std::move(path)) {}

DescriptorFile::~DescriptorFile() {
  if (descriptor_ >= 0) (void)Close();
}

Status DescriptorFile::Append(std::string_view bytes) {
  if (descriptor_ < 0 && error_ == 0) error_ = EBADF;  // closed already
  if (error_ != 0) return Failed();
  if (bytes.size() <= kBufferSize - buffered_) {
    std::memcpy(buffer_ + buffered_, bytes.data(), bytes.size());
    buffered_ += bytes.size();
    return {};
  }
  if (!Flush()) return Failed();
  // A piece as large as the buffer goes on in one write: copying it first would gain nothing.
  if (bytes.size() >= kBufferSize)
    return WriteAll(bytes.data(), bytes.size()) ? Status() : Failed();
  std::memcpy(buffer_, bytes.data(), bytes.size());
  buffered_ = bytes.size();
  return {};
}

Status DescriptorFile::Close() {
  if (descriptor_ < 0) return error_ != 0 ? Failed() : Status();
  if (error_ == 0) Flush();
  if (!system_files::CloseWritten(descriptor_) && error_ == 0) error_ = errno;
  descriptor_ = -1;
  return error_ != 0 ? Failed() : Status();
}

Failure DescriptorFile::Failed() const {
  return FileSystemFailure(Failure::Kind::kCannotWrite, path_,
                           std::generic_category().message(error_));
}

bool DescriptorFile::Flush() {
  const size_t size = std::exchange(buffered_, 0);
  return WriteAll(buffer_, size);
}

bool DescriptorFile::WriteAll(const char* bytes, size_t size) {
  size_t done = 0;
  while (done < size) {
    const int64_t wrote = system_files::WriteRequest(descriptor_, bytes + done, size - done);
    if (wrote <= 0) {
      error_ = wrote < 0 ? errno : ENOSPC;
      return false;
    }
    done += static_cast<size_t>(wrote);
  }
  return true;
}

Status FileSystem::WriteNewFile(const std::string& path, std::string_view bytes) {
  Result<std::unique_ptr<WritableFile>> file = NewFile(path);
  if (!file.ok()) return std::move(file).failure();
  if (Status appended = (*file)->Append(bytes); !appended.ok()) {
    (void)(*file)->Close();  // the failure sticks: Close would return it again
    return appended;
  }
  return (*file)->Close();
}

}  // namespace platform
