// The damage of a card's DRF file, named (see card_problems.h).
#include "readcdf/card_problems.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <tuple>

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

// A line with no field in it: nothing, or a carriage return alone, before its line feed.
bool IsEmptyLine(const VendorRecord& record) {
  return record.field_count == 1 && record.end - record.start <= 1 && record.track.empty();
}

bool HasRaceAndPost(const VendorRecord& record) {
  return Number(record.race_number).has_value() && Number(record.post).has_value();
}

// At most this many bytes of empty lines before a record are read as part of its first field.
constexpr uint64_t kEmptyLinesReadThrough = 8;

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
// lost. `reader`: the record whose horse's steps ran over it, when it was passed over.
std::optional<CardProblem> ReadingProblem(const VendorRecord& record, RecordReading reading,
                                          const VendorRecord* reader) {
  const bool counted_right = record.field_count == drf::kFieldCount;
  if (reading == RecordReading::kPassedOver) {
    if (IsEmptyLine(record)) return std::nullopt;  // it held no horse
    CardProblem problem = ProblemOf(CardProblemKind::kLostHorse, record);
    problem.message = HorseOf(record) + " lost: ";
    if (reader != nullptr) {
      problem.other_line = reader->line;
      problem.message +=
          "the reading of line " + std::to_string(reader->line) + " ran over its record";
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
using CardKey = std::pair<std::string, std::string>;
CardKey CardOf(const VendorRecord& record) { return {Shown(record.track), Shown(record.date)}; }
std::string CardText(const CardKey& card) { return card.first + " " + card.second; }

// The runs of records of another card than `card`: each named at its first record.
void SecondCards(const std::vector<VendorRecord>& records, size_t last, const CardKey& card,
                 std::vector<CardProblem>& problems) {
  std::optional<CardKey> other;
  CardProblem* run = nullptr;
  std::set<int> races;
  auto end_run = [&] {
    if (run == nullptr) return;
    run->races.assign(races.begin(), races.end());
    run->message = "another card starts here: " + std::to_string(run->records) +
                   (run->records == 1 ? " record of " : " records of ") + CardText(*other) +
                   ", not " + CardText(card);
    run = nullptr;
    races.clear();
  };
  for (size_t r = 0; r < last; ++r) {
    const VendorRecord& record = records[r];
    if (!HasRaceAndPost(record)) continue;
    const CardKey key = CardOf(record);
    if (key == card) {
      end_run();
      continue;
    }
    if (run == nullptr || key != *other) {
      end_run();
      other = key;
      CardProblem problem;
      problem.kind = CardProblemKind::kSecondCard;
      problem.line = record.line;
      problems.push_back(std::move(problem));
      run = &problems.back();
    }
    ++run->records;
    races.insert(*Number(record.race_number));
  }
  end_run();
}

}  // namespace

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
  std::vector<CardProblem> problems;
  auto card = std::find_if(records.begin(), records.end(), [](const VendorRecord& record) {
    return record.field_count == drf::kFieldCount && HasRaceAndPost(record);
  });
  if (card == records.end()) {
    return platform::Failure::NotACard(
        std::string(file), records.empty() ? "empty file: no DRF record"
                                           : "not a DRF file: no record of " +
                                                 std::to_string(drf::kFieldCount) +
                                                 " fields with a race number and a post");
  }

  // Empty lines at the end of the file hold no horse and cost none.
  size_t last = records.size();
  while (last > 0 && IsEmptyLine(records[last - 1])) --last;

  const VendorRecord* reader = nullptr;  // the last record a horse began at
  std::map<std::tuple<CardKey, int, int>, const VendorRecord*> first_giving;
  for (size_t r = 0; r < last; ++r) {
    const VendorRecord& record = records[r];
    const RecordReading reading =
        r < scan.reading.size() ? scan.reading[r] : RecordReading::kPassedOver;
    if (reading != RecordReading::kPassedOver) reader = &record;
    if (auto problem = ReadingProblem(record, reading, reader == &record ? nullptr : reader)) {
      problems.push_back(std::move(*problem));
    }
    if (reading != RecordReading::kRead || IsEmptyLine(record)) continue;
    if (auto problem = RaceNumberProblem(record)) problems.push_back(std::move(*problem));
    if (!HasRaceAndPost(record)) continue;
    auto [first, is_first] = first_giving.try_emplace(
        {CardOf(record), *Number(record.race_number), *Number(record.post)}, &record);
    if (is_first) continue;
    CardProblem problem = ProblemOf(CardProblemKind::kRepeatedHorse, record);
    const VendorRecord& before = *first->second;
    problem.other_line = before.line;
    const std::string name = Shown(record.name), before_name = Shown(before.name);
    problem.message = "race " + Shown(record.race_number) + " post " + Shown(record.post) +
                      " given twice: " + (name.empty() ? "no name" : name) + ", program " +
                      OrNone(Shown(record.program)) + ", and at line " +
                      std::to_string(before.line) + " " +
                      (before_name.empty() ? "no name" : before_name) + ", program " +
                      OrNone(Shown(before.program));
    problems.push_back(std::move(problem));
  }
  SecondCards(records, last, CardOf(*card), problems);
  std::stable_sort(problems.begin(), problems.end(),
                   [](const CardProblem& a, const CardProblem& b) { return a.line < b.line; });
  return problems;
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
  }
  return "";
}

std::string ProblemLine(std::string_view file, const CardProblem& problem) {
  std::string line(file);
  if (problem.line > 0) line += " line " + std::to_string(problem.line);
  return line + ": " + problem.message;
}

std::vector<std::string> ProblemLines(std::string_view file,
                                      const std::vector<CardProblem>& problems) {
  std::vector<std::string> lines;
  for (const CardProblem& problem : problems) {
    if (lines.size() == kMostProblemLines) {
      lines.push_back(std::string(file) + ": " +
                      std::to_string(problems.size() - kMostProblemLines) + " more problems");
      break;
    }
    lines.push_back(ProblemLine(file, problem));
  }
  return lines;
}

}  // namespace readcdf
