// UTF-8 text and Windows' wide (UTF-16) text, each into the other, and a path as Windows' file
// calls take it; for the Windows side of the platform only (wide_text_windows.cpp). Bytes that
// are not UTF-8 become U+FFFD.
#ifndef PLATFORM_WIDE_TEXT_H_
#define PLATFORM_WIDE_TEXT_H_

#include <string>
#include <string_view>

namespace platform {

std::wstring WideOf(std::string_view utf8);
std::string Utf8Of(std::wstring_view wide);

// `path` for a file call: its wide text, and where that is too long for the calls' old limit of
// 260 characters (248 for a folder), its long form ("\\?\" and the full path, "\\?\UNC\" for a
// share), which they take up to 32,767 characters. A path already in a long or device form, or
// one whose full path cannot be found, is left as it is.
std::wstring WidePathOf(std::string_view path);

}  // namespace platform

#endif  // PLATFORM_WIDE_TEXT_H_
