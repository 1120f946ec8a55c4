// Screen and keyboard (see console.h).
#include "console/console.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "console/record.h"

namespace console {
namespace {

// The bytes of standard output not sent yet: one holder for the process, as there is one
// standard output.
class StandardOutput {
 public:
  StandardOutput() = default;
  StandardOutput(const StandardOutput&) = delete;
  StandardOutput& operator=(const StandardOutput&) = delete;
  ~StandardOutput() { Flush(); }

  void Write(std::string_view bytes) {
    pending_.append(bytes);
    if (IsTerminal()) {
      size_t line_end = pending_.rfind('\n');
      if (line_end != std::string::npos) Send(line_end + 1);
    } else if (pending_.size() >= kMostHeld) {
      Send(pending_.size());
    }
  }
  void Flush() { Send(pending_.size()); }

 private:
  static constexpr size_t kMostHeld = 64 * 1024;

  bool IsTerminal() {
    if (!terminal_known_) {
      terminal_ = isatty(STDOUT_FILENO) != 0;
      terminal_known_ = true;
    }
    return terminal_;
  }

  // Sends the first `count` bytes held; a screen that cannot be written loses them.
  void Send(size_t count) {
    size_t sent = 0;
    while (sent < count) {
      ssize_t put = ::write(STDOUT_FILENO, pending_.data() + sent, count - sent);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) break;
      sent += static_cast<size_t>(put);
    }
    pending_.erase(0, count);
  }

  std::string pending_;
  bool terminal_known_ = false;
  bool terminal_ = false;
};

StandardOutput& Output() {
  static StandardOutput output;
  return output;
}

}  // namespace

void StdoutSink::Write(std::string_view bytes) { Output().Write(bytes); }

void StdoutSink::Flush() { Output().Flush(); }

void FlushStandardOutput() { Output().Flush(); }

void Console::At(int column, std::string_view text) { screen_.WriteLine(AtColumn(column, text)); }

void Console::Prompt(int column, std::string_view text) {
  screen_.WritePrompt(AtColumn(column, text));
}

std::string Console::Read(int width) {
  screen_.BeforeRead();
  std::fflush(nullptr);  // the files hold whatever was written before the question
  std::string line;
  if (!NextLine(line)) {
    end_of_input_();
    std::abort();  // the action ends the run; it never comes back here
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  line.resize(width, ' ');
  return line;
}

bool Console::NextLine(std::string& line) {
  if (keyboard_descriptor_ < 0) {
    screen_sink_.Flush();
    int ch = std::getc(keyboard_);
    if (ch == EOF) return false;
    while (ch != EOF && ch != '\n') {
      line += static_cast<char>(ch);
      ch = std::getc(keyboard_);
    }
    return true;
  }
  bool any = false;
  for (;;) {
    const char* start = typed_ + typed_next_;
    size_t available = typed_end_ - typed_next_;
    const void* line_feed = std::memchr(start, '\n', available);
    if (line_feed != nullptr) {
      size_t length = static_cast<size_t>(static_cast<const char*>(line_feed) - start);
      line.append(start, length);
      typed_next_ += length + 1;
      return true;
    }
    line.append(start, available);
    typed_next_ = typed_end_;
    any = any || available > 0;
    if (!ReadKeyboard()) return any;
  }
}

bool Console::ReadKeyboard() {
  if (keyboard_ended_) return false;
  screen_sink_.Flush();  // the user sees the question before the read waits
  ssize_t got;
  do {
    got = ::read(keyboard_descriptor_, typed_, sizeof typed_);
  } while (got < 0 && errno == EINTR);
  if (got <= 0) {
    keyboard_ended_ = true;
    return false;
  }
  typed_next_ = 0;
  typed_end_ = static_cast<size_t>(got);
  return true;
}

Console::EndOfInput EndRunOnEndOfInput(std::string program) {
  return [program = std::move(program)] {
    FlushStandardOutput();
    std::fflush(nullptr);
    std::fprintf(stderr, "%s: end of input\n", program.c_str());
    std::fflush(stderr);
    std::_Exit(1);
  };
}

}  // namespace console
