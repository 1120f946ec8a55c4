// Writing a card's files into its folder DIR/NAME/, created when missing: the reports, the
// spreadsheets, card.json and the pages, each replaced when it exists. Nothing is removed.
#ifndef WRITERS_OUTPUT_H_
#define WRITERS_OUTPUT_H_

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "cardrun/run_card.h"
#include "cardrun/workers.h"

namespace writers {

struct CardOutput {
  std::string folder;          // DIR/NAME
  std::string name;            // NAME
  std::string file_name;       // the DRF file's name, without its folder
  std::string data_file_name;  // as the report names it, 25 characters
  std::set<std::string> formats;
};

// A card's files, written as its races are done: each race's report and page at once, its parts
// of the spreadsheets and of card.json kept until the card is done, then those files and the
// card's page. The folder is made before the first file is written.
class CardFiles {
 public:
  CardFiles(CardOutput output, cardrun::Workers& workers);
  // A race's files, from any thread, each race once; `place` is its place among the card's races
  // (the spreadsheets and card.json take the races in that order). `card` needs its records only.
  void WriteRace(const cardrun::CardResult& card, const cardrun::RaceResult& race, size_t place);
  // The card's own files, once every race is written. Returns a message for each file that could
  // not be written, "FILE: what went wrong"; the others are written. A folder that cannot be made
  // is one message, and nothing is written.
  std::vector<std::string> Finish(const cardrun::CardResult& card);

 private:
  struct RaceParts {
    std::vector<std::string> report_failures, page_failures;
    std::string lines_csv, horses_csv, json;
  };
  bool FolderMade();
  RaceParts& PartsOf(size_t place);

  const CardOutput output_;
  cardrun::Workers& workers_;
  const bool prn_, csv_, json_, html_;
  std::once_flag folder_made_;
  std::string folder_failure_;
  std::mutex mutex_;                   // guards parts_ as races are added
  std::map<size_t, RaceParts> parts_;  // by place
};

// DIR/index.html, the page of a run of several cards; a message ("FILE: what went wrong") when it
// cannot be written.
std::vector<std::string> WriteCardsPage(const std::string& folder,
                                        const std::vector<CardOutput>& cards,
                                        const std::vector<const cardrun::CardResult*>& results);

// The bytes of a report as the dialogue's DOS-file route stores it: every line, then CR LF.
std::string ReportFileBytes(const std::vector<std::string>& report);

}  // namespace writers

#endif  // WRITERS_OUTPUT_H_
