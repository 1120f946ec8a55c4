// One card through the engine, in memory (see run_card.h).
#include "cardrun/run_card.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "cardrun/card_scan.h"
#include "cardrun/dialogue_names.h"
#include "console/line_device.h"
#include "pace/report.h"
#include "readcdf/byte_stream.h"
#include "readcdf/card_writer.h"

namespace cardrun {
namespace {

// Records `first` up to `last` (by default the end) of `records`, one at a time.
trans::NextRecord RecordsOf(const std::vector<std::string>& records, size_t first = 0,
                            size_t last = std::string::npos) {
  last = std::min(last, records.size());
  return [&records, next = first, last](std::string& record) mutable {
    if (next >= last) return false;
    record = records[next++];
    return true;
  };
}

// The horses of the card's records, read in runs of the card at once (horse k is records 4k - 3
// to 4k), each with its card index.
std::vector<trans::TranslatedHorse> HorsesOfRecords(const std::vector<std::string>& card_records,
                                                    int npp, Workers& workers) {
  const size_t per_horse = static_cast<size_t>(readcdf::kRecordsPerHorse);
  const size_t horses = card_records.size() / per_horse;
  const size_t runs = std::clamp<size_t>(horses, 1, static_cast<size_t>(workers.threads()));
  std::vector<std::vector<trans::TranslatedHorse>> read(runs);
  workers.ForEach(runs, [&](size_t run) {
    const size_t first = run * horses / runs;
    const size_t last = run + 1 == runs ? std::string::npos : (run + 1) * horses / runs * per_horse;
    read[run].reserve((run + 1) * horses / runs - first);
    trans::HorseReader reader(RecordsOf(card_records, first * per_horse, last), npp, std::nullopt);
    for (trans::HorseRecord horse; reader.Next(horse);) {
      trans::TranslatedHorse& taken = read[run].emplace_back();
      taken.horse = std::move(horse);
      taken.card_index = static_cast<int>(first) + reader.card_index();
    }
  });
  if (runs == 1) return std::move(read.front());
  std::vector<trans::TranslatedHorse> all;
  all.reserve(horses);
  for (std::vector<trans::TranslatedHorse>& part : read) {
    for (trans::TranslatedHorse& taken : part) all.push_back(std::move(taken));
  }
  return all;
}

// The horses of a scan's card stream: the stream cut into the card file's records, those read
// back as TRANS reads the card file, and the horses read from them. The records are kept when
// races are named.
CardHorses HorsesOfStream(std::string stream, int npp, std::vector<int> record_of_horse,
                          bool keep_records, Workers& workers) {
  CardHorses horses;
  horses.npp = npp;
  console::RecordList cut;
  readcdf::StringSource stream_bytes(std::move(stream));
  readcdf::WriteCardRecords(stream_bytes, cut, npp);
  std::vector<std::string> records = readcdf::CardRecordsAsRead(std::move(cut.records()));
  horses.horses = HorsesOfRecords(records, npp, workers);
  horses.record_of_horse = std::move(record_of_horse);
  if (keep_records) horses.card_records = std::move(records);
  return horses;
}

bool WantsMoreLines(const CardSettings& settings, int npp) {
  return std::any_of(settings.orders_at.begin(), settings.orders_at.end(),
                     [npp](int lines) { return readcdf::LayoutNpp(lines) > npp; });
}

// TRANS at the horses' lines per horse: the races of the whole card from its horses, or each race
// named from the card's records.
std::vector<trans::TranslatedRace> RacesOf(CardHorses& card, const CardSettings& settings,
                                           const trans::EditOf& edit) {
  if (settings.races.empty()) {
    return trans::RacesOfHorses(std::exchange(card.horses, {}), card.npp, std::nullopt, edit);
  }
  std::vector<trans::TranslatedRace> races;
  for (int16_t number : settings.races) {
    for (trans::TranslatedRace& race :
         trans::TranslateCard(RecordsOf(card.card_records), card.npp, number, edit)) {
      races.push_back(std::move(race));
    }
  }
  return races;
}

// The averages and peak-line orders of `race` at `npp` lines per horse.
void OrderAt(const trans::TranslatedRace& race, int npp, const CardSettings& settings,
             LinesOrder& order) {
  const pace::RaceAnalysis analysis =
      pace::AnalyseRace(trans::RaceLinesOf(race, npp), settings.data, race.header.race_length,
                        race.header.race_class);
  order.posts = PostsInOrder(analysis);
  order.peak_posts = PostsInPeakOrder(analysis);
}

// Whether the race's number is the one its horses' DRF records give, and one that a race file's
// name holds: a number read from a field that held another (a race 100 read as 10, a race -1,
// a race A read as 0) names no file. A race none of whose horses' records is known is as read.
bool NumberAsWritten(const Card& card, const trans::TranslatedRace& race) {
  if (race.race_number < 0 || race.race_number > 99) return false;
  for (const trans::TranslatedHorse& horse : race.horses) {
    const int record = card.horses.RecordOf(horse);
    if (record < 0 || static_cast<size_t>(record) >= card.records.size()) continue;
    std::string_view text = card.records[static_cast<size_t>(record)].race_number;
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    int written = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), written);
    return !text.empty() && error == std::errc() && end == text.data() + text.size() &&
           written == race.race_number;
  }
  return true;
}

}  // namespace

