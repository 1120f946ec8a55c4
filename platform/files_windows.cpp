// The system's side of files on Windows (see system_files.h): wide names, binary mode.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <vector>

#include "platform/system_files.h"
#include "platform/wide_text.h"

namespace platform {
namespace system_files {

int OpenForReading(const std::string& path, bool /*no_wait*/) {
  return ::_wopen(WidePathOf(path).c_str(), _O_RDONLY | _O_BINARY);
}

// A pipe here is opened only when it has a server: its reads wait as they always do.
void WaitOnReads(int /*descriptor*/) {}

FileKind KindOf(int descriptor, uint64_t& size) {
  struct _stat64 info;
  if (::_fstat64(descriptor, &info) != 0) return FileKind::kOther;
  size = (info.st_mode & _S_IFREG) != 0 ? static_cast<uint64_t>(info.st_size) : 0;
  if ((info.st_mode & _S_IFREG) != 0) return FileKind::kRegular;
  if ((info.st_mode & _S_IFDIR) != 0) return FileKind::kDirectory;
  if ((info.st_mode & _S_IFIFO) != 0) return FileKind::kPipe;
  return FileKind::kOther;
}

int64_t ReadRequest(int descriptor, char* out, size_t size) {
  // One request reads at most what an int counts.
  const unsigned int asked = size > 0x40000000u ? 0x40000000u : static_cast<unsigned int>(size);
  return ::_read(descriptor, out, asked);
}

bool NotAFile(int descriptor) {
  struct _stat64 info;
  return ::_fstat64(descriptor, &info) != 0 || (info.st_mode & _S_IFDIR) != 0;
}

bool SeekTo(int descriptor, uint64_t offset) {
  return ::_lseeki64(descriptor, static_cast<__int64>(offset), SEEK_SET) >= 0;
}

void Close(int descriptor) { ::_close(descriptor); }

int64_t WriteRequest(int descriptor, const char* bytes, size_t size) {
  // One request writes at most what an int counts.
  const unsigned int asked = size > 0x40000000u ? 0x40000000u : static_cast<unsigned int>(size);
  return ::_write(descriptor, bytes, asked);
}

bool CloseWritten(int descriptor) { return ::_close(descriptor) == 0; }

std::FILE* OpenForWriting(const std::string& path, bool append) {
  return ::_wfopen(WidePathOf(path).c_str(), append ? L"ab" : L"wb");
}

}  // namespace system_files

std::filesystem::path ProgramFolder() {
  std::vector<wchar_t> name(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return {};
    if (length < name.size())
      return std::filesystem::path(std::wstring(name.data(), length)).parent_path();
    name.resize(name.size() * 2);
  }
}

std::string FileNameKey(std::string_view name) {
  std::wstring wide = WideOf(std::string(name));
  if (wide.empty()) return {};
  std::wstring upper(wide.size(), L'\0');  // capitals are one UTF-16 unit each, as the letters
  const int size = static_cast<int>(wide.size());
  if (LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, wide.data(), size, upper.data(), size,
                    nullptr, nullptr, 0) != size) {
    return Utf8Of(wide);
  }
  return Utf8Of(upper);
}

}  // namespace platform
