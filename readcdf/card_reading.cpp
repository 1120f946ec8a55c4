// A card's DRF file read as it comes (see card_reading.h).
#include "readcdf/card_reading.h"

#include <algorithm>
#include <utility>

#include "readcdf/card_format.h"

namespace readcdf {

ScanMatcher::ScanMatcher(int npp, ScanListener& listener)
    : block_(static_cast<size_t>(HorseBlockLength(LayoutNpp(npp)))), listener_(listener) {}

void ScanMatcher::Record(VendorRecord&& record) {
  EndOfStopRecord(record);
  last_record_start_ = record.start;
  queue_.push_back(std::move(record));
  ResolveStops();
  Pump();
}

void ScanMatcher::EndOfStopRecord(const VendorRecord& record) {
  for (PendingStop& stop : stops_) {
    if (!stop.end && record.start <= stop.at - 1 && stop.at - 1 <= record.end) {
      stop.end = record.end;
    }
  }
}

void ScanMatcher::Start(uint64_t file_position, size_t stream_size) {
  AddStart(file_position, stream_size);
}

void ScanMatcher::Stop(uint64_t file_position, size_t stream_size) {
  if (no_more_stops_) return;
  const bool first = !any_stop_;
  any_stop_ = true;
  if ((first || file_position == 0) && stops_.empty()) {
    AddStart(0, stream_size);
    return;
  }
  // The horse before ended its steps with a comma: the byte before where the scan stands. Its
  // record is the horse's own, one given and not yet handed on, or one still to come.
  stops_.push_back({file_position, stream_size, std::nullopt});
  if (horse_ && horse_->record) EndOfStopRecord(*horse_->record);
  for (const VendorRecord& record : queue_) EndOfStopRecord(record);
  ResolveStops();
}

// A stop's horse begins after the line feed ending its record: known once a record after it is
// given, or at the end of the file.
void ScanMatcher::ResolveStops() {
  while (!stops_.empty()) {
    const PendingStop stop = stops_.front();
    if (stop.at == 0) {
      stops_.pop_front();
      AddStart(0, stop.stream_size);
      continue;
    }
    if (!stop.end) {
      if (!finished_) return;
      stops_.clear();  // no record holds it
      no_more_stops_ = true;
      return;
    }
    const bool followed = last_record_start_ && *last_record_start_ > *stop.end;
    if (!followed && !finished_) return;
    if (!followed && *stop.end >= file_size_) {  // no line feed follows
      stops_.clear();
      no_more_stops_ = true;
      return;
    }
    stops_.pop_front();
    AddStart(*stop.end + 1, stop.stream_size);
  }
}

void ScanMatcher::NoHorseBefore(uint64_t file_position) {
  bound_ = std::max(bound_, file_position);
  Pump();
}

void ScanMatcher::AddStart(uint64_t at, size_t stream_size) {
  if (no_more_starts_) return;
  if (any_start_) {
    // The horse before is whole when its bytes make a block.
    const bool whole = stream_size - last_start_size_ == block_;
    if (!starts_.empty()) {
      starts_.back().whole = whole;
    } else {
      EndHorse(whole);
    }
    if (!whole) {
      no_more_starts_ = true;
      Pump();
      return;
    }
  }
  any_start_ = true;
  last_start_size_ = stream_size;
  starts_.push_back({at, stream_size, std::nullopt});
  Pump();
}

void ScanMatcher::EndHorse(bool whole) {
  if (!horse_) return;
  if (horse_->record) {
    listener_.Read(std::move(*horse_->record), whole);
  } else if (whole) {
    listener_.ReadWithoutRecord();
  }
  horse_.reset();
  if (!whole) {
    no_more_starts_ = true;
    starts_.clear();
  }
}

void ScanMatcher::Pass() {
  listener_.Passed(queue_.front(), reader_line_);
  queue_.pop_front();
}

void ScanMatcher::Pump() {
  while (!starts_.empty()) {
    const uint64_t at = starts_.front().at;
    while (!queue_.empty() && queue_.front().start < at) Pass();
    // A horse that begins at a few empty lines reads the record after them.
    size_t through = 0;
    const bool at_record = !queue_.empty() && queue_.front().start == at;
    if (at_record) {
      while (IsEmptyLine(queue_[through])) {
        if (through + 1 == queue_.size()) {
          if (!finished_) return;  // the record after is not given yet
          break;
        }
        if (queue_[through + 1].start - at > kEmptyLinesReadThrough) break;
        ++through;
      }
    } else if (queue_.empty() && !finished_) {
      return;  // the record at the start is not given yet
    }
    for (size_t k = 0; k < through; ++k) Pass();
    const std::optional<bool> whole = starts_.front().whole;
    starts_.pop_front();
    horse_ = Horse{};
    if (at_record) {
      horse_->record = std::move(queue_.front());
      queue_.pop_front();
      reader_line_ = horse_->record->line;
      listener_.Began(*horse_->record);
    }
    if (whole) EndHorse(*whole);
  }
  // No horse to match: the records no later horse can begin at are passed over.
  uint64_t bound = finished_ ? std::numeric_limits<uint64_t>::max() : bound_;
  if (!stops_.empty()) bound = std::min(bound, stops_.front().at);
  while (!queue_.empty() && queue_.front().start < bound) Pass();
}

void ScanMatcher::Finish(uint64_t file_size, size_t stream_size) {
  finished_ = true;
  file_size_ = file_size;
  ResolveStops();
  if (any_start_ && !no_more_starts_) {
    const bool whole = stream_size - last_start_size_ == block_;
    if (!starts_.empty()) {
      starts_.back().whole = whole;
    } else {
      EndHorse(whole);
    }
  }
  Pump();
  while (!queue_.empty()) Pass();
}

void CardReading::KeepFirst(const VendorRecord& record) {
  if (record.line == 1) records_.push_back(record);
}

void CardReading::Passed(const VendorRecord& record, int reader_line) {
  KeepFirst(record);
  finder_.Record(record);
  finder_.Reading(record, RecordReading::kPassedOver, reader_line);
}

void CardReading::Began(const VendorRecord& record) {
  KeepFirst(record);
  finder_.Record(record);
}

void CardReading::Read(VendorRecord&& record, bool whole) {
  finder_.Reading(record, whole ? RecordReading::kRead : RecordReading::kCutOff, 0);
  if (!whole) return;
  if (records_.empty() || records_.back().line != record.line) {
    records_.push_back(std::move(record));
  }
  record_of_horse_.push_back(static_cast<int>(records_.size()) - 1);
}

void CardReading::ReadWithoutRecord() { record_of_horse_.push_back(-1); }

platform::Result<CardReading::Outcome> CardReading::Finish(std::string_view file,
                                                           std::string_view heads) {
  const size_t head = HorseHeadLength();
  Outcome outcome;
  for (size_t horse = 0; horse < record_of_horse_.size(); ++horse) {
    const int r = record_of_horse_[horse];
    if (r < 0 || (horse + 1) * head > heads.size()) continue;
    const VendorRecord& record = records_[static_cast<size_t>(r)];
    const std::string_view scanned = heads.substr(horse * head, head);
    if (!finder_.Scanned(record, scanned)) continue;
    if (std::optional<std::string> taken = HeadOfRecord(record, scanned)) {
      outcome.record_heads.push_back({horse, std::move(*taken)});
    }
  }
  platform::Result<std::vector<CardProblem>> problems = finder_.Finish(file);
  if (!problems.ok()) return std::move(problems).failure();
  outcome.records = std::move(records_);
  outcome.record_of_horse = std::move(record_of_horse_);
  outcome.problems = std::move(*problems);
  outcome.problems_not_kept = finder_.not_kept();
  return outcome;
}

}  // namespace readcdf
