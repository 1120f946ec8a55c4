// Screen and keyboard (see console.h).
#include "console/console.h"

#include <cstdlib>

#include "console/record.h"

namespace console {

void StdoutSink::Write(std::string_view bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

void Console::At(int column, std::string_view text) { screen_.WriteLine(AtColumn(column, text)); }

void Console::Prompt(int column, std::string_view text) {
  screen_.WritePrompt(AtColumn(column, text));
}

std::string Console::Read(int width) {
  screen_.BeforeRead();
  std::fflush(nullptr);
  std::string line;
  int ch = std::getc(keyboard_);
  if (ch == EOF) {
    end_of_input_();
    std::abort();  // the action ends the run; it never comes back here
  }
  while (ch != EOF && ch != '\n') {
    line += static_cast<char>(ch);
    ch = std::getc(keyboard_);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  line.resize(width, ' ');
  return line;
}

Console::EndOfInput EndRunOnEndOfInput(std::string program) {
  return [program = std::move(program)] {
    std::fflush(nullptr);
    std::fprintf(stderr, "%s: end of input\n", program.c_str());
    std::fflush(stderr);
    std::_Exit(1);
  };
}

}  // namespace console
