// Screen and keyboard (see console.h).
#include "console/console.h"

#include <cstdlib>
#include <cstring>

#include "console/characters.h"
#include "console/record.h"
#include "console/system_console.h"

namespace console {
namespace {

// The bytes of standard output not sent yet: one holder for the process, as there is one
// standard output. They are held until a read may wait (64 KB at most); on a terminal each line
// goes out as it ends, as with the C library's line buffering.
//
// Under a file size limit a file (standard output itself, when it is a file) can grow past it, and
// the system then ends the run at that write. There the screen goes out exactly as with the C
// library's own 4 KB buffer flushed at every question, so such a run ends at the same point.
class StandardOutput {
 public:
  StandardOutput() : like_library_(system_console::FileSizeLimited()) {}
  StandardOutput(const StandardOutput&) = delete;
  StandardOutput& operator=(const StandardOutput&) = delete;
  ~StandardOutput() { Flush(); }

  void Write(std::string_view bytes) {
    pending_.append(bytes);
    if (IsTerminal()) {
      size_t line_end = pending_.rfind('\n');
      if (line_end != std::string::npos) Send(line_end + 1);
    } else if (like_library_) {
      while (pending_.size() > kLibraryBlock) Send(kLibraryBlock);  // a full block, then more
    } else if (pending_.size() >= kMostHeld) {
      Send(pending_.size());
    }
  }
  void Flush() { Send(pending_.size()); }
  // The files have been flushed for a question.
  void BeforeAnswer() {
    if (like_library_) Flush();
  }

 private:
  static constexpr size_t kMostHeld = 64 * 1024;
  static constexpr size_t kLibraryBlock = 4096;

  bool IsTerminal() {
    if (!terminal_known_) {
      terminal_ = system_console::OutputIsTerminal();
      terminal_known_ = true;
    }
    return terminal_;
  }

  // Sends the first `count` bytes held; a screen that cannot be written loses them.
  void Send(size_t count) {
    size_t sent = 0;
    while (sent < count) {
      int64_t put = system_console::WriteOutput(pending_.data() + sent, count - sent);
      if (put <= 0) break;
      sent += static_cast<size_t>(put);
    }
    pending_.erase(0, count);
  }

  std::string pending_;
  bool like_library_ = false;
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

void StdoutSink::BeforeAnswer() { Output().BeforeAnswer(); }

void FlushStandardOutput() { Output().Flush(); }

void Console::At(int column, std::string_view text) { screen_.WriteLine(AtColumn(column, text)); }

void Console::Prompt(int column, std::string_view text) {
  screen_.WritePrompt(AtColumn(column, text));
}

std::string Console::Read(int width) {
  screen_.BeforeRead();
  std::fflush(nullptr);         // the files hold whatever was written before the question
  screen_sink_.BeforeAnswer();  // after the files, as the C library flushed the screen last
  std::string line;
  if (!NextLine(line)) {
    end_of_input_();
    std::abort();  // the action ends the run; it never comes back here
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // A field of `width` bytes, never a part of a typed character.
  line.resize(console::WholeCharacters(line, static_cast<size_t>(width)).size());
  line.resize(static_cast<size_t>(width), ' ');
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
  int64_t got = system_console::ReadInput(keyboard_descriptor_, typed_, sizeof typed_);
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
