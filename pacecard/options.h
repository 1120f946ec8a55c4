// pacecard's command line: the cards, and in place of the dialogue's answers the number of past
// performance lines, the races, the scratches and deletions, the data file; where the output goes
// and in which formats. Parsing checks every value that needs no card; the races and horses named
// are checked against the card later, before any work.
#ifndef PACECARD_OPTIONS_H_
#define PACECARD_OPTIONS_H_

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cardrun/horse_names.h"
#include "cardrun/run_card.h"

namespace pacecard {

struct Options {
  std::vector<std::string> cards;
  int npp = 4;
  std::string output = ".";
  bool output_given = false;  // -o: else the current directory, or on the desktop beside the card
  std::optional<std::string> pace_dat;  // as given
  std::vector<int16_t> races;
  // By race and the horse's name as given (cardrun/horse_names.h finds them among the card's
  // horses).
  cardrun::NamedEdits edits;
  std::set<std::string> formats;  // of prn, csv, json, html
  int jobs = 1;
  bool print = false;
  bool quiet = false;
  bool backtest = false;  // also DIR/backtest/: the picks against the results in the past lines
  // The page opened in the browser at the end: --open, --no-open, or unsaid (on the desktop
  // only, platform/desktop.h).
  std::optional<bool> open;
  bool no_wait = false;  // on the desktop, the window closes at the end even on a problem
};

// The options, or the exit status when the command line ends the program: 0 after --help or
// --version (printed on standard output), 2 after a usage error (printed on standard error).
struct ParsedOptions {
  std::optional<Options> options;
  int exit_status = 0;
};
ParsedOptions ParseOptions(int argc, char** argv, const std::string& version);

// Prints a usage error on standard error; returns the exit status 2.
int UsageError(const std::string& message);

}  // namespace pacecard

#endif  // PACECARD_OPTIONS_H_
