// The numbers and texts of the pages: a value with its decimals rounded as its exact binary value
// says (a tie to even), with no sign before a zero; a text with its five characters escaped; and
// pieces appended through a buffer, in order.
#include "writers/html.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace writers {
namespace {

TEST(Fixed, RoundsTheExactValueToNearestATieToEven) {
  struct Case {
    double value;
    int decimals;
    const char* want;
  };
  const Case cases[] = {
      {18.25, 2, "18.25"},
      {7, 2, "7.00"},
      {600, 0, "600"},
      {0.05, 2, "0.05"},  // a zero before the point
      // Ties: these are exact in binary.
      {0.25, 1, "0.2"},
      {0.75, 1, "0.8"},
      {0.125, 2, "0.12"},
      {0.375, 2, "0.38"},
      {2.5, 0, "2"},
      {3.5, 0, "4"},
      {65536.75, 1, "65536.8"},
      // Not ties: the nearest doubles are 0.34999999999999997779..., 1.44999999999999995559...,
      // 2.67499999999999982236..., 1.00499999999999989341... and 0.05000000000000000277...
      {0.35, 1, "0.3"},
      {1.45, 1, "1.4"},
      {2.675, 2, "2.67"},
      {1.005, 2, "1.00"},
      {0.05, 1, "0.1"},
      // No sign before a zero, and one before any other value.
      {-0.04, 1, "0.0"},
      {-0.0, 2, "0.00"},
      {-0.06, 1, "-0.1"},
      {-2.5, 0, "-2"},
      {-318.44, 1, "-318.4"},
      // Beyond a hundred thousand million, and beyond four decimals.
      {123456789012.25, 1, "123456789012.2"},
      {1e15 + 0.5, 1, "1000000000000000.5"},
      {0.123456, 5, "0.12346"},
      // Not a number to show.
      {std::numeric_limits<double>::quiet_NaN(), 1, "0"},
      {std::numeric_limits<double>::infinity(), 2, "0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Fixed(c.value, c.decimals), c.want) << c.value << " with " << c.decimals;
    std::string appended = "x=";
    AppendFixed(appended, c.value, c.decimals);
    EXPECT_EQ(appended, std::string("x=") + c.want) << c.value << " with " << c.decimals;
  }
}

TEST(Escape, EscapesTheFiveCharactersAndKeepsTheRest) {
  struct Case {
    const char* text;
    const char* want;
  };
  const Case cases[] = {
      {"", ""},
      {"MEADOW WARRIOR", "MEADOW WARRIOR"},
      {"<b>", "&lt;b&gt;"},
      {"A&B \"C\" 'D'", "A&amp;B &quot;C&quot; &#39;D&#39;"},
      {"&&", "&amp;&amp;"},
      {"Cr\xC3\xA8me", "Cr\xC3\xA8me"},  // UTF-8 as it is
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Escape(c.text), c.want) << c.text;
    std::string appended = "<p>";
    AppendEscaped(appended, c.text);
    EXPECT_EQ(appended, std::string("<p>") + c.want) << c.text;
  }
}

TEST(Escape, ControlBytesAreU_FFFDEveryWay) {
  const std::string kFffd = "\xEF\xBF\xBD";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {std::string("A\0B", 3), "A" + kFffd + "B"},
      {"\x1b]0;title\x07", kFffd + "]0;title" + kFffd},
      {"\t\r\n\x1f\x7f<", kFffd + kFffd + kFffd + kFffd + kFffd + "&lt;"},
      {" ~", " ~"},  // the first and last printable ASCII kept
  };
  for (const auto& [text, want] : cases) {
    EXPECT_EQ(Escape(text), want);
    std::string appended;
    AppendEscaped(appended, text);
    EXPECT_EQ(appended, want);
    std::string out, latin1;
    Appender(out).Escaped(text);
    Appender(latin1).EscapedLatin1(text);
    EXPECT_EQ(out, want);
    EXPECT_EQ(latin1, want);
  }
}

TEST(Appender, EscapesALatin1TextIntoUtf8) {
  struct Case {
    const char* latin1;
    const char* want;
  };
  const Case cases[] = {
      {"", ""},
      {"MEADOW WARRIOR", "MEADOW WARRIOR"},
      {"Cr\xE8me & <b>", "Cr\xC3\xA8me &amp; &lt;b&gt;"},        // è is E8, C3 A8 in UTF-8
      {"\x80\xBF\xC0\xFF", "\xC2\x80\xC2\xBF\xC3\x80\xC3\xBF"},  // the first and last of each half
      {"O'Brien\xE9\"", "O&#39;Brien\xC3\xA9&quot;"},
  };
  for (const Case& c : cases) {
    std::string out;
    Appender(out).EscapedLatin1(c.latin1);
    EXPECT_EQ(out, c.want) << c.latin1;
  }
}

// A text longer than the pieces an Appender escapes at a time (128 bytes), with something to
// replace at every byte, each way.
TEST(Appender, EscapesLongTexts) {
  std::string text, want_escaped, want_latin1;
  for (int i = 0; i < 150; ++i) {
    text += "&\xE9";
    want_escaped += "&amp;\xE9";
    want_latin1 += "&amp;\xC3\xA9";
  }
  std::string escaped, latin1;
  {
    Appender appender(escaped);
    appender << std::string(1000, '.');  // the buffer nearly full first
    appender.Escaped(text);
  }
  Appender(latin1).EscapedLatin1(text);
  EXPECT_EQ(escaped, std::string(1000, '.') + want_escaped);
  EXPECT_EQ(latin1, want_latin1);
}

// What goes through an Appender reaches its text in order, wherever its buffer of 1,024 bytes
// fills: pieces that fit, a number or an escaped text across the buffer's end, a piece longer
// than the buffer, pieces after a Flush, and bytes written into the room it gives.
TEST(Appender, GivesThePiecesInOrderWhereverItsBufferFills) {
  const std::string long_piece(1500, 'L');
  // Every place near the buffer's end, where a piece fits, just fits or does not.
  std::vector<size_t> befores = {0};
  for (size_t before = 1000; before <= 1024; ++before) befores.push_back(before);
  for (const size_t before : befores) {
    std::string out = "<";
    {
      Appender appender(out);
      appender << std::string(before, '.');
      appender << "x=";
      appender.Fixed(-318.44, 1) << ' ';
      appender.Fixed(1e15 + 0.5, 1) << ' ';
      appender.Escaped("A&B <C>") << long_piece;
      appender.Flush();
      appender << std::string(before, '.');
      char* room = appender.Room(8);
      std::memcpy(room, "12345678", 8);
      appender.Keep(room + 3);
      appender << 'z';
    }
    EXPECT_EQ(out, "<" + std::string(before, '.') +
                       "x=-318.4 1000000000000000.5 A&amp;B &lt;C&gt;" + long_piece +
                       std::string(before, '.') + "123z")
        << before << " bytes before";
  }
  // Pieces of every length up to 40, one after another.
  const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string out, want;
  {
    Appender appender(out);
    for (size_t length = 0; length <= 40; ++length) {
      appender << std::string_view(letters).substr(length % 7, length) << '|';
      want += letters.substr(length % 7, length) + "|";
    }
  }
  EXPECT_EQ(out, want);
}

}  // namespace
}  // namespace writers
