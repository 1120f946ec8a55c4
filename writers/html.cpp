// Helpers of the pages (see html.h).
#include "writers/html.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "writers/page_style.h"

namespace writers {

std::string Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendEscaped(out, text);
  return out;
}

void AppendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
}

std::string UrlPath(std::string_view path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
  return out;
}

std::string PageDocument(std::string_view title, std::string_view body, std::string_view footer,
                         std::string_view more_style) {
  const std::string_view head =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  const std::string escaped_title = Escape(title);
  std::string page;
  page.reserve(head.size() + escaped_title.size() + std::string_view(kPageStyle).size() +
               more_style.size() + body.size() + footer.size() + 64);
  page += head;
  page += escaped_title;
  page += "</title>\n<style>";
  page += kPageStyle;
  page += more_style;
  page += "</style>\n</head>\n<body>\n";
  page += body;
  page += "<footer>";
  page += footer;
  page += "</footer>\n</body>\n</html>\n";
  return page;
}

std::string Fixed(double value, int decimals) {
  if (!std::isfinite(value)) return "0";
  char buffer[400];  // the longest double in fixed notation
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  if (error != std::errc()) return "0";
  std::string text(buffer, end);
  if (text.starts_with("-") && text.find_first_not_of("-0.") == std::string::npos) {
    text.erase(0, 1);
  }
  return text;
}

}  // namespace writers
