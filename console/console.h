// The console of a program: the screen as a line device and the keyboard as a source of answers.
// Every answer is one line read into a fixed number of characters, blank-padded, the rest of the
// line dropped; a line ends at LF, and a CR that ends it (before the LF, or at the very end of the
// input) is dropped. Before a read waits, every open output stream is flushed, so whatever was
// written before the question is on disk. A read that finds no line at all (end of input) calls
// the end-of-input action, which ends the run and does not return.
#ifndef CONSOLE_CONSOLE_H_
#define CONSOLE_CONSOLE_H_

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "console/line_device.h"

namespace console {

// The process's standard output as a byte sink.
class StdoutSink : public ByteSink {
 public:
  void Write(std::string_view bytes) override;
};

class Console {
 public:
  using EndOfInput = std::function<void()>;

  Console(ByteSink& screen, std::FILE* keyboard, EndOfInput end_of_input)
      : screen_(screen), keyboard_(keyboard), end_of_input_(std::move(end_of_input)) {}

  // A whole record, carriage-control character first.
  void Line(std::string_view record) { screen_.WriteLine(record); }
  void EmptyLine() { screen_.WriteLine(" "); }
  // A line holding `text` from record column `column`.
  void At(int column, std::string_view text);
  // A prompt at `column`: the cursor stays after it.
  void Prompt(int column, std::string_view text);
  // One answer of `width` characters.
  std::string Read(int width);
  // Ends the open line, if any.
  void Close() { screen_.Close(); }

 private:
  LineDevice screen_;
  std::FILE* keyboard_;
  EndOfInput end_of_input_;
};

// The end-of-input action of a program: "<program>: end of input" on standard error, exit 1.
// Nothing more reaches the screen or the printer.
Console::EndOfInput EndRunOnEndOfInput(std::string program);

}  // namespace console

#endif  // CONSOLE_CONSOLE_H_
