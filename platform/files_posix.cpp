// The system's side of files on Linux (see system_files.h).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system_files.h"

namespace platform {
namespace system_files {

int OpenForReading(const std::string& path, bool no_wait) {
  int descriptor;
  do {
    descriptor = ::open(path.c_str(), O_RDONLY | (no_wait ? O_NONBLOCK : 0));
  } while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

void WaitOnReads(int descriptor) {
  const int flags = ::fcntl(descriptor, F_GETFL);
  if (flags >= 0) ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
}

FileKind KindOf(int descriptor, uint64_t& size) {
  struct stat info;
  if (fstat(descriptor, &info) != 0) return FileKind::kOther;
  size = S_ISREG(info.st_mode) ? static_cast<uint64_t>(info.st_size) : 0;
  if (S_ISREG(info.st_mode)) return FileKind::kRegular;
  if (S_ISDIR(info.st_mode)) return FileKind::kDirectory;
  if (S_ISFIFO(info.st_mode)) return FileKind::kPipe;
  return FileKind::kOther;
}

int64_t ReadRequest(int descriptor, char* out, size_t size) {
  ssize_t got;
  do {
    got = ::read(descriptor, out, size);
  } while (got < 0 && errno == EINTR);
  return got;
}

bool NotAFile(int descriptor) {
  struct stat info;
  return fstat(descriptor, &info) != 0 || S_ISDIR(info.st_mode);
}

bool SeekTo(int descriptor, uint64_t offset) {
  return ::lseek(descriptor, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

void Close(int descriptor) { ::close(descriptor); }

int64_t WriteRequest(int descriptor, const char* bytes, size_t size) {
  ssize_t wrote;
  do {
    wrote = ::write(descriptor, bytes, size);
  } while (wrote < 0 && errno == EINTR);
  return wrote;
}

bool CloseWritten(int descriptor) { return ::close(descriptor) == 0; }

std::FILE* OpenForWriting(const std::string& path, bool append) {
  return std::fopen(path.c_str(), append ? "ab" : "wb");
}

}  // namespace system_files

std::filesystem::path ProgramFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : program.parent_path();
}

std::string FileNameKey(std::string_view name) { return std::string(name); }

}  // namespace platform
