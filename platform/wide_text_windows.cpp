// UTF-8 and wide text on Windows, and paths in their long form (see wide_text.h).
#include <windows.h>

#include <vector>

#include "platform/wide_text.h"

namespace platform {

std::wstring WideOf(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
  return wide;
}

std::string Utf8Of(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

std::wstring WidePathOf(std::string_view path) {
  // The longest full path every call takes as it is: a folder's must leave room for a file of
  // 8.3 characters in it.
  constexpr size_t kLongestShortPath = MAX_PATH - 12 - 1;
  std::wstring wide = WideOf(path);
  if (wide.empty() || wide.rfind(L"\\\\?\\", 0) == 0 || wide.rfind(L"\\\\.\\", 0) == 0) return wide;
  // A relative path is as long as the current folder's path and its own together.
  const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);  // with its end
  if (needed == 0 || needed - 1 <= kLongestShortPath) return wide;
  std::vector<wchar_t> full(needed);
  const DWORD length = GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return wide;
  const std::wstring whole(full.data(), length);
  if (whole.rfind(L"\\\\?\\", 0) == 0 || whole.rfind(L"\\\\.\\", 0) == 0) return whole;
  if (whole.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + whole.substr(2);
  return L"\\\\?\\" + whole;
}

}  // namespace platform
