// The damage of a card's DRF file, named: what its records, as the vendor-field reader reads them
// (drf_fields.h), and READCDF's scan of them say of the card. The scan begins every horse at the
// first byte of a record and reads it by field positions; a record it begins no horse at is passed
// over by the steps of the horse before (a record one field short takes the first field of the
// next record, and the horse after starts after that record's line end, so the next horse is
// lost). Both programs report these problems: `handicap` on standard error, pacecard in its
// messages and pages. Each problem has one message text, made here; so has a file that is not a
// card at all, which fails.
#ifndef READCDF_CARD_PROBLEMS_H_
#define READCDF_CARD_PROBLEMS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "readcdf/drf_fields.h"

namespace readcdf {

// Where the scan began a horse: the first byte of its record in the DRF file, and the size of the
// card stream before the horse's bytes.
struct HorseStart {
  uint64_t file_position = 0;
  size_t stream_size = 0;
};

// Where READCDF's scan began each horse, from where it stood each time it went on to a horse (at
// each progress call: the first at the file's start, each later one where the horse before ended
// its steps): a later horse begins after the line feed that ends the record it stood in, and none
// begins when no line feed follows. `file_size`: the DRF file's.
std::vector<HorseStart> StartsFromStops(const std::vector<HorseStart>& stops, uint64_t file_size,
                                        const std::vector<VendorRecord>& records);

// What the scan made of a record.
enum class RecordReading {
  kPassedOver,  // no horse began at it: the steps of a horse before ran over it
  kRead,        // a whole horse was read from it
  kCutOff,      // a horse began at it and the file ended before its steps did: the horse is lost
};

struct ScanOfRecords {
  // Per whole horse of the card stream, in card order: its record (an index into the records), or
  // -1 when it began at no record's first byte.
  std::vector<int> record_of_horse;
  std::vector<RecordReading> reading;  // per record
};

// `starts`: every horse the scan began, in order (the last maybe cut off); `stream_size`: the card
// stream's size at the end of the scan; `npp` as the scan took it. A horse that begins at empty
// lines of a few bytes reads the record after them (their bytes fall into its first field, which
// no step keeps): it is matched to that record.
ScanOfRecords MatchScanToRecords(const std::vector<HorseStart>& starts, size_t stream_size, int npp,
                                 const std::vector<VendorRecord>& records);

enum class CardProblemKind {
  kFieldCount,      // a record whose field count is not 1435, read by field positions or cut off
  kLostHorse,       // a record no whole horse was read from
  kSecondCard,      // records of another track or date: a second card in the same file
  kRepeatedHorse,   // a race and post given again
  kRaceOutOfRange,  // a race number that is not from 1 to 99
};

// The kind's name where a file names it: "field_count", "lost_horse",
// "second_card", "repeated_horse", "race_out_of_range".
std::string_view ProblemKindName(CardProblemKind kind);

struct CardProblem {
  CardProblemKind kind = CardProblemKind::kFieldCount;
  int line = 0;            // the record it names, from 1; 0 for the whole file
  int other_line = 0;      // the record whose reading ran over it, or the first giving of its race
                           // and post; 0 for none
  int records = 0;         // kSecondCard: the other card's records, from `line` on
  std::vector<int> races;  // the races it touches, as read
  std::string post, program, name;  // of the horse it names, as read; empty for none
  std::string message;              // what it says, without the file and the line
};

// The problems of the card `file`, in line order. Fields are named as read, blanks around them
// dropped, control bytes shown as '?'. A file with no record of 1435 fields whose race number and
// post are numbers is not a card: it fails (platform::Failure::Kind::kNotACard, naming `file`:
// "empty file: no DRF record", or "not a DRF file: no record of 1435 fields with a race number and
// a post").
platform::Result<std::vector<CardProblem>> FindCardProblems(
    std::string_view file, const std::vector<VendorRecord>& records, const ScanOfRecords& scan);

// "FILE line N: MESSAGE", or "FILE: MESSAGE" for the whole file.
std::string ProblemLine(std::string_view file, const CardProblem& problem);

// At most this many problem lines in a program's messages, then "FILE: N more problems".
constexpr size_t kMostProblemLines = 10;
std::vector<std::string> ProblemLines(std::string_view file,
                                      const std::vector<CardProblem>& problems);

}  // namespace readcdf

#endif  // READCDF_CARD_PROBLEMS_H_