std::vector<int16_t> PostsInOrder(const pace::RaceAnalysis& analysis) {
  std::vector<int16_t> posts;
  for (size_t h : analysis.averages_order) {
    if (analysis.horses[h].races > 0) posts.push_back(static_cast<int16_t>(h + 1));
  }
  return posts;
}

std::vector<int16_t> PostsInPeakOrder(const pace::RaceAnalysis& analysis) {
  std::vector<int16_t> posts;
  posts.reserve(analysis.peak_order.size());
  for (size_t h : analysis.peak_order) posts.push_back(static_cast<int16_t>(h + 1));
  return posts;
}

namespace {

// How a card's bytes are scanned at some layout NPP: `scan`, the records maybe not read yet;
// `records`, the records of a scan that did not read them, or none when the bytes are not in the
// vendor's own form; `one_pass`, the scan with its records read beside; `whole`, the scan with
// its records, however read.
struct CardScans {
  std::function<platform::Result<ScannedCard>(int npp)> scan;
  std::function<platform::Result<std::optional<readcdf::CardReading::Outcome>>(
      int npp, const std::vector<HorseStart>& horses, size_t stream_size, std::string_view heads)>
      records;
  std::function<platform::Result<ScannedCard>(int npp)> one_pass;
  std::function<platform::Result<ScannedCard>(int npp)> whole;
};

// READCDF on the card that `scans` scan.
platform::Result<Card> CardOfScan(const std::string& path, const std::string& drf_file_name,
                                  const CardSettings& settings, Workers& workers,
                                  const CardScans& scans) {
  const int npp = readcdf::LayoutNpp(settings.npp);
  platform::Result<ScannedCard> scan = scans.scan(npp);
  if (!scan.ok()) return std::move(scan).failure();

  Card card;
  card.path = path;
  card.drf_file_name = drf_file_name;
  const bool races_named = !settings.races.empty();
  // The records are read while the stream is cut into the card file's records and read as
  // horses: neither needs the other. A file not in the vendor's own form is scanned again in one
  // pass, its records read beside, and its horses read from that stream. A pipe's records are
  // read in its one pass.
  platform::Result<std::optional<readcdf::CardReading::Outcome>> read = std::move(scan->read);
  const bool records_read = read->has_value();
  // A horse whose record says another race, post or name than the scan read takes its record's.
  if (records_read) readcdf::TakeRecordHeads(scan->stream, npp, (**read).record_heads);
  const size_t stream_size = scan->stream.size();
  const std::string heads = records_read ? std::string() : readcdf::HorseHeads(scan->stream, npp);
  workers.ForEach(2, [&](size_t piece) {
    if (piece == 0) {
      if (!records_read) {
        read = scans.records(npp, scan->horses, stream_size, heads);
      }
    } else {
      card.horses = HorsesOfStream(std::move(scan->stream), npp, {}, races_named, workers);
    }
  });
  if (!read.ok()) return std::move(read).failure();
  // A card whose records decide a head the scan read otherwise (rare: a damaged card) has its
  // horses read again from a stream that takes them.
  if (!read->has_value() || (!records_read && !(**read).record_heads.empty())) {
    scan = scans.one_pass(npp);
    if (!scan.ok()) return std::move(scan).failure();
    readcdf::TakeRecordHeads(scan->stream, npp, scan->read->record_heads);
    card.horses = HorsesOfStream(std::move(scan->stream), npp, {}, races_named, workers);
    *read = std::move(scan->read);
  }
  readcdf::CardReading::Outcome& outcome = **read;
  card.problems = std::move(outcome.problems);
  card.problems_not_kept = outcome.problems_not_kept;
  card.records = std::move(outcome.records);
  card.horses.record_of_horse = std::move(outcome.record_of_horse);
  // A card of which no horse could be read leaves no race to work: it fails, as a file that is
  // not a card does, and whatever was written for it before stays as it was.
  if (card.horses.horses.empty()) {
    return platform::Failure::NotACard(path, "no horse could be read from its records");
  }
  if (WantsMoreLines(settings, npp)) {
    platform::Result<ScannedCard> most = scans.whole(kMostLinesPerHorse);
    if (!most.ok()) return std::move(most).failure();
    // The horses' records among the card's, by their lines; one the card's reading did not keep
    // is kept beside them.
    std::map<int, int> kept;
    for (size_t r = 0; r < card.records.size(); ++r) {
      kept.emplace(card.records[r].line, static_cast<int>(r));
    }
    std::vector<int> record_of_horse;
    for (int r : most->read->record_of_horse) {
      if (r < 0) {
        record_of_horse.push_back(-1);
        continue;
      }
      readcdf::VendorRecord& record = most->read->records[static_cast<size_t>(r)];
      auto [at, added] = kept.emplace(record.line, static_cast<int>(card.records.size()));
      if (added) card.records.push_back(std::move(record));
      record_of_horse.push_back(at->second);
    }
    readcdf::TakeRecordHeads(most->stream, kMostLinesPerHorse, most->read->record_heads);
    card.at_most_lines = HorsesOfStream(std::move(most->stream), kMostLinesPerHorse,
                                        std::move(record_of_horse), races_named, workers);
  }
  return card;
}

}  // namespace

