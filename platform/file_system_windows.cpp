// The file system on Windows (see file_system.h): a lock is LockFileEx on the lock file, a folder
// is held by a handle on it that shares no right to delete (so no other process can remove or
// rename it until the handle is closed, which the system does when the process ends, however it
// ends). A folder cannot be exchanged with another in one step, nor renamed while a file in it is
// open: ExchangeFolders says so, and FileHeldOpenIn names the file that stops a rename. A
// junction, symbolic link or other reparse point is opened as itself and removed itself, never
// entered. Names are UTF-8 text, opened by their wide names.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/file_system.h"
#include "platform/system_files.h"
#include "platform/wide_text.h"

namespace platform {
namespace {

std::string ErrorText(DWORD error) {
  char* text = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message = length > 0 ? std::string(text, length) : "error " + std::to_string(error);
  if (text != nullptr) LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == '.' || message.back() == ' ')) {
    message.pop_back();
  }
  return message;
}

// A handle on the folder itself (not on what a reparse point leads to), with `access`.
HANDLE OpenFolder(const std::string& path, DWORD access, DWORD share) {
  return CreateFileW(WidePathOf(path).c_str(), access, share, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// The names in `dir`; false with `error` set when it cannot be read.
bool Names(const std::string& dir, std::vector<std::string>& names, DWORD& error) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(WidePathOf(dir + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND;  // no entry at all, not even "."
  }
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(Utf8Of(name));
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return true;
}

std::vector<std::string> NamesOrNone(const std::string& dir) {
  std::vector<std::string> names;
  DWORD error = 0;
  Names(dir, names, error);
  return names;
}

// A handle that holds a lock or a folder; closing it lets go.
class HandleHold final : public Hold {
 public:
  explicit HandleHold(HANDLE handle) : handle_(handle) {}
  ~HandleHold() override { CloseHandle(handle_); }
  HandleHold(const HandleHold&) = delete;
  HandleHold& operator=(const HandleHold&) = delete;

  HANDLE handle() const { return handle_; }

 private:
  HANDLE handle_;
};

// Removes `path` and what it holds; false when something stayed, `error` holding the first
// reason.
bool RemoveEntry(const std::string& path, DWORD& error) {
  const auto failed = [&error] {
    if (error == 0) error = GetLastError();
    return false;
  };
  const std::wstring wide = WidePathOf(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return true;
  if (attributes & FILE_ATTRIBUTE_READONLY) {
    SetFileAttributesW(wide.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  }
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return DeleteFileW(wide.c_str()) != 0 || failed();
  // A junction or a link to a folder: the link goes, what it leads to stays.
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    return RemoveDirectoryW(wide.c_str()) != 0 || failed();
  }
  bool removed = true;
  for (const std::string& name : NamesOrNone(path)) {
    removed = RemoveEntry(path + "\\" + name, error) && removed;
  }
  return (RemoveDirectoryW(wide.c_str()) != 0 || failed()) && removed;
}

// Makes `path` and the folders above it that are missing, each by its long form.
Status MakeLongFolders(const std::string& path) {
  std::vector<std::string> missing;
  for (std::string at = path; !at.empty();) {
    if (GetFileAttributesW(WidePathOf(at).c_str()) != INVALID_FILE_ATTRIBUTES) break;
    missing.push_back(at);
    const size_t cut = at.find_last_of("\\/");
    if (cut == std::string::npos) break;
    at.resize(cut);
  }
  for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder) {
    if (CreateDirectoryW(WidePathOf(*folder).c_str(), nullptr)) continue;
    const DWORD error = GetLastError();
    if (error != ERROR_ALREADY_EXISTS)
      return FileSystemFailure(Failure::Kind::kFolder, path, ErrorText(error));
  }
  const DWORD attributes = GetFileAttributesW(WidePathOf(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
    return FileSystemFailure(Failure::Kind::kFolder, path, ErrorText(ERROR_DIRECTORY));
  return {};
}

class WindowsFileSystem final : public FileSystem {
 public:
  EntryKind KindOf(const std::string& path) override {
    const DWORD attributes = GetFileAttributesW(WidePathOf(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return EntryKind::kAbsent;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return EntryKind::kLink;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? EntryKind::kFolder : EntryKind::kOther;
  }

  Result<std::vector<std::string>> NamesIn(const std::string& dir) override {
    std::vector<std::string> names;
    DWORD error = 0;
    if (!Names(dir, names, error))
      return FileSystemFailure(Failure::Kind::kCannotOpen, dir, ErrorText(error));
    return names;
  }

  Result<std::string> ReadFile(const std::string& path) override {
    if (KindOf(path) == EntryKind::kLink)
      return FileSystemFailure(Failure::Kind::kCannotOpen, path, "a link stands there");
    HANDLE file = CreateFileW(WidePathOf(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
      return FileSystemFailure(Failure::Kind::kCannotOpen, path, ErrorText(GetLastError()));
    std::string bytes;
    std::vector<char> block(64 * 1024);
    for (;;) {
      DWORD got = 0;
      if (!::ReadFile(file, block.data(), static_cast<DWORD>(block.size()), &got, nullptr)) {
        const DWORD error = GetLastError();
        CloseHandle(file);
        return FileSystemFailure(Failure::Kind::kCannotRead, path, ErrorText(error));
      }
      if (got == 0) break;
      bytes.append(block.data(), got);
    }
    CloseHandle(file);
    return bytes;
  }

  Result<std::unique_ptr<WritableFile>> NewFile(const std::string& path) override {
    // Shared with no one while it is written; a link standing there is the name taken, never
    // followed to make its target.
    HANDLE file = CreateFileW(WidePathOf(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
      return FileSystemFailure(Failure::Kind::kCannotWrite, path, ErrorText(GetLastError()));
    // Written through a descriptor of the C runtime, so that a failure is worded in its words,
    // as the files of a card have always been.
    const int descriptor = ::_open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY);
    if (descriptor < 0) {
      const int error = errno;
      CloseHandle(file);
      return FileSystemFailure(Failure::Kind::kCannotWrite, path,
                               std::generic_category().message(error));
    }
    return std::unique_ptr<WritableFile>(new DescriptorFile(descriptor, path));
  }

  Status WriteNewFile(const std::string& path, std::string_view bytes) override {
    HANDLE file = CreateFileW(WidePathOf(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
      return FileSystemFailure(Failure::Kind::kCannotWrite, path, ErrorText(GetLastError()));
    size_t done = 0;
    DWORD error = 0;
    while (done < bytes.size()) {
      const DWORD piece = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 20));
      DWORD wrote = 0;
      if (!::WriteFile(file, bytes.data() + done, piece, &wrote, nullptr) || wrote == 0) {
        error = GetLastError();
        if (error == 0) error = ERROR_DISK_FULL;
        break;
      }
      done += wrote;
    }
    if (!CloseHandle(file) && error == 0) error = GetLastError();
    if (error != 0) return FileSystemFailure(Failure::Kind::kCannotWrite, path, ErrorText(error));
    return {};
  }

  Result<bool> MakeFolder(const std::string& path) override {
    if (CreateDirectoryW(WidePathOf(path).c_str(), nullptr)) return true;
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS) return false;
    return FileSystemFailure(Failure::Kind::kFolder, path, ErrorText(error));
  }

  Status MakeFolders(const std::string& path) override {
    // std::filesystem takes no path in its long form: a long one is made folder by folder.
    if (WidePathOf(path) != WideOf(path)) return MakeLongFolders(path);
    std::error_code error;
    std::filesystem::create_directories(PathOf(path), error);
    if (error || KindOf(path) == EntryKind::kAbsent)
      return FileSystemFailure(Failure::Kind::kFolder, path, error.message());
    return {};
  }

  Status Rename(const std::string& from, const std::string& to) override {
    if (MoveFileExW(WidePathOf(from).c_str(), WidePathOf(to).c_str(), 0)) return {};
    return FileSystemFailure(Failure::Kind::kFolder, from, ErrorText(GetLastError()));
  }

  Status RenameOver(const std::string& from, const std::string& to) override {
    if (MoveFileExW(WidePathOf(from).c_str(), WidePathOf(to).c_str(), MOVEFILE_REPLACE_EXISTING)) {
      return {};
    }
    const DWORD error = GetLastError();
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED) {
      return FileSystemFailure(Failure::Kind::kFolder, from, to + " is open in another program");
    }
    return FileSystemFailure(Failure::Kind::kFolder, from, ErrorText(error));
  }

  Result<bool> ExchangeFolders(const std::string&, const std::string&) override { return false; }

  Status RemoveTree(const std::string& path) override {
    DWORD error = 0;
    if (!RemoveEntry(path, error))
      return FileSystemFailure(Failure::Kind::kFolder, path, ErrorText(error));
    return {};
  }

  Result<std::unique_ptr<Hold>> WaitForLock(const std::string& path) override {
    return Lock(path, LOCKFILE_EXCLUSIVE_LOCK);
  }

  Result<std::unique_ptr<Hold>> TryLock(const std::string& path) override {
    return Lock(path, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY);
  }

  // The lock file `path` opened (made hidden when missing, as the files a user need not see
  // are) and locked by `flags`; no Hold when they fail at once and another process holds it.
  Result<std::unique_ptr<Hold>> Lock(const std::string& path, DWORD flags) {
    if (KindOf(path) == EntryKind::kFolder || KindOf(path) == EntryKind::kLink) {
      return FileSystemFailure(Failure::Kind::kCannotOpen, path, "a link or folder stands there");
    }
    HANDLE file = CreateFileW(WidePathOf(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
      return FileSystemFailure(Failure::Kind::kCannotOpen, path, ErrorText(GetLastError()));
    auto lock = std::make_unique<HandleHold>(file);
    OVERLAPPED whole = {};
    if (!LockFileEx(lock->handle(), flags, 0, 1, 0, &whole)) {
      const DWORD error = GetLastError();
      if ((flags & LOCKFILE_FAIL_IMMEDIATELY) != 0 && error == ERROR_LOCK_VIOLATION) {
        return std::unique_ptr<Hold>();
      }
      return FileSystemFailure(Failure::Kind::kFolder, path, ErrorText(error));
    }
    return std::unique_ptr<Hold>(std::move(lock));
  }

  Result<std::unique_ptr<Hold>> HoldFolder(const std::string& path) override {
    HANDLE folder = OpenFolder(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
    if (folder == INVALID_HANDLE_VALUE)
      return FileSystemFailure(Failure::Kind::kFolder, path, ErrorText(GetLastError()));
    return std::unique_ptr<Hold>(new HandleHold(folder));
  }

  bool IsHeld(const std::string& path) override {
    HANDLE look = OpenFolder(path, DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    if (look == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION;
    CloseHandle(look);
    return false;
  }

  std::optional<std::string> FileHeldOpenIn(const std::string& folder) override {
    for (const std::string& name : NamesOrNone(folder)) {
      const std::string path = folder + "\\" + name;
      const DWORD attributes = GetFileAttributesW(WidePathOf(path).c_str());
      if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        continue;
      }
      if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        if (std::optional<std::string> inner = FileHeldOpenIn(path)) return inner;
        continue;
      }
      // Opened sharing nothing: refused while any other program has it open.
      HANDLE file = CreateFileW(WidePathOf(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
      if (file == INVALID_HANDLE_VALUE) {
        if (GetLastError() == ERROR_SHARING_VIOLATION) return path;
        continue;
      }
      CloseHandle(file);
    }
    return std::nullopt;
  }
};

}  // namespace

FileSystem& SystemFileSystem() {
  static WindowsFileSystem system;
  return system;
}

}  // namespace platform
