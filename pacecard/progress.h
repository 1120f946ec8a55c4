// Progress on standard error. On a terminal each card has a line from the start, in card order,
// rewritten as its races are done ("SAX1228: race 3 of 11"); elsewhere one line per finished
// card, in card order whatever order the cards finish in. Safe to call from the threads that work
// the cards.
#ifndef PACECARD_PROGRESS_H_
#define PACECARD_PROGRESS_H_

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace pacecard {

class Progress {
 public:
  // `names`: the cards, in order. Nothing is shown when `quiet`.
  Progress(std::vector<std::string> names, bool quiet);

  void RaceDone(size_t card, int done, int races);
  // `summary`, e.g. "11 races, 117 horses" or "failed".
  void CardDone(size_t card, const std::string& summary);

 private:
  void Show(size_t card, const std::string& text);

  std::mutex mutex_;
  std::vector<std::string> names_;
  bool quiet_;
  bool terminal_;
  std::vector<int> line_of_;           // terminal: each card's line, -1 before it starts
  int lines_ = 0;                      // terminal: lines written
  std::vector<std::string> finished_;  // elsewhere: the summary of each finished card
  size_t next_to_print_ = 0;
};

}  // namespace pacecard

#endif  // PACECARD_PROGRESS_H_