platform::Result<Card> ReadCard(const std::string& path, const std::string& drf_file_name,
                                const CardSettings& settings, Workers& workers) {
  const uint64_t most_bytes = settings.most_card_bytes;
  return CardOfScan(
      path, drf_file_name, settings, workers,
      {.scan =
           [&](int npp) { return ScanParts(path, npp, workers, settings.scan_parts, most_bytes); },
       .records =
           [&](int npp, const std::vector<HorseStart>& horses, size_t stream_size,
               std::string_view heads) {
             return ReadRecords(path, npp, horses, stream_size, heads, most_bytes);
           },
       .one_pass = [&](int npp) { return ScanParts(path, npp, workers, kOnePass, most_bytes); },
       .whole =
           [&](int npp) { return ScanCard(path, npp, workers, settings.scan_parts, most_bytes); }});
}

platform::Result<Card> ReadCardBytes(std::string_view bytes, const std::string& path,
                                     const std::string& drf_file_name, const CardSettings& settings,
                                     Workers& workers) {
  // Bytes in memory are scanned in one pass, their records read beside.
  const auto scan = [&](int npp) {
    return ScanCardBytes(bytes, path, npp, settings.most_card_bytes);
  };
  return CardOfScan(
      path, drf_file_name, settings, workers,
      {.scan = scan,
       .records = [](int, const std::vector<HorseStart>&, size_t, std::string_view)
           -> platform::Result<std::optional<readcdf::CardReading::Outcome>> {
         return std::optional<readcdf::CardReading::Outcome>();  // scanned again in one pass
       },
       .one_pass = scan,
       .whole = scan});
}

