// UTF-8 text and Windows' wide (UTF-16) text, each into the other; for the Windows side of the
// platform only (wide_text_windows.cpp). Bytes that are not UTF-8 become U+FFFD.
#ifndef PLATFORM_WIDE_TEXT_H_
#define PLATFORM_WIDE_TEXT_H_

#include <string>
#include <string_view>

namespace platform {

std::wstring WideOf(std::string_view utf8);
std::string Utf8Of(std::wstring_view wide);

}  // namespace platform

#endif  // PLATFORM_WIDE_TEXT_H_
