// The system's side of files.h, dos_name.h and the programs' own paths: one implementation per
// system (files_posix.cpp, files_windows.cpp). Paths are UTF-8 text; on Windows they are opened by
// their wide names. Every file is opened in binary mode: the bytes read and written are the
// file's own, on Windows as on Linux.
#ifndef PLATFORM_SYSTEM_FILES_H_
#define PLATFORM_SYSTEM_FILES_H_

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// The path of UTF-8 text, and the UTF-8 text of a path (std::filesystem's own conversion of
// narrow text on Windows is not UTF-8).
inline std::filesystem::path PathOf(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}
inline std::string TextOf(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

namespace system_files {

// An existing file opened for reading: its descriptor, or -1. `no_wait`: a named pipe is opened
// without waiting for a writer; WaitOnReads makes its reads wait for bytes again.
int OpenForReading(const std::string& path, bool no_wait = false);
void WaitOnReads(int descriptor);
// What an open file is, by its status; a regular file's size too.
enum class FileKind { kRegular, kDirectory, kPipe, kOther };
FileKind KindOf(int descriptor, uint64_t& size);
// One read request: the count of bytes read, 0 at the end, -1 on a failure (errno tells).
int64_t ReadRequest(int descriptor, char* out, size_t size);
// Whether the open file is a directory, or its status cannot be had.
bool NotAFile(int descriptor);
bool SeekTo(int descriptor, uint64_t offset);
void Close(int descriptor);
// One write request: the count of bytes written, -1 on a failure (errno tells).
int64_t WriteRequest(int descriptor, const char* bytes, size_t size);
// Closes a descriptor written to: false on a failure (errno tells).
bool CloseWritten(int descriptor);
// A stream writing the file, created or replaced (or appended to); nullptr when it cannot be.
std::FILE* OpenForWriting(const std::string& path, bool append);

}  // namespace system_files

// The folder the running program's file is in; empty when the system does not say.
std::filesystem::path ProgramFolder();

// Two file names are the same name on this system when their keys are equal: on Linux the names
// themselves, on Windows (whose file systems ignore case) the names in capitals.
std::string FileNameKey(std::string_view name);

}  // namespace platform

#endif  // PLATFORM_SYSTEM_FILES_H_
