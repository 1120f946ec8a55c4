// One card worked through the engine in memory, as the dialogue's entry R works it on disk, in
// named steps that a face calls one after the other:
//   ReadCard       READCDF: the DRF file scanned into the card's records, its damage named, and
//                  its horses read from those records as TRANS reads them from the card file;
//   TranslateCard  TRANS: the races of the whole card, or each race named as the dialogue's
//                  single-race translation takes it, each horse with its scratch and deletions;
//   WorkRace       PACE: one race's lines as PACE reads them back from its race file, its
//                  analysis, and its report's lines.
// Values pass from step to step; the text of the dialogue's files stands only where its bytes
// decide a value (readcdf::CardRecordsAsRead, trans::RaceLineAsRead). Nothing is written: the
// faces write what these return.
//
//   Result<Card> card = ReadCard(path, DrfFileNameField(file_name), settings, workers);
//   CardRaces races = TranslateCard(*card, edits, settings);
//   for (size_t place = 0; place < races.size(); ++place) Write(WorkRace(*card, races, place));
#ifndef CARDRUN_RUN_CARD_H_
#define CARDRUN_RUN_CARD_H_

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cardrun/workers.h"
#include "pace/analysis.h"
#include "pace/pace_data.h"
#include "platform/files.h"
#include "platform/result.h"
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
// The edits of a card, by race and post.
using CardEdits = std::map<std::pair<int16_t, int16_t>, HorseEdit>;

// The most past performance lines a horse has, and so the most a run asks for.
inline constexpr int kMostLinesPerHorse = readcdf::kMostLinesPerHorse;

// The number of fields of every DRF record.
inline constexpr int kDrfFieldCount = readcdf::drf::kFieldCount;

// How a card is run, in place of the dialogue's answers.
struct CardSettings {
  int npp = 4;                 // past performance lines per horse
  std::vector<int16_t> races;  // empty: the whole card
  pace::PaceData data;
  std::string data_file_name;  // as the report names it (DataFileNameField)
  // Further numbers of lines per horse at which each race's averages and peak-line orders are
  // wanted beside the run's own (RaceResult::orders_at), as a run at each would order them.
  std::vector<int> orders_at;
  size_t scan_parts = 0;  // the DRF file scanned in this many parts at once; 0: by threads
  // A DRF file larger than this, or a pipe giving more, fails (platform::ReadMode).
  uint64_t most_card_bytes = platform::kMostCardBytes;
};

// The horses of the card at some number of lines per horse, as TRANS reads them from the card
// file, in card order.
struct CardHorses {
  int npp = 0;
  std::vector<trans::TranslatedHorse> horses;  // each with its card index, no edit yet
  // The DRF record (in Card::records) of the horse of each card index less one; -1 when none is
  // known.
  std::vector<int> record_of_horse;
  int RecordOf(const trans::TranslatedHorse& horse) const {
    const size_t at = static_cast<size_t>(horse.card_index) - 1;
    return at < record_of_horse.size() ? record_of_horse[at] : -1;
  }
  // The records of the card file as TRANS reads them back; kept for the races named alone, which
  // the single-race translation reads from the records.
  std::vector<std::string> card_records;
};

struct Card {
  std::string path;           // the DRF file
  std::string drf_file_name;  // its name as the dialogue would be given it (DrfFileNameField)
  // The DRF records the card's horses were read from, after the file's first record
  // (readcdf/card_reading.h); CardHorses::record_of_horse points into them.
  std::vector<readcdf::VendorRecord> records;
  // The damage of the DRF file, in line order (readcdf/card_problems.h), and how many problems
  // were found beyond those kept.
  std::vector<readcdf::CardProblem> problems;
  size_t problems_not_kept = 0;
  CardHorses horses;  // at the run's lines per horse
  // The card read again at the most lines, for an order wanted at more lines than the run's.
  std::optional<CardHorses> at_most_lines;
};

// READCDF. A DRF file that cannot be opened or read fails, naming it; so does a file that is not
// a card (platform::Failure::Kind::kNotACard).
platform::Result<Card> ReadCard(const std::string& path, const std::string& drf_file_name,
                                const CardSettings& settings, Workers& workers);

// READCDF on a DRF file's bytes in memory (a file a browser was handed), named `path` in the
// failures and in the card's damage, as ReadCard names the file.
platform::Result<Card> ReadCardBytes(std::string_view bytes, const std::string& path,
                                     const std::string& drf_file_name, const CardSettings& settings,
                                     Workers& workers);

// The races to work, translated, and the names the dialogue gives their files (dialogue_names.h):
// a race file named again replaces the earlier one, so that of two races of one name the later
// is worked, in the first's place.
struct CardRaces {
  std::vector<trans::TranslatedRace> races;  // as TRANS takes them, in card order
  std::vector<std::string> race_file_names;  // of each
  std::vector<size_t> kept;                  // the race of each place worked
  // The races of the card read at the most lines, for the orders wanted at more lines than the
  // run's (CardSettings::orders_at); empty when none is.
  std::vector<trans::TranslatedRace> at_most_lines;

  size_t size() const { return kept.size(); }
};

// TRANS, with the edits given beforehand. The card's horses are moved into the races; the card
// keeps the rest.
CardRaces TranslateCard(Card& card, const CardEdits& edits, const CardSettings& settings);

struct HorseResult {
  trans::HorseRecord horse;  // as the card gives it: race, post, the name's 10 characters
  int record = -1;           // its DRF record, in Card::records; -1 when none is known
  bool scratched = false;
  std::vector<int> written_lines;  // the numbers (1 = the most recent) of its lines in the race
};

// The averages order of a race at some number of lines per horse: the posts of the horses with
// lines, best projected race speed first; and their peak-line order, best peak-line speed first.
struct LinesOrder {
  int npp = 0;
  std::vector<int16_t> posts;
  std::vector<int16_t> peak_posts;
};

struct RaceResult {
  int16_t race_number = 0;
  std::string report_file_name;  // XXXRn.PRN, as the dialogue names it (dialogue_names.h)
  trans::RaceFileHeader header;  // today's race length and class, as the race file holds them
  pace::RaceAnalysis analysis;
  std::vector<std::string> report;    // the report's lines, carriage-control character first
  std::vector<HorseResult> horses;    // in card order; their written lines make the analysis' lines
  std::vector<LinesOrder> orders_at;  // at each of CardSettings::orders_at, in its order
};

// PACE on the race at `place` (below races.size()), whose horses are moved into the result: each
// place once. Places may be worked at once, in any order.
RaceResult WorkRace(const Card& card, CardRaces& races, size_t place, const CardSettings& settings);

// Every step at once, the races shared out among `workers`: for a face that writes the card's
// files once it is worked.
struct WorkedCard {
  Card card;
  std::vector<RaceResult> races;  // in the places of CardRaces
};
platform::Result<WorkedCard> RunCard(const std::string& path, const std::string& drf_file_name,
                                     const CardSettings& settings, const CardEdits& edits,
                                     Workers& workers);

// The posts of the race's horses with lines, in the averages order (as LinesOrder holds them).
std::vector<int16_t> PostsInOrder(const pace::RaceAnalysis& analysis);

// The posts of the race's horses with lines, in the peak-line order.
std::vector<int16_t> PostsInPeakOrder(const pace::RaceAnalysis& analysis);

}  // namespace cardrun

#endif  // CARDRUN_RUN_CARD_H_
