#include "console/line_device.h"

#include <gtest/gtest.h>

#include <string>

namespace console {
namespace {

class StringSink : public ByteSink {
 public:
  void Write(std::string_view bytes) override { bytes_ += bytes; }
  std::string bytes_;
};

TEST(LineDevice, SendsTheBytesOfEachCarriageControlCharacter) {
  struct Case {
    const char* record;
    const char* without_open_line;
    const char* with_open_line;
  };
  for (const Case& c : {
           Case{" AB", "AB", "\r\nAB"},
           Case{"0AB", "\r\nAB", "\r\n\r\nAB"},
           Case{"1AB", "\r\n\f\b \rAB", "\r\n\f\b \rAB"},
           Case{"+AB", "\rAB", "\rAB"},
           Case{"XAB", "AB", "\r\nAB"},  // any other character starts a new line
           Case{" ", "", "\r\n"},
       }) {
    StringSink fresh;
    LineDevice(fresh).WriteLine(c.record);
    EXPECT_EQ(fresh.bytes_, c.without_open_line) << c.record;

    StringSink open;
    LineDevice device(open);
    device.WriteLine(" Z");
    device.WriteLine(c.record);
    EXPECT_EQ(open.bytes_, std::string("Z") + c.with_open_line) << c.record;
  }
}

TEST(LineDevice, DefersTheLineEndToTheNextLineOrTheClose) {
  StringSink sink;
  LineDevice device(sink);
  device.WriteLine(" one");
  EXPECT_EQ(sink.bytes_, "one");
  device.Close();
  EXPECT_EQ(sink.bytes_, "one\r\n");
  device.Close();  // nothing open any more
  EXPECT_EQ(sink.bytes_, "one\r\n");
}

TEST(LineDevice, AReadSendsALineEndOnlyAfterACompletedLine) {
  StringSink sink;
  LineDevice device(sink);
  device.WritePrompt(" Name? ");
  device.BeforeRead();  // the user's Enter ends a prompt's line
  device.WriteLine(" ");
  device.WriteLine(" Next");
  device.BeforeRead();  // a completed line: the answer goes on a line of its own
  device.WriteLine(" After");
  device.Close();
  EXPECT_EQ(sink.bytes_, "Name? \r\nNext\r\nAfter\r\n");
}

}  // namespace
}  // namespace console
