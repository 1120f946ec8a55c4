// Line records on a device (the screen, the printer). The first character of every record is
// carriage control and is not shown: blank (or any other character) starts a new line, "0" leaves
// an empty line first, "1" starts a new page, "+" overprints. A line's end is sent only when the
// next line begins or the device is closed, so the bytes sent before a record's text are:
//   blank: CR LF if a line is open;  "0": CR LF CR LF if open, else CR LF;
//   "1": CR LF FF BS SP CR;           "+": CR.
// A prompt is a line the cursor stays on; a keyboard read after a completed (non-prompt) line
// sends CR LF first, so the answer is typed on a line of its own. Closing with a line open sends
// CR LF.
#ifndef CONSOLE_LINE_DEVICE_H_
#define CONSOLE_LINE_DEVICE_H_

#include <string>
#include <string_view>
#include <vector>

namespace console {

// Where a device's bytes go.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void Write(std::string_view bytes) = 0;
  // Sends on whatever the sink still holds (a sink that holds nothing does nothing).
  virtual void Flush() {}
  // Told before every read of an answer, waiting or not.
  virtual void BeforeAnswer() {}
};

// Anything that takes line records: a device, or a text file that stores them as written.
class LineSink {
 public:
  virtual ~LineSink() = default;
  virtual void WriteLine(std::string_view record) = 0;
};

// Records kept in memory, in the order written.
class RecordList : public LineSink {
 public:
  void WriteLine(std::string_view record) override { records_.emplace_back(record); }
  const std::vector<std::string>& records() const { return records_; }
  std::vector<std::string>& records() { return records_; }

 private:
  std::vector<std::string> records_;
};

class LineDevice : public LineSink {
 public:
  explicit LineDevice(ByteSink& sink) : sink_(sink) {}

  // A completed line; its end is sent when the next line begins.
  void WriteLine(std::string_view record) override;
  // A line the cursor stays on, waiting for an answer.
  void WritePrompt(std::string_view record);
  // Called just before a keyboard read: after a completed line sends CR LF. No line is open after
  // the read (the user's Enter ended it).
  void BeforeRead();
  // Sends the pending line end, if any.
  void Close();

  bool line_open() const { return state_ != State::kNoLine; }

 private:
  enum class State { kNoLine, kLine, kPrompt };
  void Begin(std::string_view record);

  ByteSink& sink_;
  State state_ = State::kNoLine;
};

}  // namespace console

#endif  // CONSOLE_LINE_DEVICE_H_
