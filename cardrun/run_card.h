// One card worked through the engine in memory, as the dialogue's entry R works it on disk: the
// DRF file scanned into the card's records, the races translated into race files (every race, or
// the races asked for, each as the dialogue's single-race translation), each race analysed and its
// report written out, and beside it the vendor's own fields of every horse. Nothing is written:
// the faces write what this returns.
#ifndef CARDRUN_RUN_CARD_H_
#define CARDRUN_RUN_CARD_H_

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "cardrun/workers.h"
#include "pace/analysis.h"
#include "pace/pace_data.h"
#include "readcdf/card_format.h"
#include "readcdf/card_problems.h"
#include "readcdf/drf_fields.h"
#include "readcdf/drf_format.h"
#include "trans/horse_record.h"
#include "trans/race_file_format.h"
#include "trans/translation.h"

namespace cardrun {

// What the run is told of a horse in place of the dialogue's editing: its scratch, its lines
// deleted.
using HorseEdit = trans::HorseEdit;

struct CardResult;

struct CardRequest {
  std::string path;           // the DRF file to read
  std::string drf_file_name;  // its name as the dialogue would be given it (DrfFileNameField)
  int npp = 4;
  std::vector<int16_t> races;                              // empty: the whole card
  std::map<std::pair<int16_t, int16_t>, HorseEdit> edits;  // by race and post
  pace::PaceData data;
  std::string data_file_name;  // as the report names it (DataFileNameField)
  bool list_horses = false;    // whether CardResult::horses is wanted
  size_t scan_parts = 0;       // the DRF file scanned in this many parts at once; 0: by threads
  // Further numbers of lines per horse at which each race's averages order is wanted beside the
  // run's own (RaceResult::orders_at), as a run at each would order them.
  std::vector<int> orders_at;
  // Called once the DRF file is read and its problems found, before any race is worked; not
  // called for a file that is not a card.
  std::function<void(const CardResult& card)> card_read;
};

struct HorseResult {
  trans::HorseRecord horse;  // as the card gives it: race, post, the name's 10 characters
  int record = -1;           // its DRF record, in CardResult::records; -1 when none is known
  bool scratched = false;
  std::vector<int> written_lines;  // the numbers (1 = the most recent) of its lines in the race
};

// The averages order of a race at some number of lines per horse: the posts of the horses with
// lines, best projected race speed first.
struct LinesOrder {
  int npp = 0;
  std::vector<int16_t> posts;
};

struct RaceResult {
  int16_t race_number = 0;
  std::string report_file_name;  // XXXRn.PRN, as the dialogue names it (dialogue_names.h)
  trans::RaceFileHeader header;  // today's race length and class, as the race file holds them
  pace::RaceAnalysis analysis;
  std::vector<std::string> report;    // the report's lines, carriage-control character first
  std::vector<HorseResult> horses;    // in card order; their written lines make the analysis' lines
  std::vector<LinesOrder> orders_at;  // at each of CardRequest::orders_at, in its order
};

// The most past performance lines a horse has, and so the most a request asks for.
inline constexpr int kMostLinesPerHorse = readcdf::kMostLinesPerHorse;

// The number of fields of every DRF record.
inline constexpr int kDrfFieldCount = readcdf::drf::kFieldCount;

// A horse of the card as the dialogue reads it, and the DRF record it was read from.
struct ListedHorse {
  int16_t race = 0;
  int16_t post = 0;
  int record = -1;  // in CardResult::records; -1 when none is known
};

struct CardResult {
  std::vector<readcdf::VendorRecord> records;  // every DRF record of the file
  std::vector<RaceResult> races;
  // Every horse of the card, in card order, when the request asks for them.
  std::vector<ListedHorse> horses;
  // The damage of the DRF file, in line order (readcdf/card_problems.h). For a file that is not a
  // card (readcdf::IsNotACard) that one problem alone, and no race is worked.
  std::vector<readcdf::CardProblem> problems;
};

// Called as each race is done, with the count done so far among the races: one call at a time,
// the counts in order, from whichever thread did the race.
using RaceProgress = std::function<void(int done, int races)>;

// Called as each race is done, on the thread that did it, with its place among the card's races
// (in CardResult::races) and the card as far as it is known: all but its races.
using RaceDone = std::function<void(const CardResult& card, const RaceResult& race, size_t place)>;

// The posts of the race's horses with lines, in the averages order (as LinesOrder holds them).
std::vector<int16_t> PostsInOrder(const pace::RaceAnalysis& analysis);

// The races are shared out among `workers`. A DRF file that cannot be opened or read ends the
// card (platform::RunFailure, which names the file and what failed).
CardResult RunCard(const CardRequest& request, const RaceProgress& progress, Workers& workers,
                   const RaceDone& race_done = nullptr);

}  // namespace cardrun

#endif  // CARDRUN_RUN_CARD_H_
