// The system's part of a staged folder on Windows (see staged_folder_system.h): a lock is
// LockFileEx on the lock file, a staging folder is held by a handle on it that shares no right
// to delete (so no other process can remove or rename it until the handle is closed, which the
// system does when the run ends, however it ends). A folder cannot be renamed over another, so
// a folder is put in place by two renames; a junction, symbolic link or other reparse point is
// removed itself, never entered.
#include <windows.h>

#include <algorithm>

#include "platform/staged_folder.h"
#include "platform/wide_text.h"
#include "staged_folder_system.h"

namespace platform::staging {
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

HANDLE AsHandle(const Handle& handle) { return reinterpret_cast<HANDLE>(handle.value()); }

Handle Adopt(HANDLE handle) {
  if (handle == INVALID_HANDLE_VALUE) return Handle();
  return Handle(reinterpret_cast<intptr_t>(handle));
}

// A handle on the folder itself (not on what a reparse point leads to), with `access`.
HANDLE OpenFolder(const std::string& path, DWORD access, DWORD share) {
  return CreateFileW(WideOf(path).c_str(), access, share, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(WideOf(dir + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(Utf8Of(name));
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

}  // namespace

void Handle::Close() {
  if (value_ != kNone) CloseHandle(reinterpret_cast<HANDLE>(value_));
  value_ = kNone;
}

Kind KindOf(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(WideOf(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return Kind::kAbsent;
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return Kind::kLink;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? Kind::kFolder : Kind::kOther;
}

Handle WaitForLock(const std::string& path) {
  if (KindOf(path) == Kind::kFolder || KindOf(path) == Kind::kLink) {
    throw FolderFailure(path + ": the lock file cannot be opened: a link or folder stands there");
  }
  Handle lock = Adopt(CreateFileW(WideOf(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!lock.is_open()) {
    throw FolderFailure(path + ": the lock file cannot be opened: " + ErrorText(GetLastError()));
  }
  OVERLAPPED whole = {};
  if (!LockFileEx(AsHandle(lock), LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &whole)) {
    throw FolderFailure(path + ": cannot be locked: " + ErrorText(GetLastError()));
  }
  return lock;
}

bool MakeFolder(const std::string& path) {
  if (CreateDirectoryW(WideOf(path).c_str(), nullptr)) return true;
  const DWORD error = GetLastError();
  if (error == ERROR_ALREADY_EXISTS) return false;
  throw FolderFailure(path + ": the folder cannot be made: " + ErrorText(error));
}

Handle HoldStaging(const std::string& path) {
  Handle hold = Adopt(OpenFolder(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE));
  if (!hold.is_open()) {
    throw FolderFailure(path + ": the folder cannot be held: " + ErrorText(GetLastError()));
  }
  return hold;
}

bool StagingHeld(const std::string& path) {
  HANDLE look = OpenFolder(path, DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
  if (look == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION;
  CloseHandle(look);
  return false;
}

std::string Rename(const std::string& from, const std::string& to) {
  if (MoveFileExW(WideOf(from).c_str(), WideOf(to).c_str(), 0)) return "";
  return ErrorText(GetLastError());
}

std::string RenameOver(const std::string& from, const std::string& to) {
  if (MoveFileExW(WideOf(from).c_str(), WideOf(to).c_str(), MOVEFILE_REPLACE_EXISTING)) return "";
  const DWORD error = GetLastError();
  if (error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED) {
    return to + " is open in another program";
  }
  return ErrorText(error);
}

Exchange ExchangeFolders(const std::string&, const std::string&, std::string&) {
  return Exchange::kUnsupported;
}

bool RemoveTree(const std::string& path) {
  const std::wstring wide = WideOf(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return true;
  if (attributes & FILE_ATTRIBUTE_READONLY) {
    SetFileAttributesW(wide.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  }
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return DeleteFileW(wide.c_str()) != 0;
  // A junction or a link to a folder: the link goes, what it leads to stays.
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return RemoveDirectoryW(wide.c_str()) != 0;
  bool removed = true;
  for (const std::string& name : Names(path)) removed = RemoveTree(path + "\\" + name) && removed;
  return RemoveDirectoryW(wide.c_str()) != 0 && removed;
}

std::vector<std::string> NamesIn(const std::string& dir) { return Names(dir); }

std::string FileHeldOpen(const std::string& folder) {
  for (const std::string& name : Names(folder)) {
    const std::string path = folder + "\\" + name;
    const DWORD attributes = GetFileAttributesW(WideOf(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
      continue;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
      const std::string inner = FileHeldOpen(path);
      if (!inner.empty()) return inner;
      continue;
    }
    // Opened sharing nothing: refused while any other program has it open.
    HANDLE file = CreateFileW(WideOf(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_SHARING_VIOLATION) return path;
      continue;
    }
    CloseHandle(file);
  }
  return "";
}

std::string WriteNewFile(const std::string& path, const std::string& bytes) {
  HANDLE file = CreateFileW(WideOf(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return ErrorText(GetLastError());
  size_t done = 0;
  DWORD error = 0;
  while (done < bytes.size()) {
    const DWORD piece = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 20));
    DWORD wrote = 0;
    if (!WriteFile(file, bytes.data() + done, piece, &wrote, nullptr) || wrote == 0) {
      error = GetLastError();
      if (error == 0) error = ERROR_DISK_FULL;
      break;
    }
    done += wrote;
  }
  if (!CloseHandle(file) && error == 0) error = GetLastError();
  return error == 0 ? "" : ErrorText(error);
}

unsigned long ProcessId() { return static_cast<unsigned long>(GetCurrentProcessId()); }

}  // namespace platform::staging
