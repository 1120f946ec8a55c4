// The damage of a card's DRF file, named: what its records, as the vendor-field reader reads them
// (drf_fields.h), and READCDF's scan of them say of the card. The scan begins every horse at the
// first byte of a record and reads it by field positions; a record it begins no horse at is passed
// over by the steps of the horse before (a record one field short takes the first field of the
// next record, and the horse after starts after that record's line end, so the next horse is
// lost). A horse whose race, post or name the scan read otherwise than its record's own fields is
// named under the record's, and takes the record's in the card stream where its items can hold
// them (HeadOfRecord, TakeRecordHeads). Both programs report these problems: `handicap` on standard
// error, pacecard in its messages and pages. Each problem has one message text, made here; so has a
// file that is not a card at all, which fails.
#ifndef READCDF_CARD_PROBLEMS_H_
#define READCDF_CARD_PROBLEMS_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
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

// A line with no field in it: nothing, or a carriage return alone, before its line feed.
bool IsEmptyLine(const VendorRecord& record);
// At most this many bytes of empty lines before a record are read as part of its first field.
constexpr uint64_t kEmptyLinesReadThrough = 8;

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
  kReadOtherwise,   // a horse whose race, post or name the scan read otherwise than its record
};

// The kind's name where a file names it: "field_count", "lost_horse",
// "second_card", "repeated_horse", "race_out_of_range", "read_otherwise".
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

// The first bytes of a horse's block in the card stream: its race items, through its name.
size_t HorseHeadLength();
// The heads of the whole horses of a card stream for `npp`, one after the other.
std::string HorseHeads(std::string_view stream, int npp);

// The head of a whole horse's block that its record's own fields decide.
struct RecordHead {
  size_t horse = 0;  // the horse's place among the card stream's whole horses, from 0
  std::string head;  // HorseHeadLength bytes
};

// `head` (HorseHeadLength bytes of the card stream) with the race, post and name that the scan
// read otherwise than `record`'s own fields written as the scan writes a vendor's record: race and
// post right-justified in their two bytes, blanks before; the name's first bytes, as many as its
// item holds, blanks after. An item the scan read as the record holds it keeps the scan's bytes.
// std::nullopt where the record's race or post is no number from 1 to 99, which the items cannot
// hold: the head stays the scan's.
std::optional<std::string> HeadOfRecord(const VendorRecord& record, std::string_view head);

// Writes the heads (in horse order) over the card stream for `npp`: `bytes` holds `size` bytes of
// it from byte `offset` on (a block of it, or all), and only the heads' bytes within them change.
void TakeRecordHeads(char* bytes, size_t size, uint64_t offset, int npp,
                     const std::vector<RecordHead>& heads);
inline void TakeRecordHeads(std::string& stream, int npp, const std::vector<RecordHead>& heads) {
  TakeRecordHeads(stream.data(), stream.size(), 0, npp, heads);
}

// At most this many problems of a card are kept; those after are only counted.
constexpr size_t kMostProblemsKept = 10000;

// The same problems found one record at a time, so that no record need be held: each record is
// given once in file order (Record), and what the scan made of it (Reading) as soon as that is
// known, which for a record a horse began at may be after later records were given.
class CardProblemFinder {
 public:
  explicit CardProblemFinder(size_t most_kept = kMostProblemsKept) : most_kept_(most_kept) {}

  void Record(const VendorRecord& record);
  // `reader_line`: for a record passed over, the line of the record whose horse's steps ran over
  // it; 0 for none.
  void Reading(const VendorRecord& record, RecordReading reading, int reader_line);
  // A whole horse read from `record`, `head` its first bytes in the card stream (HorseHeadLength):
  // where the scan read its race, post or name otherwise than the record's own fields hold them,
  // the difference is named, the problem filed under the record's race and post, and true is
  // returned (the head is then the record's where HeadOfRecord can write it).
  bool Scanned(const VendorRecord& record, std::string_view head);
  // After the last record: the problems kept, in line order, or the failure of a file that is
  // not a card.
  platform::Result<std::vector<CardProblem>> Finish(std::string_view file);
  // The problems found beyond the ones kept.
  size_t not_kept() const { return not_kept_; }

 private:
  using CardKey = std::pair<std::string, std::string>;
  struct Run {  // records of another card, one after the other
    CardKey card;
    int line = 0;
    int records = 0;
    std::set<int> races;
  };
  struct Giving {  // the first giving of a race and post
    int line = 0;
    std::string name, program;
  };
  void Add(CardProblem problem);
  void EndRun();
  void SecondCard(const CardKey& key, int line, int race);

  size_t most_kept_;
  size_t not_kept_ = 0;
  std::vector<CardProblem> problems_;
  std::vector<CardProblem> of_empty_lines_;  // kept only when a record with a field follows
  int records_ = 0;
  int last_with_field_ = 0;  // the last line that is not an empty line
  std::optional<CardKey> card_;
  std::vector<Run> before_card_;  // the runs before the card is known
  std::optional<Run> run_;
  std::map<std::tuple<CardKey, int, int>, Giving> first_giving_;
};

// "FILE line N: MESSAGE", or "FILE: MESSAGE" for the whole file.
std::string ProblemLine(std::string_view file, const CardProblem& problem);

// At most this many problem lines in a program's messages, then "FILE: N more problems".
// `not_kept`: the problems found beyond `problems` (CardProblemFinder::not_kept), counted in the
// last line with those not shown.
constexpr size_t kMostProblemLines = 10;
std::vector<std::string> ProblemLines(std::string_view file,
                                      const std::vector<CardProblem>& problems,
                                      size_t not_kept = 0);

}  // namespace readcdf

#endif  // READCDF_CARD_PROBLEMS_H_
