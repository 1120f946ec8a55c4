// Progress on standard error (see progress.h).
#include "pacecard/progress.h"

#include "console/console.h"

namespace pacecard {

Progress::Progress(std::vector<std::string> names, bool quiet)
    : names_(std::move(names)),
      quiet_(quiet),
      terminal_(console::StandardErrorRewritable()),
      line_of_(names_.size(), -1),
      finished_(names_.size()) {
  if (quiet_ || !terminal_) return;
  // A line per card from the start, in card order, whatever order the cards are done in.
  for (size_t card = 0; card < names_.size(); ++card) Show(card, names_[card] + ": waiting");
}

void Progress::Show(size_t card, const std::string& text) {
  if (line_of_[card] < 0) {
    line_of_[card] = lines_++;
    std::fprintf(stderr, "%s\n", text.c_str());
  } else {
    const int up = lines_ - line_of_[card];
    std::fprintf(stderr, "\x1b[%dA\r%s\x1b[K\x1b[%dB\r", up, text.c_str(), up);
  }
  std::fflush(stderr);
}

void Progress::RaceDone(size_t card, int done, int races) {
  if (quiet_ || !terminal_) return;
  std::lock_guard<std::mutex> lock(mutex_);
  Show(card, names_[card] + ": race " + std::to_string(done) + " of " + std::to_string(races));
}

void Progress::CardDone(size_t card, const std::string& summary) {
  if (quiet_) return;
  std::lock_guard<std::mutex> lock(mutex_);
  if (terminal_) {
    Show(card, names_[card] + ": " + summary);
    return;
  }
  finished_[card] = summary;
  while (next_to_print_ < names_.size() && !finished_[next_to_print_].empty()) {
    std::fprintf(stderr, "%s: %s\n", names_[next_to_print_].c_str(),
                 finished_[next_to_print_].c_str());
    ++next_to_print_;
  }
  std::fflush(stderr);
}

}  // namespace pacecard
