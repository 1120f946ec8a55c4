// The system's side of files on Linux (see system_files.h).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system_files.h"

namespace platform {
namespace system_files {

int OpenForReading(const std::string& path) {
  int descriptor;
  do {
    descriptor = ::open(path.c_str(), O_RDONLY);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor;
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
