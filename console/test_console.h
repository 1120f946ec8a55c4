// For tests: what a sink or the console receives, collected. ByteCollector keeps the bytes of a
// device (the screen, the printer; RecordList of line_device.h keeps the records of a file), and
// ScriptedConsole is a console whose keyboard types the given answers and whose screen is kept;
// running out of answers throws EndOfAnswers instead of ending the run.
#ifndef CONSOLE_TEST_CONSOLE_H_
#define CONSOLE_TEST_CONSOLE_H_

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/line_device.h"

namespace console::testing {

class ByteCollector : public ByteSink {
 public:
  void Write(std::string_view bytes) override { bytes_ += bytes; }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

struct EndOfAnswers {};

// A stream that reads `answers` (which stay valid while it is open): a stream in memory on
// Linux, a temporary file on Windows, whose C library has none (test_console_posix.cpp,
// test_console_windows.cpp).
std::FILE* OpenAnswers(std::string& answers);

class ScriptedConsole {
 public:
  explicit ScriptedConsole(std::string answers)
      : answers_(std::move(answers)),
        keyboard_(OpenAnswers(answers_)),
        console_(screen_, keyboard_, [] { throw EndOfAnswers(); }) {}
  ~ScriptedConsole() { std::fclose(keyboard_); }
  ScriptedConsole(const ScriptedConsole&) = delete;
  ScriptedConsole& operator=(const ScriptedConsole&) = delete;

  Console& console() { return console_; }
  const std::string& screen() const { return screen_.bytes(); }

 private:
  std::string answers_;
  ByteCollector screen_;
  std::FILE* keyboard_;
  Console console_;
};

// The screen bytes of a line placed at record column 20 after an open line.
inline std::string At20(std::string_view text) {
  return "\r\n" + std::string(18, ' ') + std::string(text);
}

}  // namespace console::testing

#endif  // CONSOLE_TEST_CONSOLE_H_