CardRaces TranslateCard(Card& card, const CardEdits& edits, const CardSettings& settings) {
  const trans::EditOf edit = [&edits](const trans::HorseRecord& horse) {
    auto found = edits.find({horse.race_number, horse.post_position});
    return found == edits.end() ? trans::HorseEdit() : found->second;
  };
  CardRaces races;
  races.races = RacesOf(card.horses, settings, edit);
  for (const trans::TranslatedRace& race : races.races) {
    // A race whose number was misread is left out (its horses are named among the problems).
    races.race_file_names.push_back(NumberAsWritten(card, race)
                                        ? RaceFileName(card.drf_file_name, race.race_number)
                                        : std::string());
  }
  races.kept = RacesKept(races.race_file_names);
  std::erase_if(races.kept, [&races](size_t race) { return races.race_file_names[race].empty(); });
  if (card.at_most_lines) races.at_most_lines = RacesOf(*card.at_most_lines, settings, edit);
  return races;
}

RaceResult WorkRace(const Card& card, CardRaces& races, size_t place,
                    const CardSettings& settings) {
  const size_t index = races.kept[place];
  trans::TranslatedRace& race = races.races[index];
  RaceResult result;
  result.race_number = race.race_number;
  result.report_file_name = ReportFileName(races.race_file_names[index]);
  for (size_t k = 0; k < settings.orders_at.size(); ++k) {
    LinesOrder& order = result.orders_at.emplace_back();
    order.npp = settings.orders_at[k];
    const int layout = readcdf::LayoutNpp(order.npp);
    if (layout <= race.npp) {
      OrderAt(race, layout, settings, order);
      continue;
    }
    // A card read again reads the same races; should a damaged one not, the order stays empty.
    const std::vector<trans::TranslatedRace>& more = races.at_most_lines;
    if (more.size() != races.races.size() || more[index].race_number != race.race_number) continue;
    OrderAt(more[index], layout, settings, order);
  }
  std::vector<std::vector<int>> written;
  result.header = race.header;
  result.analysis = pace::AnalyseRace(trans::RaceLinesOf(race, race.npp, &written), settings.data,
                                      race.header.race_length, race.header.race_class);
  result.report = pace::ReportLines(result.analysis, {card.drf_file_name, settings.data_file_name});
  result.horses.reserve(race.horses.size());
  for (size_t h = 0; h < race.horses.size(); ++h) {
    trans::TranslatedHorse& taken = race.horses[h];
    HorseResult& horse = result.horses.emplace_back();
    horse.horse = std::move(taken.horse);  // the race is not worked again
    horse.scratched = taken.edit.scratched;
    horse.written_lines = std::move(written[h]);
    horse.record = card.horses.RecordOf(taken);
  }
  return result;
}

platform::Result<WorkedCard> RunCard(const std::string& path, const std::string& drf_file_name,
                                     const CardSettings& settings, const CardEdits& edits,
                                     Workers& workers) {
  platform::Result<Card> card = ReadCard(path, drf_file_name, settings, workers);
  if (!card.ok()) return std::move(card).failure();
  WorkedCard worked{std::move(*card), {}};
  CardRaces races = TranslateCard(worked.card, edits, settings);
  worked.races.resize(races.size());
  workers.ForEach(races.size(), [&](size_t place) {
    worked.races[place] = WorkRace(worked.card, races, place, settings);
  });
  return worked;
}

}  // namespace cardrun
