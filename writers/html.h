// Small helpers of pacecard's pages: a text made safe for HTML, and numbers as the pages show them.
#ifndef WRITERS_HTML_H_
#define WRITERS_HTML_H_

#include <string>
#include <string_view>

namespace writers {

// `text` (UTF-8) with &, <, >, " and ' escaped, for element content and quoted attributes.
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

}  // namespace writers

#endif  // WRITERS_HTML_H_
