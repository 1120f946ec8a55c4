// The console of a program: the screen as a line device and the keyboard as a source of answers.
// Every answer is one line read into a fixed number of characters, blank-padded, the rest of the
// line dropped; a line ends at LF, and a CR that ends it (before the LF, or at the very end of the
// input) is dropped. Before every read, every open stdio stream of a file is flushed, so whatever
// was written before the question is in the files; before a read that may wait for the user, the
// screen is flushed too, so the question is on the screen. An answer already at hand (typed ahead
// or piped in) is taken without waiting, and the screen keeps its bytes. A read that finds no line
// at all (end of input) calls the end-of-input action, which ends the run and does not return.
#ifndef CONSOLE_CONSOLE_H_
#define CONSOLE_CONSOLE_H_

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "console/line_device.h"

namespace console {

// The process's standard output as a byte sink. Its bytes are held (64 KB at most) until they are
// flushed; on a terminal each line goes out as it ends, as with the C library's line buffering.
// While a dialogue runs it is the only writer of standard output in the process.
class StdoutSink : public ByteSink {
 public:
  void Write(std::string_view bytes) override;
  void Flush() override;
  void BeforeAnswer() override;
};

// Sends what the standard output sink holds: before a read may wait, before another process that
// may write to the same output starts or is waited for (a printer command), and at the end.
void FlushStandardOutput();

class Console {
 public:
  using EndOfInput = std::function<void()>;

  // The keyboard is read through its descriptor in blocks of its own, or through the stream when
  // it has none (a stream in memory); the console is its only reader.
  Console(ByteSink& screen, std::FILE* keyboard, EndOfInput end_of_input)
      : screen_sink_(screen),
        screen_(screen),
        keyboard_(keyboard),
        keyboard_descriptor_(keyboard == nullptr ? -1 : fileno(keyboard)),
        end_of_input_(std::move(end_of_input)) {}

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
  static constexpr size_t kKeyboardBlock = 4096;

  // Appends the next keyboard line without its LF; false at end of input, with nothing appended.
  bool NextLine(std::string& line);
  // Reads the next block of the keyboard, flushing the screen first (the read may wait); false at
  // end of input, which stays.
  bool ReadKeyboard();

  ByteSink& screen_sink_;
  LineDevice screen_;
  std::FILE* keyboard_;
  int keyboard_descriptor_;
  EndOfInput end_of_input_;
  char typed_[kKeyboardBlock];
  size_t typed_next_ = 0;
  size_t typed_end_ = 0;
  bool keyboard_ended_ = false;
};

// Whether standard error is a terminal on which a line already written can be rewritten by the
// terminal's control sequences: on Windows a console in virtual-terminal mode, which this turns on
// where the console has it.
bool StandardErrorRewritable();

// The end-of-input action of a program: "<program>: end of input" on standard error, exit 1.
// Nothing more reaches the screen or the printer.
Console::EndOfInput EndRunOnEndOfInput(std::string program);

}  // namespace console

#endif  // CONSOLE_CONSOLE_H_
