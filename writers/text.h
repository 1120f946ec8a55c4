// Texts of pacecard's spreadsheets and pages: the DRF file's bytes are Latin-1 (ASCII save for a
// rare accented name) and become UTF-8; fixed-width fields lose their padding; a figure is the
// shortest text that reads back to the same 32-bit value, or nothing when it could not be
// computed.
#ifndef WRITERS_TEXT_H_
#define WRITERS_TEXT_H_

#include <string>
#include <string_view>

namespace writers {

std::string Latin1ToUtf8(std::string_view latin1);
// Without the blanks around it (here, to be inlined: every figure of the pages is trimmed).
inline std::string_view Trimmed(std::string_view text) {
  size_t first = 0, end = text.size();
  while (first < end && text[first] == ' ') ++first;
  if (first == end) return {};
  while (text[end - 1] == ' ') --end;
  return text.substr(first, end - first);
}
// Latin1ToUtf8(Trimmed(text)).
std::string CleanText(std::string_view text);
// "" for a value that is not finite.
std::string FigureText(float value);

}  // namespace writers

#endif  // WRITERS_TEXT_H_
