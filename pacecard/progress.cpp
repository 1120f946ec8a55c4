// Progress on standard error (see progress.h).
#include "pacecard/progress.h"

#include <algorithm>

#include "console/console.h"
#include "console/system_console.h"

namespace pacecard {

namespace {

constexpr int kBarCells = 20;
constexpr int kFewestBarCells = 5;

// "0:04", "59:59", "1:02:05".
std::string Duration(int64_t seconds) {
  // Hours appear only from 3600 seconds on: 3725 seconds give "1:02:05", while 65 give "1:05",
  // with the minutes unpadded.
  const int64_t hours = seconds / 3600;
  const int64_t minutes = seconds / 60 % 60;
  const int64_t rest = seconds % 60;
  char text[32];
  if (hours > 0) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(hours),
                  static_cast<long long>(minutes), static_cast<long long>(rest));
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(minutes),
                  static_cast<long long>(rest));
  }
  return text;
}

}  // namespace

std::string BarLine(size_t cards_done, size_t cards, int64_t races_done,
                    std::chrono::milliseconds elapsed, int columns) {
  const int64_t elapsed_ms = std::max<int64_t>(elapsed.count(), 0);
  std::string left = "-:--";
  if (cards_done > 0) {
    // Scales the time so far by the cards left over the cards done: 12 of 209 cards in 4000 ms
    // leave 4000 * 197 / 12 = 65666 ms, which the added 500 rounds to 66 seconds, "1:06".
    // cards_done must not exceed cards, as the subtraction is unsigned.
    const int64_t left_ms =
        elapsed_ms * static_cast<int64_t>(cards - cards_done) / static_cast<int64_t>(cards_done);
    left = Duration((left_ms + 500) / 1000);
  }
  const std::string text = std::to_string(cards_done) + "/" + std::to_string(cards) + " cards, " +
                           std::to_string(races_done) + (races_done == 1 ? " race, " : " races, ") +
                           Duration(elapsed_ms / 1000) + " elapsed, " + left + " left";
  const int limit = std::max(columns - 1, 1);
  // The 3 stands for the two brackets and the blank. In 80 columns, a text of 60 characters leaves
  // 79 - 3 - 60 = 16 cells. The result can be negative, which the next test also catches.
  const int cells = std::min(kBarCells, limit - 3 - static_cast<int>(text.size()));
  if (cells < kFewestBarCells) return text.substr(0, static_cast<size_t>(limit));
  // Rounds down, so the bar is full only when the last card is done: 12 of 209 fill 1 cell of 20.
  // With no cards it is drawn full, which avoids dividing by zero.
  const int filled = cards == 0 ? cells : static_cast<int>(cards_done * cells / cards);
  return "[" + std::string(filled, '#') + std::string(cells - filled, '.') + "] " + text;
}

std::unique_ptr<Progress> Progress::OnStandardError(std::vector<std::string> names, bool quiet) {
  Screen screen;
  screen.terminal = console::StandardErrorRewritable();
  const console::system_console::TerminalSize size = console::system_console::ErrorTerminalSize();
  screen.rows = size.rows;
  screen.columns = size.columns;
  return std::make_unique<Progress>(
      std::move(names), quiet, screen, [] { return std::chrono::steady_clock::now(); },
      [](const std::string& bytes) {
        std::fwrite(bytes.data(), 1, bytes.size(), stderr);
        std::fflush(stderr);
      });
}

// Members are set in the order the class declares them: names_ before bar_, which counts it, and
// clock_ before start_, which calls it. On 24 rows, 23 cards get a line each and 24 get the bar.
Progress::Progress(std::vector<std::string> names, bool quiet, Screen screen, Clock clock,
                   Write write)
    : names_(std::move(names)),
      quiet_(quiet),
      terminal_(screen.terminal),
      // A line per card takes a row each, and the cursor another below the last.
      bar_(screen.terminal && static_cast<int64_t>(names_.size()) > screen.rows - 1),
      columns_(screen.columns),
      clock_(std::move(clock)),
      write_(std::move(write)),
      start_(clock_()),
      line_of_(names_.size(), -1),
      finished_(names_.size()),
      races_of_(names_.size(), 0) {
  // The bar is drawn at the first race or card done, so that a message before then (the options
  // at fault) has a line of its own.
  if (quiet_ || !terminal_ || bar_) return;
  // A line per card from the start, in card order, whatever order the cards are done in.
  for (size_t card = 0; card < names_.size(); ++card) Show(card, names_[card] + ": waiting");
}

Progress::~Progress() {
  if (bar_shown_) write_("\n");
}

void Progress::Show(size_t card, const std::string& text) {
  if (line_of_[card] < 0) {
    line_of_[card] = lines_++;
    write_(text + "\n");
  } else {
    const std::string up = std::to_string(lines_ - line_of_[card]);
    write_("\x1b[" + up + "A\r" + text + "\x1b[K\x1b[" + up + "B\r");
  }
}

void Progress::ShowBar() {
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(clock_() - start_);
  std::string line =
      "\r" + BarLine(cards_done_, names_.size(), races_done_, elapsed, columns_) + "\x1b[K";
  // Cleared once the last card is done, so the destructor does not add a second line feed.
  bar_shown_ = cards_done_ < names_.size();
  if (!bar_shown_) line += "\n";  // the run is done
  write_(line);
}

void Progress::RaceDone(size_t card, int done, int races) {
  // Read before the lock, since both flags are set in the constructor and not changed afterwards.
  if (quiet_ || !terminal_) return;
  std::lock_guard<std::mutex> lock(mutex_);
  if (bar_) {
    // The races of a card may be reported out of order by the threads that do them.
    if (done > races_of_[card]) {
      // Only the increase is added: reports of 3 and then 5 add 3 and 2, and a late 4 adds
      // nothing.
      races_done_ += done - races_of_[card];
      races_of_[card] = done;
    }
    ShowBar();
    return;
  }
  Show(card, names_[card] + ": race " + std::to_string(done) + " of " + std::to_string(races));
}

void Progress::CardDone(size_t card, const std::string& summary) {
  if (quiet_) return;
  std::lock_guard<std::mutex> lock(mutex_);
  if (bar_) {
    if (cards_done_ < names_.size()) ++cards_done_;
    ShowBar();
    return;
  }
  if (terminal_) {
    Show(card, names_[card] + ": " + summary);
    return;
  }
  finished_[card] = summary;
  std::string lines;
  // An empty summary means "not finished", so callers must pass some text. If the third card ends
  // first, it waits here until the first two are printed.
  while (next_to_print_ < names_.size() && !finished_[next_to_print_].empty()) {
    lines += names_[next_to_print_] + ": " + finished_[next_to_print_] + "\n";
    ++next_to_print_;
  }
  if (!lines.empty()) write_(lines);
}

void Progress::Note(const std::string& line) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (quiet_ || !terminal_) {
    write_(line + "\n");
  } else if (bar_) {
    // Over the bar, which is drawn again below it.
    write_("\r" + line + "\x1b[K\n");
    if (bar_shown_) ShowBar();
  } else {
    // Below the cards' lines, which are counted up from the line the cursor is on.
    write_(line + "\n");
    ++lines_;
  }
}

}  // namespace pacecard
