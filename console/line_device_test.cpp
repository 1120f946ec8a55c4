#include "console/line_device.h"

#include <gtest/gtest.h>

#include <string>

#include "console/test_console.h"

namespace console {
namespace {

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
    testing::ByteCollector fresh;
    LineDevice(fresh).WriteLine(c.record);
    EXPECT_EQ(fresh.bytes(), c.without_open_line) << c.record;

    testing::ByteCollector open;
    LineDevice device(open);
    device.WriteLine(" Z");
    device.WriteLine(c.record);
    EXPECT_EQ(open.bytes(), std::string("Z") + c.with_open_line) << c.record;
  }
}

TEST(LineDevice, DefersTheLineEndToTheNextLineOrTheClose) {
  testing::ByteCollector sink;
  LineDevice device(sink);
  device.WriteLine(" one");
  EXPECT_EQ(sink.bytes(), "one");
  device.Close();
  EXPECT_EQ(sink.bytes(), "one\r\n");
  device.Close();  // nothing open any more
  EXPECT_EQ(sink.bytes(), "one\r\n");
}

TEST(LineDevice, AReadSendsALineEndOnlyAfterACompletedLine) {
  testing::ByteCollector sink;
  LineDevice device(sink);
  device.WritePrompt(" Name? ");
  device.BeforeRead();  // the user's Enter ends a prompt's line
  device.WriteLine(" ");
  device.WriteLine(" Next");
  device.BeforeRead();  // a completed line: the answer goes on a line of its own
  device.WriteLine(" After");
  device.Close();
  EXPECT_EQ(sink.bytes(), "Name? \r\nNext\r\nAfter\r\n");
}

}  // namespace
}  // namespace console
