// Writing a card's files: the reports, the spreadsheets, card.json, the pages and summary.json go
// into a staging folder of the card's own beside DIR/NAME (platform/staged_folder.h), which is put
// in place as DIR/NAME, the previous folder going with everything in it, only when every file is
// written and closed. A card whose files cannot all be written leaves DIR/NAME as it was. Then
// DIR/index.html, which lists every card folder pacecard wrote in DIR. Everything is written
// through the file system given (platform/file_system.h): the system's, or one in memory.
#ifndef WRITERS_OUTPUT_H_
#define WRITERS_OUTPUT_H_

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cardrun/run_card.h"
#include "cardrun/workers.h"
#include "platform/result.h"
#include "writers/card_json.h"

namespace platform {
class FileSystem;
class StagedFolder;
class StagingRun;
}  // namespace platform

namespace writers {

struct CardOutput {
  std::string dir;             // DIR
  std::string name;            // NAME, of the folder DIR/NAME
  std::string path;            // the DRF file as given
  std::string file_name;       // the DRF file's name, without its folder
  std::string data_file_name;  // as the report names it, 25 characters
  std::set<std::string> formats;
  platform::StagingRun* run = nullptr;  // what the run's folders in DIR share, when any
};

// A card's files, written as its races are done: each race's report and page at once, its parts
// of the spreadsheets and of card.json kept until the card is done, then those files, the card's
// page and its summary. The staging folder is removed with the object unless it was put in place.
class CardFiles {
 public:
  // Stages the card's folder; fails (naming it) when it cannot be made.
  // `files` outlives the object.
  static platform::Result<std::unique_ptr<CardFiles>> Begin(platform::FileSystem& files,
                                                            CardOutput output,
                                                            cardrun::Workers& workers);
  ~CardFiles();
  CardFiles(const CardFiles&) = delete;
  CardFiles& operator=(const CardFiles&) = delete;

  // A race's files, from any thread, each race once; `place` is its place among the card's races
  // (the spreadsheets and card.json take the races in that order).
  void WriteRace(const cardrun::Card& card, const cardrun::RaceResult& race, size_t place);
  // The card's own files, once every race is written, then the folder put in place. Gives a
  // failure for each file that could not be written, naming it as it stands in DIR/NAME, then one
  // that DIR/NAME is left as it was (or not made); nothing is put in place then. A folder that
  // cannot be put in place is one failure. Fails as a whole, naming the DRF file, when the card's
  // files cannot be made at all (card.json of a name that is not UTF-8).
  platform::Result<std::vector<platform::Failure>> Finish(
      const cardrun::Card& card, const std::vector<cardrun::RaceResult>& races);

 private:
  struct RaceParts {
    std::vector<platform::Failure> report_failures, page_failures;
    std::string lines_csv, horses_csv;
    platform::Result<std::string> json = std::string();
  };
  CardFiles(platform::FileSystem& files, CardOutput output, cardrun::Workers& workers);
  RaceParts& PartsOf(size_t place);

  platform::FileSystem& files_;
  const CardOutput output_;
  const std::string final_;  // DIR/NAME, as the failures name it
  cardrun::Workers& workers_;
  const bool prn_, csv_, json_, html_;
  std::unique_ptr<platform::StagedFolder> staged_;
  std::mutex mutex_;                   // guards parts_ as races are added
  std::map<size_t, RaceParts> parts_;  // by place
};

// A card read, worked and written: its races translated with the edits, each worked and written
// as soon as it is done (on the threads), then the card's own files and its folder put in place.
// The steps of every face that writes a card's files (pacecard, the web page).
struct WrittenCard {
  std::vector<cardrun::RaceResult> races;  // in the places of cardrun::CardRaces
  // A failure for each file that could not be written, or that the folder could not be staged
  // (CardFiles::Begin), then one that DIR/NAME is left as it was: the races are still worked.
  std::vector<platform::Failure> failures;
  // The card failed as a whole (CardFiles::Finish): nothing of it is kept.
  std::optional<platform::Failure> failed;
};
// `race_done(done, races)` after each race, from the thread that worked it, one at a time.
WrittenCard WriteCard(platform::FileSystem& files, const CardOutput& output, cardrun::Card& card,
                      const cardrun::CardEdits& edits, const cardrun::CardSettings& settings,
                      cardrun::Workers& workers,
                      const std::function<void(int done, int races)>& race_done);

// DIR/index.html, the page of the cards: every folder of DIR that holds a summary.json, by name,
// this run's and earlier runs'. Written by a run that writes pages, and by any other once it is
// there (so that it never links a card page that a run without pages took away). Made whole
// beside and renamed in place, under a lock that a second run writing it waits for. Fails when it
// cannot be written.
platform::Status WriteCardsPage(platform::FileSystem& files, const std::string& dir,
                                bool pages_written, platform::StagingRun* run = nullptr);

// The bytes of a report as the dialogue's DOS-file route stores it: every line, then CR LF.
std::string ReportFileBytes(const std::vector<std::string>& report);

}  // namespace writers

#endif  // WRITERS_OUTPUT_H_
