// Writing a card's files into its folder DIR/NAME/, created when missing: the reports, the
// spreadsheets, card.json and the pages, each replaced when it exists. Nothing is removed.
#ifndef PACECARD_OUTPUT_H_
#define PACECARD_OUTPUT_H_

#include <set>
#include <string>
#include <vector>

#include "pacecard/card.h"
#include "pacecard/workers.h"

namespace pacecard {

struct CardOutput {
  std::string folder;          // DIR/NAME
  std::string name;            // NAME
  std::string file_name;       // the DRF file's name, without its folder
  std::string data_file_name;  // as the report names it, 25 characters
  std::set<std::string> formats;
};

// Returns a message for each file that could not be written, naming it; the others are written.
// A folder that cannot be made is one message, and nothing is written. The races' files are
// shared out among `workers`.
std::vector<std::string> WriteCardFiles(const CardOutput& output, const CardResult& card,
                                        Workers& workers);

// DIR/index.html, the page of a run of several cards; a message when it cannot be written.
std::vector<std::string> WriteCardsPage(const std::string& folder,
                                        const std::vector<CardOutput>& cards,
                                        const std::vector<const CardResult*>& results);

// The bytes of a report as the dialogue's DOS-file route stores it: every line, then CR LF.
std::string ReportFileBytes(const std::vector<std::string>& report);

}  // namespace pacecard

#endif  // PACECARD_OUTPUT_H_
