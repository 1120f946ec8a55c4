// Progress on standard error. On a terminal whose rows hold a line per card, each card has a line
// from the start, in card order, rewritten as its races are done ("SAX1228: race 3 of 11"); on a
// terminal with more cards than rows less one, a single line redrawn in place (a bar, BarLine);
// elsewhere one line per finished card, in card order whatever order the cards finish in. Safe to
// call from the threads that work the cards.
#ifndef PACECARD_PROGRESS_H_
#define PACECARD_PROGRESS_H_

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace pacecard {

class Progress {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  using Write = std::function<void(const std::string& bytes)>;  // written and flushed
  // Where the progress is shown: a terminal (whose lines can be rewritten) of `rows` rows and
  // `columns` columns, or not a terminal (then the size does not matter).
  struct Screen {
    bool terminal = false;
    int rows = 24;
    int columns = 80;
  };

  // Progress on standard error, of the screen the console finds, timed by the steady clock.
  static std::unique_ptr<Progress> OnStandardError(std::vector<std::string> names, bool quiet);

  // `names`: the cards, in order. Nothing is shown when `quiet`. The elapsed time counts from here.
  Progress(std::vector<std::string> names, bool quiet, Screen screen, Clock clock, Write write);
  // A bar not yet ended gets its line feed.
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  void RaceDone(size_t card, int done, int races);
  // `summary`, e.g. "11 races, 117 horses" or "failed".
  void CardDone(size_t card, const std::string& summary);
  // A line of its own among the progress (even when quiet), e.g. that the run waits.
  void Note(const std::string& line);

 private:
  void Show(size_t card, const std::string& text);
  void ShowBar();

  std::mutex mutex_;
  std::vector<std::string> names_;
  bool quiet_;
  bool terminal_;
  bool bar_;  // terminal: one line for the run, the cards not fitting the screen
  int columns_;
  Clock clock_;
  Write write_;
  std::chrono::steady_clock::time_point start_;
  std::vector<int> line_of_;           // terminal: each card's line, -1 before it starts
  int lines_ = 0;                      // terminal: lines written
  std::vector<std::string> finished_;  // elsewhere: the summary of each finished card
  size_t next_to_print_ = 0;
  std::vector<int> races_of_;  // bar: the races done of each card
  int64_t races_done_ = 0;     // bar: of all cards
  size_t cards_done_ = 0;      // bar
  bool bar_shown_ = false;     // bar: drawn, and not yet ended by its line feed
};

// The bar's line, e.g. "[##..................] 12/209 cards, 130 races, 0:04 elapsed, 1:06 left":
// 20 cells, each filled for a twentieth of the cards done; the elapsed time in whole seconds
// (H:MM:SS from an hour on); the time left, to the nearest second, estimated from the time the
// cards done took ("-:--" before any card is done). The line stays within `columns` less one (so
// that the terminal does not wrap it): the bar narrows, goes when fewer than 5 cells would be
// left, and the text is then cut.
std::string BarLine(size_t cards_done, size_t cards, int64_t races_done,
                    std::chrono::milliseconds elapsed, int columns);

}  // namespace pacecard

#endif  // PACECARD_PROGRESS_H_
