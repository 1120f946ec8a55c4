// A card's DRF file read as it comes, holding a few records at a time: its records (from the
// vendor-field reader, drf_fields.h) and where the scan began each horse are matched as they
// arrive, by the rule of MatchScanToRecords (card_problems.h), each record is handed on as soon as
// no horse yet to begin can start at it, and only what the card's horses need is kept: the
// record each whole horse was read from, and the file's first record. The card's problems are
// found on the way (CardProblemFinder). Memory grows with the horses read, not with the lines.
#ifndef READCDF_CARD_READING_H_
#define READCDF_CARD_READING_H_

#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "readcdf/card_problems.h"
#include "readcdf/drf_fields.h"

namespace readcdf {

// What the matching makes of the records, in the order it learns it.
class ScanListener {
 public:
  virtual ~ScanListener() = default;
  // Every record, in file order. `reader_line`, for a record passed over: the line of the record
  // whose horse's steps ran over it (0 for none); `began`: a horse began at it.
  virtual void Passed(const VendorRecord& record, int reader_line) = 0;
  virtual void Began(const VendorRecord& record) = 0;
  // The horse begun at `record` is read whole, or was cut off by the end of the file; told
  // once the scan has gone on, maybe after later records were passed.
  virtual void Read(VendorRecord&& record, bool whole) = 0;
  // A whole horse that began at no record's first byte.
  virtual void ReadWithoutRecord() = 0;
};

// Matches records and horse starts, both given in file order and in any interleaving.
class ScanMatcher {
 public:
  // `npp`: as the scan takes it.
  ScanMatcher(int npp, ScanListener& listener);

  // The next record of the file.
  void Record(VendorRecord&& record);
  // A horse begins at `file_position`, a line start; the card stream held `stream_size` bytes
  // before it.
  void Start(uint64_t file_position, size_t stream_size);
  // Where the dialogue's scan stood as it went on to a horse (its progress): the first horse
  // begins at the file's start, each later one after the line feed ending the record it stands
  // in, and none when no line feed follows.
  void Stop(uint64_t file_position, size_t stream_size);
  // No horse will begin before `file_position`.
  void NoHorseBefore(uint64_t file_position);
  // The end of the file, `file_size` bytes: every record given, the card stream `stream_size`
  // bytes in all.
  void Finish(uint64_t file_size, size_t stream_size);

 private:
  struct PendingStart {
    uint64_t at = 0;
    size_t stream_size = 0;
    std::optional<bool> whole;
  };
  struct Horse {  // the horse begun last, not yet known to be whole
    std::optional<VendorRecord> record;
  };
  void AddStart(uint64_t at, size_t stream_size);
  void EndOfStopRecord(const VendorRecord& record);
  void ResolveStops();
  void EndHorse(bool whole);
  void Pass();
  void Pump();

  size_t block_;
  ScanListener& listener_;
  std::deque<VendorRecord> queue_;  // given, not yet handed on
  std::deque<PendingStart> starts_;
  std::optional<Horse> horse_;
  bool any_start_ = false;
  size_t last_start_size_ = 0;
  bool no_more_starts_ = false;  // a horse was cut off, or a stop found no line feed after it
  int reader_line_ = 0;
  uint64_t bound_ = 0;
  bool any_stop_ = false;
  struct PendingStop {  // a stop whose horse's start is not known yet
    uint64_t at = 0;
    size_t stream_size = 0;
    std::optional<uint64_t> end;  // of the record it stands in, once given
  };
  bool no_more_stops_ = false;
  std::deque<PendingStop> stops_;
  std::optional<uint64_t> last_record_start_;  // of the last record given
  uint64_t file_size_ = 0;
  bool finished_ = false;
};

// The reading of a card: the matching, the problems and the records kept.
class CardReading : private ScanListener {
 public:
  explicit CardReading(int npp, size_t most_problems = kMostProblemsKept)
      : finder_(most_problems), matcher_(npp, *this) {}

  ScanMatcher& matcher() { return matcher_; }

  struct Outcome {
    // The file's first record, then each record a whole horse was read from, in file order.
    std::vector<VendorRecord> records;
    // Per whole horse, in card order: its record in `records`, or -1.
    std::vector<int> record_of_horse;
    std::vector<CardProblem> problems;
    size_t problems_not_kept = 0;
    // The horses whose head the scan read otherwise than their record, with the head their
    // record's fields give (HeadOfRecord), in card order: what the card stream takes
    // (TakeRecordHeads) before its horses are read.
    std::vector<RecordHead> record_heads;
  };
  // After the matcher's Finish: what was read, or the failure of a file that is not a card.
  // `heads`: the heads of the card stream's whole horses (HorseHeads), each compared with its
  // record; empty for none.
  platform::Result<Outcome> Finish(std::string_view file, std::string_view heads = {});

 private:
  void Passed(const VendorRecord& record, int reader_line) override;
  void Began(const VendorRecord& record) override;
  void Read(VendorRecord&& record, bool whole) override;
  void ReadWithoutRecord() override;
  void KeepFirst(const VendorRecord& record);

  CardProblemFinder finder_;
  ScanMatcher matcher_;
  std::vector<VendorRecord> records_;
  std::vector<int> record_of_horse_;
};

}  // namespace readcdf

#endif  // READCDF_CARD_READING_H_
