// The damage of a card's DRF file, named (see card_problems.h).
#include "readcdf/card_problems.h"

#include <algorithm>

#include "readcdf/card_format.h"
#include "readcdf/drf_format.h"

namespace readcdf {
namespace {

// The record holding byte `offset` of the file, among records that cover the file end to end.
std::vector<VendorRecord>::const_iterator RecordAt(const std::vector<VendorRecord>& records,
                                                   uint64_t offset) {
  auto after =
      std::upper_bound(records.begin(), records.end(), offset,
                       [](uint64_t at, const VendorRecord& record) { return at < record.start; });
  return after == records.begin() ? records.end() : after - 1;
}

std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return "";
  const size_t last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

// As a message shows it: blanks around dropped, control bytes as '?'.
std::string Shown(std::string_view text) {
  std::string shown = Trimmed(text);
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return shown;
}

// A whole number, as a field holds it (blanks around allowed, a minus sign before).
std::optional<int> Number(std::string_view field) {
  const std::string text = Trimmed(field);
  const size_t digits_from = !text.empty() && text[0] == '-' ? 1 : 0;
  if (text.size() == digits_from || text.size() - digits_from > 9) return std::nullopt;
  int value = 0;
  for (size_t i = digits_from; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return digits_from == 1 ? -value : value;
}

bool HasRaceAndPost(const VendorRecord& record) {
  return Number(record.race_number).has_value() && Number(record.post).has_value();
}

std::string OrNone(const std::string& text) { return text.empty() ? "none" : text; }

// The horse of a record as a message names it: "NAME, race R, program P".
std::string HorseOf(const VendorRecord& record) {
  if (IsEmptyLine(record)) return "an empty line";
  const std::string name = Shown(record.name);
  return (name.empty() ? "no name" : name) + ", race " + OrNone(Shown(record.race_number)) +
         ", program " + OrNone(Shown(record.program));
}

std::string FieldCountText(int count) {
  return std::to_string(count) + (count == 1 ? " field, not " : " fields, not ") +
         std::to_string(drf::kFieldCount);
}

CardProblem ProblemOf(CardProblemKind kind, const VendorRecord& record) {
  CardProblem problem;
  problem.kind = kind;
  problem.line = record.line;
  if (std::optional<int> race = Number(record.race_number)) problem.races.push_back(*race);
  problem.post = Shown(record.post);
  problem.program = Shown(record.program);
  problem.name = Shown(record.name);
  return problem;
}

constexpr char kCutOffText[] = "lost: the file ends before the horse is read whole";

// A record's form and what the reading made of it: a field count that is not 1435, a horse
// lost. `reader_line`: the line of the record whose horse's steps ran over it, when it was passed
// over (0: none).
std::optional<CardProblem> ReadingProblem(const VendorRecord& record, RecordReading reading,
                                          int reader_line) {
  const bool counted_right = record.field_count == drf::kFieldCount;
  if (reading == RecordReading::kPassedOver) {
    if (IsEmptyLine(record)) return std::nullopt;  // it held no horse
    CardProblem problem = ProblemOf(CardProblemKind::kLostHorse, record);
    problem.message = HorseOf(record) + " lost: ";
    if (reader_line > 0) {
      problem.other_line = reader_line;
      problem.message +=
          "the reading of line " + std::to_string(reader_line) + " ran over its record";
    } else {
      problem.message += "no horse was read from its record";
    }
    if (!counted_right) problem.message += "; " + FieldCountText(record.field_count);
    return problem;
  }
  if (counted_right && reading == RecordReading::kRead) return std::nullopt;
  if (counted_right) {
    CardProblem problem = ProblemOf(CardProblemKind::kLostHorse, record);
    problem.message = HorseOf(record) + " " + kCutOffText;
    return problem;
  }
  CardProblem problem = ProblemOf(CardProblemKind::kFieldCount, record);
  problem.message = FieldCountText(record.field_count) + ": " + HorseOf(record) + "; " +
                    (reading == RecordReading::kRead ? "read by field positions" : kCutOffText);
  return problem;
}

std::optional<CardProblem> RaceNumberProblem(const VendorRecord& record) {
  const std::optional<int> race = Number(record.race_number);
  if (race && *race >= 1 && *race <= 99) return std::nullopt;
  CardProblem problem = ProblemOf(CardProblemKind::kRaceOutOfRange, record);
  const std::string as_read = Shown(record.race_number);
  const std::string name = Shown(record.name);
  problem.message = (as_read.empty() ? "no race number" : "race number " + as_read) +
                    ", not from 1 to 99: " + (name.empty() ? "no name" : name) + ", post " +
                    OrNone(Shown(record.post)) + ", program " + OrNone(Shown(record.program));
  return problem;
}

// A card is its track and date.
std::pair<std::string, std::string> CardOf(const VendorRecord& record) {
  return {Shown(record.track), Shown(record.date)};
}
std::string CardText(const std::pair<std::string, std::string>& card) {
  return card.first + " " + card.second;
}

// Problems of one line stand in this order: its reading, the scan's reading of its horse, its
// race number, its race and post given
// again, another card starting at it.
int OrderInLine(CardProblemKind kind) {
  switch (kind) {
    case CardProblemKind::kFieldCount:
    case CardProblemKind::kLostHorse:
      return 0;
    case CardProblemKind::kReadOtherwise:
      return 1;
    case CardProblemKind::kRaceOutOfRange:
      return 2;
    case CardProblemKind::kRepeatedHorse:
      return 3;
    case CardProblemKind::kSecondCard:
      return 4;
  }
  return 0;
}

}  // namespace

bool IsEmptyLine(const VendorRecord& record) {
  return record.field_count == 1 && record.end - record.start <= 1 && record.track.empty();
}

std::vector<HorseStart> StartsFromStops(const std::vector<HorseStart>& stops, uint64_t file_size,
                                        const std::vector<VendorRecord>& records) {
  std::vector<HorseStart> starts;
  starts.reserve(stops.size());
  for (size_t k = 0; k < stops.size(); ++k) {
    if (k == 0 || stops[k].file_position == 0) {
      starts.push_back({0, stops[k].stream_size});
      continue;
    }
    // The horse before ended its steps with a comma: the byte before where the scan stood.
    auto record = RecordAt(records, stops[k].file_position - 1);
    if (record == records.end() || record->end >= file_size) break;  // no line feed follows
    starts.push_back({record->end + 1, stops[k].stream_size});
  }
  return starts;
}

ScanOfRecords MatchScanToRecords(const std::vector<HorseStart>& starts, size_t stream_size, int npp,
                                 const std::vector<VendorRecord>& records) {
  ScanOfRecords scan;
  scan.reading.assign(records.size(), RecordReading::kPassedOver);
  const size_t block = static_cast<size_t>(HorseBlockLength(LayoutNpp(npp)));
  for (size_t k = 0; k < starts.size(); ++k) {
    const size_t end = k + 1 < starts.size() ? starts[k + 1].stream_size : stream_size;
    const bool whole = end - starts[k].stream_size == block;
    // A horse starts at the first byte of a record: the file's first, or one after a line feed.
    auto record = RecordAt(records, starts[k].file_position);
    const bool at_start = record != records.end() && record->start == starts[k].file_position;
    int r = at_start ? static_cast<int>(record - records.begin()) : -1;
    // A horse that begins at a few empty lines reads the record after them: the bytes of the
    // empty lines fall into its first field, which no step keeps.
    while (r >= 0 && static_cast<size_t>(r) + 1 < records.size() && IsEmptyLine(records[r]) &&
           records[r + 1].start - starts[k].file_position <= kEmptyLinesReadThrough) {
      ++r;
    }
    if (r >= 0) scan.reading[r] = whole ? RecordReading::kRead : RecordReading::kCutOff;
    if (!whole) break;  // cut off by the end of the file
    scan.record_of_horse.push_back(r);
  }
  return scan;
}

platform::Result<std::vector<CardProblem>> FindCardProblems(
    std::string_view file, const std::vector<VendorRecord>& records, const ScanOfRecords& scan) {
  CardProblemFinder finder;
  int reader_line = 0;  // of the last record a horse began at
  for (size_t r = 0; r < records.size(); ++r) {
    const RecordReading reading =
        r < scan.reading.size() ? scan.reading[r] : RecordReading::kPassedOver;
    finder.Record(records[r]);
    if (reading != RecordReading::kPassedOver) reader_line = records[r].line;
    finder.Reading(records[r], reading, reading == RecordReading::kPassedOver ? reader_line : 0);
  }
  return finder.Finish(file);
}

namespace {

// A problem stands before another by its line, then by its place in the line: no two problems
// of a card stand at the same place.
bool Before(const CardProblem& a, const CardProblem& b) {
  return std::pair(a.line, OrderInLine(a.kind)) < std::pair(b.line, OrderInLine(b.kind));
}

}  // namespace

// Once as many problems as are kept are found, they are a heap with the last of them on top: a
// problem found later that stands before it takes its place (the problem of a record a horse
// began at may be found after those of records after it).
void CardProblemFinder::Add(CardProblem problem) {
  if (most_kept_ == 0) {
    ++not_kept_;
    return;
  }
  if (problems_.size() < most_kept_) {
    problems_.push_back(std::move(problem));
    if (problems_.size() == most_kept_) std::make_heap(problems_.begin(), problems_.end(), Before);
    return;
  }
  ++not_kept_;
  if (!Before(problem, problems_.front())) return;
  std::pop_heap(problems_.begin(), problems_.end(), Before);
  problems_.back() = std::move(problem);
  std::push_heap(problems_.begin(), problems_.end(), Before);
}

void CardProblemFinder::EndRun() {
  if (!run_) return;
  CardProblem problem;
  problem.kind = CardProblemKind::kSecondCard;
  problem.line = run_->line;
  problem.records = run_->records;
  problem.races.assign(run_->races.begin(), run_->races.end());
  problem.message = "another card starts here: " + std::to_string(run_->records) +
                    (run_->records == 1 ? " record of " : " records of ") + CardText(run_->card) +
                    ", not " + CardText(*card_);
  run_.reset();
  Add(std::move(problem));
}

// A record of card `key` with a race and a post: a run of records of another card goes on, ends
// or begins. Before the card is known, the runs are kept as they come; records of one card one
// after the other are one run, whichever card that proves to be.
void CardProblemFinder::SecondCard(const CardKey& key, int line, int race) {
  if (!card_) {
    if (before_card_.empty() || before_card_.back().card != key) {
      if (before_card_.size() == most_kept_) {
        ++not_kept_;
        return;
      }
      before_card_.push_back({key, line, 0, {}});
    }
    ++before_card_.back().records;
    before_card_.back().races.insert(race);
    return;
  }
  if (key == *card_) {
    EndRun();
    return;
  }
  if (run_ && run_->card != key) EndRun();
  if (!run_) run_ = Run{key, line, 0, {}};
  ++run_->records;
  run_->races.insert(race);
}

void CardProblemFinder::Record(const VendorRecord& record) {
  ++records_;
  if (!IsEmptyLine(record)) last_with_field_ = record.line;
  if (!HasRaceAndPost(record)) return;
  const CardKey key = CardOf(record);
  if (!card_ && record.field_count == drf::kFieldCount) {
    card_ = key;
    for (Run& run : before_card_) {
      if (run.card == *card_) continue;
      run_ = std::move(run);
      EndRun();
    }
    before_card_.clear();
  }
  SecondCard(key, record.line, *Number(record.race_number));
}

void CardProblemFinder::Reading(const VendorRecord& record, RecordReading reading,
                                int reader_line) {
  const bool empty = IsEmptyLine(record);
  if (auto problem = ReadingProblem(record, reading, reader_line)) {
    // An empty line at the end of the file holds no horse and costs none.
    if (empty) {
      if (of_empty_lines_.size() < most_kept_) of_empty_lines_.push_back(std::move(*problem));
    } else {
      Add(std::move(*problem));
    }
  }
  if (reading != RecordReading::kRead || empty) return;
  if (auto problem = RaceNumberProblem(record)) Add(std::move(*problem));
  if (!HasRaceAndPost(record)) return;
  auto [first, is_first] =
      first_giving_.try_emplace({CardOf(record), *Number(record.race_number), *Number(record.post)},
                                Giving{record.line, Shown(record.name), Shown(record.program)});
  if (is_first) return;
  CardProblem problem = ProblemOf(CardProblemKind::kRepeatedHorse, record);
  const Giving& before = first->second;
  problem.other_line = before.line;
  const std::string name = Shown(record.name);
  problem.message = "race " + Shown(record.race_number) + " post " + Shown(record.post) +
                    " given twice: " + (name.empty() ? "no name" : name) + ", program " +
                    OrNone(Shown(record.program)) + ", and at line " + std::to_string(before.line) +
                    " " + (before.name.empty() ? "no name" : before.name) + ", program " +
                    OrNone(before.program);
  Add(std::move(problem));
}

namespace {

// Where a race item stands in a horse's block: the race items come first, in item order.
size_t HeadOffset(CardItem item) {
  size_t offset = 0;
  for (int i = 0; i < static_cast<int>(item); ++i) {
    offset += static_cast<size_t>(ItemWidth(static_cast<CardItem>(i), 1));
  }
  return offset;
}

std::string_view HeadItem(std::string_view head, CardItem item) {
  return head.substr(HeadOffset(item), static_cast<size_t>(ItemWidth(item, 1)));
}

// The same race or post: the same number, or, where either is no number, the same text.
bool SameNumber(std::string_view scanned, std::string_view own) {
  const std::optional<int> a = Number(scanned), b = Number(own);
  if (a && b) return *a == *b;
  return Shown(scanned) == Shown(own);
}

}  // namespace

size_t HorseHeadLength() {
  return HeadOffset(CardItem::kHorseName) + static_cast<size_t>(ItemWidth(CardItem::kHorseName, 1));
}

std::string HorseHeads(std::string_view stream, int npp) {
  const size_t block = static_cast<size_t>(HorseBlockLength(LayoutNpp(npp)));
  const size_t head = HorseHeadLength();
  std::string heads;
  for (size_t at = 0; at + block <= stream.size(); at += block) heads += stream.substr(at, head);
  return heads;
}

bool CardProblemFinder::Scanned(const VendorRecord& record, std::string_view head) {
  if (head.size() < HorseHeadLength() || IsEmptyLine(record)) return false;
  const std::string_view race = HeadItem(head, CardItem::kRaceNumber);
  const std::string_view post = HeadItem(head, CardItem::kPostPosition);
  const std::string_view name = HeadItem(head, CardItem::kHorseName);
  // The stream holds as much of the name as its item's width: that much of the record's counts.
  const std::string_view own_name = std::string_view(record.name).substr(0, name.size());
  if (SameNumber(race, record.race_number) && SameNumber(post, record.post) &&
      Shown(name) == Shown(own_name)) {
    return false;
  }
  CardProblem problem = ProblemOf(CardProblemKind::kReadOtherwise, record);
  const std::string own = Shown(record.name), scanned = Shown(name);
  problem.message = "race " + OrNone(Shown(record.race_number)) + ", post " +
                    OrNone(Shown(record.post)) + ", " + (own.empty() ? "no name" : own) +
                    " read as race " + OrNone(Shown(race)) + ", post " + OrNone(Shown(post)) +
                    ", " + (scanned.empty() ? "no name" : scanned) + " by field positions";
  Add(std::move(problem));
  return true;
}

namespace {

// A race or post the items' two bytes hold, as the vendor writes it: right-justified, blanks
// before.
std::optional<std::string> TwoBytes(std::string_view field) {
  const std::optional<int> number = Number(field);
  if (!number || *number < 1 || *number > 99) return std::nullopt;
  std::string bytes = std::to_string(*number);
  return std::string(2 - bytes.size(), ' ') + bytes;
}

}  // namespace

std::optional<std::string> HeadOfRecord(const VendorRecord& record, std::string_view head) {
  if (head.size() < HorseHeadLength()) return std::nullopt;
  const std::optional<std::string> race = TwoBytes(record.race_number);
  const std::optional<std::string> post = TwoBytes(record.post);
  if (!race || !post) return std::nullopt;
  std::string taken(head.substr(0, HorseHeadLength()));
  const auto write = [&taken](CardItem item, std::string_view bytes) {
    const size_t width = static_cast<size_t>(ItemWidth(item, 1));
    std::string item_bytes(bytes.substr(0, width));
    item_bytes.resize(width, ' ');
    taken.replace(HeadOffset(item), width, item_bytes);
  };
  if (!SameNumber(HeadItem(head, CardItem::kRaceNumber), record.race_number)) {
    write(CardItem::kRaceNumber, *race);
  }
  if (!SameNumber(HeadItem(head, CardItem::kPostPosition), record.post)) {
    write(CardItem::kPostPosition, *post);
  }
  const std::string_view name = HeadItem(head, CardItem::kHorseName);
  if (Shown(name) != Shown(std::string_view(record.name).substr(0, name.size()))) {
    write(CardItem::kHorseName, record.name);
  }
  return taken;
}

void TakeRecordHeads(char* bytes, size_t size, uint64_t offset, int npp,
                     const std::vector<RecordHead>& heads) {
  const uint64_t block = static_cast<uint64_t>(HorseBlockLength(LayoutNpp(npp)));
  const uint64_t end = offset + size;
  // The first head that may reach into the bytes: that of the horse whose block holds `offset`.
  auto first =
      std::lower_bound(heads.begin(), heads.end(), offset / block,
                       [](const RecordHead& head, uint64_t horse) { return head.horse < horse; });
  for (auto it = first; it != heads.end(); ++it) {
    const uint64_t from = it->horse * block;
    if (from >= end) break;
    for (size_t i = 0; i < it->head.size(); ++i) {
      if (from + i >= offset && from + i < end) bytes[from + i - offset] = it->head[i];
    }
  }
}

platform::Result<std::vector<CardProblem>> CardProblemFinder::Finish(std::string_view file) {
  if (!card_) {
    return platform::Failure::NotACard(std::string(file),
                                       records_ == 0 ? "empty file: no DRF record"
                                                     : "not a DRF file: no record of " +
                                                           std::to_string(drf::kFieldCount) +
                                                           " fields with a race number and a post");
  }
  EndRun();
  for (CardProblem& problem : of_empty_lines_) {
    if (problem.line < last_with_field_) Add(std::move(problem));
  }
  of_empty_lines_.clear();
  std::sort(problems_.begin(), problems_.end(), Before);
  return std::move(problems_);
}

std::string_view ProblemKindName(CardProblemKind kind) {
  switch (kind) {
    case CardProblemKind::kFieldCount:
      return "field_count";
    case CardProblemKind::kLostHorse:
      return "lost_horse";
    case CardProblemKind::kSecondCard:
      return "second_card";
    case CardProblemKind::kRepeatedHorse:
      return "repeated_horse";
    case CardProblemKind::kRaceOutOfRange:
      return "race_out_of_range";
    case CardProblemKind::kReadOtherwise:
      return "read_otherwise";
  }
  return "";
}

std::string ProblemLine(std::string_view file, const CardProblem& problem) {
  std::string line(file);
  if (problem.line > 0) line += " line " + std::to_string(problem.line);
  return line + ": " + problem.message;
}

std::vector<std::string> ProblemLines(std::string_view file,
                                      const std::vector<CardProblem>& problems, size_t not_kept) {
  std::vector<std::string> lines;
  const size_t shown = std::min(problems.size(), kMostProblemLines);
  for (size_t k = 0; k < shown; ++k) lines.push_back(ProblemLine(file, problems[k]));
  const size_t more = problems.size() + not_kept - shown;
  if (more > 0) lines.push_back(std::string(file) + ": " + std::to_string(more) + " more problems");
  return lines;
}

}  // namespace readcdf
