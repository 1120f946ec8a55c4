// The results of the cards' races from their past lines (see results_index.h).
#include "backtest/results_index.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <tuple>

#include "backtest/name_key.h"
#include "platform/files.h"
#include "readcdf/byte_stream.h"
#include "readcdf/drf_fields.h"
#include "readcdf/drf_format.h"
#include "readcdf/vendor_form.h"
#include "writers/text.h"

namespace backtest {
namespace {

namespace drf = readcdf::drf;

// The past lines' fields read, in VendorRecord::more: a run of ten (one per line) of each.
enum PastRun { kDate, kTrack, kRace, kWinner, kSecond, kThird, kRuns };
constexpr int kFirstOfRun[kRuns] = {
    drf::kPastRaceDate,
    drf::kPastTrack,
    drf::kPastRaceNumber,
    drf::kFinisherNames,  // the winner's
    drf::kFinisherNames + drf::kLinesPerRun,
    drf::kFinisherNames + 2 * drf::kLinesPerRun,
};

const std::vector<int>& PastFields() {
  static const std::vector<int> fields = [] {
    std::vector<int> all;
    for (int run : kFirstOfRun) {
      for (int line = 1; line <= drf::kLinesPerRun; ++line) all.push_back(drf::Field(run, line));
    }
    return all;
  }();
  return fields;
}

const std::string& Past(const readcdf::VendorRecord& record, PastRun run, int line) {
  return record.more[static_cast<size_t>(run * drf::kLinesPerRun + line)];
}

template <typename Int>
bool WholeNumber(std::string_view text, Int& value) {
  text = writers::Trimmed(text);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

}  // namespace

int32_t DateNumber(std::string_view text) {
  int32_t date = 0;
  return writers::Trimmed(text).size() == 8 && WholeNumber(text, date) ? date : 0;
}

size_t RaceKeyHash::operator()(const RaceKey& key) const {
  return std::hash<std::string>()(key.track) ^ (std::hash<int32_t>()(key.date) * 31) ^
         (std::hash<int16_t>()(key.race) * 1000003);
}

void ResultsIndex::WantRace(const RaceKey& race) {
  if (races_.emplace(race, votes_.size()).second) votes_.emplace_back();
}

void ResultsIndex::WantHorse(const std::string& key, int32_t date) {
  if (key.empty()) return;
  HorseDays& days = horses_[key];
  auto at = std::lower_bound(days.dates.begin(), days.dates.end(), date);
  if (at != days.dates.end() && *at == date) return;
  days.on_day.insert(days.on_day.begin() + (at - days.dates.begin()), 0);
  days.dates.insert(at, date);
}

uint32_t ResultsIndex::Intern(const std::string& text) {
  auto [at, added] = ids_.emplace(text, static_cast<uint32_t>(texts_.size()));
  if (added) {
    texts_.push_back(text);
    key_of_.push_back(0);
    const std::string key = NameKey(text);
    const uint32_t key_id = key == text ? at->second : Intern(key);
    key_of_[at->second] = key_id;
  }
  return at->second;
}

platform::Status ResultsIndex::ReadCard(size_t card, const std::string& path) {
  platform::Result<std::unique_ptr<platform::RawFileReader>> file =
      platform::RawFileReader::Open(path, platform::CardReadMode());
  if (!file.ok()) return std::move(file).failure();
  readcdf::RawFileSource bytes(**file);
  return ReadFrom(card, bytes, [&file] { return (*file)->status(); });
}

void ResultsIndex::ReadCardBytes(size_t card, std::string_view bytes) {
  readcdf::ViewSource source(bytes);
  (void)ReadFrom(card, source, [] { return platform::Status(); });  // bytes in memory are read
}

platform::Status ResultsIndex::ReadFrom(size_t card, readcdf::ByteSource& bytes,
                                        const std::function<platform::Status()>& status) {
  struct Found {
    size_t race;
    std::string horse;
    std::array<std::string, 3> names;
    uint64_t place;
  };
  std::vector<Found> found;
  std::vector<std::pair<HorseDays*, int32_t>> lines_of_horses;  // a wanted horse's line dates
  const auto take = [&](const std::vector<readcdf::VendorRecord>& records) {
    for (const readcdf::VendorRecord& record : records) {
      if (record.more.size() != PastFields().size()) continue;
      const std::string horse = NameKey(writers::CleanText(record.name));
      auto days = horses_.find(horse);
      const int32_t today = DateNumber(record.date);
      for (int line = 0; line < drf::kLinesPerRun; ++line) {
        const int32_t date = DateNumber(Past(record, kDate, line));
        // A line of the card's own day or later is no past line: neither a vote nor a start.
        if (date == 0 || (today != 0 && date >= today)) continue;
        if (days != horses_.end()) lines_of_horses.emplace_back(&days->second, date);
        RaceKey key{date, writers::CleanText(Past(record, kTrack, line)), 0};
        std::string winner = writers::CleanText(Past(record, kWinner, line));
        if (key.track.empty() || winner.empty() ||
            !WholeNumber(Past(record, kRace, line), key.race)) {
          continue;
        }
        auto race = races_.find(key);
        if (race == races_.end() || horse.empty()) continue;
        found.push_back({race->second,
                         horse,
                         {std::move(winner), writers::CleanText(Past(record, kSecond, line)),
                          writers::CleanText(Past(record, kThird, line))},
                         (static_cast<uint64_t>(card) << 32) | static_cast<uint32_t>(record.line)});
      }
    }
  };
  readcdf::DrfFieldReader reader(PastFields());
  // In the vendor's form, as the card's own reading reads it.
  readcdf::VendorFormSource vendor_form(bytes);
  for (std::string_view block; !(block = vendor_form.Available()).empty();) {
    reader.Feed(block);
    vendor_form.Take(block.size());
    take(reader.TakeRecords());
  }
  if (platform::Status read = status(); !read.ok()) return read;
  reader.Finish();
  take(reader.TakeRecords());

  std::lock_guard<std::mutex> lock(mutex_);
  for (const Found& vote : found) {
    votes_[vote.race].push_back(
        {key_of_[Intern(vote.horse)],
         {Intern(vote.names[0]), Intern(vote.names[1]), Intern(vote.names[2])},
         vote.place});
  }
  for (const auto& [days, date] : lines_of_horses) {
    days->latest = std::max(days->latest, date);
    auto at = std::lower_bound(days->dates.begin(), days->dates.end(), date);
    if (at != days->dates.end() && *at == date) days->on_day[at - days->dates.begin()] = 1;
  }
  return {};
}

RaceResultFound ResultsIndex::ResultOf(const RaceKey& race) const {
  RaceResultFound result;
  auto slot = races_.find(race);
  if (slot == races_.end()) return result;
  // One vote per horse and names: the earliest of each.
  using Names = std::array<uint32_t, 3>;
  std::map<std::pair<uint32_t, Names>, uint64_t> votes;
  for (const Vote& vote : votes_[slot->second]) {
    const Names keys = {key_of_[vote.names[0]], key_of_[vote.names[1]], key_of_[vote.names[2]]};
    auto [at, added] = votes.emplace(std::make_pair(vote.horse, keys), vote.place);
    if (!added) at->second = std::min(at->second, vote.place);
  }
  // The votes of each result, and its earliest vote.
  std::map<Names, std::pair<int, uint64_t>> tally;
  for (const auto& [vote, place] : votes) {
    auto [at, added] = tally.emplace(vote.second, std::make_pair(0, place));
    ++at->second.first;
    at->second.second = std::min(at->second.second, place);
  }
  const std::pair<const Names, std::pair<int, uint64_t>>* best = nullptr;
  bool tie = false;
  for (const auto& entry : tally) {
    if (best == nullptr || entry.second.first > best->second.first) {
      best = &entry;
      tie = false;
    } else if (entry.second.first == best->second.first) {
      tie = true;
    }
  }
  if (best == nullptr) return result;
  result.votes = best->second.first;
  if (tie) {
    result.kind = RaceResultFound::Kind::kTie;
    return result;
  }
  result.kind = RaceResultFound::Kind::kFound;
  for (const Vote& vote : votes_[slot->second]) {
    const Names keys = {key_of_[vote.names[0]], key_of_[vote.names[1]], key_of_[vote.names[2]]};
    if (keys != best->first || vote.place != best->second.second) continue;
    for (size_t k = 0; k < 3; ++k) {
      result.names[k] = texts_[vote.names[k]];
      result.keys[k] = texts_[keys[k]];
    }
    break;
  }
  return result;
}

bool ResultsIndex::DidNotStart(const std::string& key, int32_t date) const {
  auto days = horses_.find(key);
  if (days == horses_.end()) return false;
  const HorseDays& d = days->second;
  auto at = std::lower_bound(d.dates.begin(), d.dates.end(), date);
  if (at == d.dates.end() || *at != date) return false;
  return d.latest > date && !d.on_day[at - d.dates.begin()];
}

}  // namespace backtest
