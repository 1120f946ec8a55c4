// Small helpers of pacecard's pages: a text made safe for HTML, and numbers as the pages show them.
#ifndef WRITERS_HTML_H_
#define WRITERS_HTML_H_

#include <concepts>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace writers {

// `text` (UTF-8) with &, <, >, " and ' escaped, for element content and quoted attributes, and
// each control byte (below a space, and DEL) as U+FFFD.
std::string Escape(std::string_view text);
// The same, appended to `out`.
void AppendEscaped(std::string& out, std::string_view text);

// A path for a link: the bytes other than letters, digits and - . _ ~ percent-encoded.
std::string UrlPath(std::string_view path);

// A whole page: HTML5, the pages' style inline and after it `more_style`, `title` (a text) as
// its title, then `body` and the footer's content `footer` (both markup).
std::string PageDocument(std::string_view title, std::string_view body, std::string_view footer,
                         std::string_view more_style = {});
// The page's parts before and after its body, for a page written piece by piece.
std::string PageHead(std::string_view title, std::string_view more_style = {});
std::string PageFoot(std::string_view footer);
// A value with `decimals` decimals, as a chart's coordinate or label ("18.25"): the value rounded
// to nearest (a tie to even), "0" for one that is not finite, and no sign before a zero.
std::string Fixed(double value, int decimals);
// The same, appended to `out`.
void AppendFixed(std::string& out, double value, int decimals);

// Short pieces appended to a text through a buffer of its own, which goes into the text when it
// is full, on Flush and when the Appender ends: a page's elements are made of pieces too short
// to be worth an append each. Nothing else may append to the text while an Appender holds
// pieces of it.
class Appender {
 public:
  explicit Appender(std::string& out) : out_(out) {}
  Appender(const Appender&) = delete;
  Appender& operator=(const Appender&) = delete;
  ~Appender() { Flush(); }

  Appender& operator<<(std::string_view text) {
    if (text.size() > sizeof buffer_ - used_) return AppendPastBuffer(text);
    std::memcpy(buffer_ + used_, text.data(), text.size());
    used_ += text.size();
    return *this;
  }
  // A character, and nothing that would become one (a number or a bool).
  template <typename Char>
  requires std::same_as<Char, char> Appender& operator<<(Char c) {
    if (used_ == sizeof buffer_) Flush();
    buffer_[used_++] = c;
    return *this;
  }
  // Room for `size` bytes (no more than the buffer holds) at the end of what is gathered, to be
  // written there and then kept up to `end` by Keep.
  char* Room(size_t size) {
    if (size > sizeof buffer_ - used_) Flush();
    return buffer_ + used_;
  }
  void Keep(const char* end) { used_ = static_cast<size_t>(end - buffer_); }
  // As AppendFixed and AppendEscaped.
  Appender& Fixed(double value, int decimals);
  Appender& Escaped(std::string_view text);
  // A Latin-1 text (the DRF file's) made UTF-8 and escaped, in one pass.
  Appender& EscapedLatin1(std::string_view latin1);
  void Flush() {
    out_.append(buffer_, used_);
    used_ = 0;
  }

 private:
  // A text the buffer has no room left for (kept apart, so that the usual case is short
  // enough to be inlined).
  Appender& AppendPastBuffer(std::string_view text);

  std::string& out_;
  size_t used_ = 0;
  char buffer_[1024];
};

}  // namespace writers

#endif  // WRITERS_HTML_H_
