// One card through the engine, in memory (see run_card.h).
#include "cardrun/run_card.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

#include "cardrun/card_scan.h"
#include "cardrun/dialogue_names.h"
#include "console/fields.h"
#include "console/line_device.h"
#include "pace/report.h"
#include "platform/dos_name.h"
#include "platform/files.h"
#include "readcdf/byte_stream.h"
#include "readcdf/card_format.h"
#include "readcdf/card_writer.h"
#include "readcdf/drf_format.h"
#include "readcdf/drf_scanner.h"

namespace cardrun {
namespace {

// Records as a text file holds them and gives them back: written with CR LF, read back a line at a
// time, so a record holding a line feed of its own comes back as the dialogue reads it; any other
// record comes back as it is, and is moved on.
std::vector<std::string> ThroughTextFile(std::vector<std::string>&& records) {
  std::vector<std::string> lines;
  lines.reserve(records.size());
  for (std::string& record : records) {
    if (record.find('\n') == std::string::npos) {
      lines.push_back(std::move(record));
      continue;
    }
    record += "\r\n";
    platform::TextLines reader(record);
    for (std::string_view line; reader.Next(line);) lines.emplace_back(line);
  }
  std::vector<std::string>().swap(records);
  return lines;
}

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

// The records one at a time, each moved out of `records`.
trans::NextRecord HandedOver(std::vector<std::string>& records) {
  return [&records, next = size_t{0}](std::string& record) mutable {
    if (next == records.size()) return false;
    record = std::move(records[next++]);
    return true;
  };
}

// The horses of the whole card, read in runs of the card at once (horse k is records 4k - 3 to
// 4k), each with its card index.
std::vector<trans::TranslatedHorse> HorsesOfCard(const std::vector<std::string>& card_file, int npp,
                                                 Workers& workers) {
  const size_t per_horse = static_cast<size_t>(readcdf::kRecordsPerHorse);
  const size_t horses = card_file.size() / per_horse;
  const size_t runs = std::clamp<size_t>(horses, 1, static_cast<size_t>(workers.threads()));
  std::vector<std::vector<trans::TranslatedHorse>> read(runs);
  workers.ForEach(runs, [&](size_t run) {
    const size_t first = run * horses / runs;
    const size_t last = run + 1 == runs ? std::string::npos : (run + 1) * horses / runs * per_horse;
    read[run].reserve((run + 1) * horses / runs - first);
    trans::HorseReader reader(RecordsOf(card_file, first * per_horse, last), npp, std::nullopt);
    for (trans::HorseRecord horse; reader.Next(horse);) {
      trans::TranslatedHorse& taken = read[run].emplace_back();
      taken.horse = std::move(horse);
      taken.card_index = static_cast<int>(first) + reader.card_index();
    }
  });
  std::vector<trans::TranslatedHorse> all;
  all.reserve(horses);
  for (std::vector<trans::TranslatedHorse>& part : read) {
    for (trans::TranslatedHorse& taken : part) all.push_back(std::move(taken));
  }
  return all;
}

// READCDF: the scan into the card stream, then the card's records read back as TRANS reads the
// card file, in the layout of `npp` lines, with the DRF record of each horse. With `card`, its
// records and problems are kept there, and a file that is not a card gives no records.
struct CardFile {
  std::vector<std::string> records;
  std::vector<int> vendor_of_horse;
};
CardFile ReadCardFile(const CardRequest& request, int npp, Workers& workers, CardResult* card) {
  CardFile file;
  ScannedCard scan = ScanCard(request.path, npp, workers, request.scan_parts);
  std::vector<readcdf::VendorRecord> records = std::move(scan.records);
  readcdf::ScanOfRecords scanned =
      readcdf::MatchScanToRecords(scan.horses, scan.stream.size(), npp, records);
  if (card != nullptr) {
    card->problems = readcdf::FindCardProblems(records, scanned);
    card->records = std::move(records);
    if (readcdf::IsNotACard(card->problems)) return file;
  }
  file.vendor_of_horse = std::move(scanned.record_of_horse);
  console::RecordList card_records;
  readcdf::StringSource stream_bytes(std::move(scan.stream));
  readcdf::WriteCardRecords(stream_bytes, card_records, npp);
  file.records = ThroughTextFile(std::move(card_records.records()));
  return file;
}

// TRANS: the races of the whole card from its horses, or each race asked for from the card file.
std::vector<trans::TranslatedRace> TranslateRaces(const CardRequest& request,
                                                  const std::vector<std::string>& card_file,
                                                  std::vector<trans::TranslatedHorse> horses,
                                                  int npp, const trans::EditOf& edit) {
  if (request.races.empty())
    return trans::RacesOfHorses(std::move(horses), npp, std::nullopt, edit);
  std::vector<trans::TranslatedRace> races;
  for (int16_t number : request.races) {
    for (trans::TranslatedRace& race : trans::TakeRaces(RecordsOf(card_file), npp, number, edit)) {
      races.push_back(std::move(race));
    }
  }
  return races;
}

// PACE on a translated race: its race file's records written and read back, its header read and
// its lines analysed.
pace::RaceAnalysis AnalyseTranslated(trans::TranslatedRace& race, const std::string& race_file_name,
                                     const CardRequest& request, trans::RaceFileHeader& header) {
  trans::AddLineRecords(race);
  std::vector<std::string> records = ThroughTextFile(std::move(race.records));
  const trans::NextRecord next = HandedOver(records);
  header = trans::ReadRaceFileHeader(next, platform::TrimTrailingBlanks(race_file_name));
  std::vector<std::string> lines;
  for (std::string record; next(record);) lines.push_back(std::move(record));
  return pace::AnalyseRace(lines, request.data, header.race_length, header.race_class);
}

// The races of the card as a run at each of CardRequest::orders_at lines per horse takes them,
// in the places of the run's own, where the run's horses have too few lines for it: from the card
// read again with the most lines. Empty for the others, which are the run's own races with fewer
// lines written.
std::vector<std::vector<trans::TranslatedRace>> RacesWithMoreLines(const CardRequest& request,
                                                                   int npp,
                                                                   const trans::EditOf& edit,
                                                                   Workers& workers) {
  std::vector<std::vector<trans::TranslatedRace>> races_at(request.orders_at.size());
  std::optional<CardFile> most;
  std::vector<trans::TranslatedHorse> most_horses;
  for (size_t k = 0; k < request.orders_at.size(); ++k) {
    const int layout = readcdf::LayoutNpp(request.orders_at[k]);
    if (layout <= npp) continue;
    if (!most) {
      most = ReadCardFile(request, readcdf::kMostLinesPerHorse, workers, nullptr);
      if (request.races.empty()) {
        most_horses = HorsesOfCard(most->records, readcdf::kMostLinesPerHorse, workers);
      }
    }
    races_at[k] =
        TranslateRaces(request, most->records, most_horses, readcdf::kMostLinesPerHorse, edit);
    for (trans::TranslatedRace& race : races_at[k]) race.npp = layout;  // lines 1 to layout
  }
  return races_at;
}

}  // namespace

std::vector<int16_t> PostsInOrder(const pace::RaceAnalysis& analysis) {
  std::vector<int16_t> posts;
  for (size_t h : analysis.averages_order) {
    if (analysis.horses[h].races > 0) posts.push_back(static_cast<int16_t>(h + 1));
  }
  return posts;
}

CardResult RunCard(const CardRequest& request, const RaceProgress& progress, Workers& workers,
                   const RaceDone& race_done) {
  CardResult card;
  const int npp = readcdf::LayoutNpp(request.npp);

  // READCDF; the stream and the records are let go once the card file has them.
  CardFile card_file = ReadCardFile(request, npp, workers, &card);
  if (readcdf::IsNotACard(card.problems)) return card;
  const std::vector<int>& vendor_of_horse = card_file.vendor_of_horse;

  if (request.card_read) request.card_read(card);

  // TRANS: the races of the whole card or of each race asked for, their race files written below,
  // race by race; and every horse of the card, for the names of races and posts.
  const trans::EditOf edit = [&request](const trans::HorseRecord& horse) {
    auto found = request.edits.find({horse.race_number, horse.post_position});
    return found == request.edits.end() ? trans::HorseEdit() : found->second;
  };
  std::vector<trans::TranslatedHorse> horses = HorsesOfCard(card_file.records, npp, workers);
  if (request.list_horses) {
    for (const trans::TranslatedHorse& taken : horses) {
      const size_t index = static_cast<size_t>(taken.card_index) - 1;
      card.horses.push_back({taken.horse.race_number, taken.horse.post_position,
                             index < vendor_of_horse.size() ? vendor_of_horse[index] : -1});
    }
  }
  std::vector<std::vector<trans::TranslatedRace>> races_at =
      RacesWithMoreLines(request, npp, edit, workers);
  std::vector<trans::TranslatedRace> races =
      TranslateRaces(request, card_file.records, std::move(horses), npp, edit);

  std::vector<std::string>().swap(card_file.records);

  // PACE: each race file analysed and its report written, named and replaced as the dialogue
  // names and replaces its files (dialogue_names.h).
  const pace::ReportHeader header{request.drf_file_name, request.data_file_name};
  std::vector<std::string> race_file_names;
  for (const trans::TranslatedRace& race : races) {
    race_file_names.push_back(RaceFileName(request.drf_file_name, race.race_number));
  }
  const std::vector<size_t> worked = RacesKept(race_file_names);  // the race of each place
  std::vector<RaceResult> results(worked.size());
  std::mutex progress_mutex;
  int done = 0;
  workers.ForEach(worked.size(), [&](size_t place) {
    trans::TranslatedRace& race = races[worked[place]];
    const std::string& race_file_name = race_file_names[worked[place]];
    RaceResult& result = results[place];
    result.race_number = race.race_number;
    result.report_file_name = ReportFileName(race_file_name);
    // The orders at other NPPs first: those with fewer lines from a copy of the race before its
    // lines are written.
    for (size_t k = 0; k < request.orders_at.size(); ++k) {
      LinesOrder& order = result.orders_at.emplace_back();
      order.npp = request.orders_at[k];
      trans::RaceFileHeader other_header;
      const int layout = readcdf::LayoutNpp(order.npp);
      if (layout <= npp) {
        trans::TranslatedRace fewer = race;
        fewer.npp = layout;  // lines 1 to it
        order.posts = PostsInOrder(AnalyseTranslated(fewer, race_file_name, request, other_header));
        continue;
      }
      // A card read again reads the same races; should a damaged one not, the order stays empty.
      if (races_at[k].size() != races.size()) continue;
      trans::TranslatedRace& more = races_at[k][worked[place]];
      if (more.race_number != race.race_number) continue;
      order.posts = PostsInOrder(AnalyseTranslated(more, race_file_name, request, other_header));
    }
    result.analysis = AnalyseTranslated(race, race_file_name, request, result.header);
    result.report = pace::ReportLines(result.analysis, header);
    result.horses.reserve(race.horses.size());
    for (trans::TranslatedHorse& taken : race.horses) {  // the race is not read again
      HorseResult& horse = result.horses.emplace_back();
      horse.horse = std::move(taken.horse);
      horse.scratched = taken.edit.scratched;
      horse.written_lines = std::move(taken.written_lines);
      const size_t index = static_cast<size_t>(taken.card_index) - 1;
      if (index < vendor_of_horse.size()) horse.record = vendor_of_horse[index];
    }
    if (race_done) race_done(card, result, place);
    if (progress) {
      std::lock_guard<std::mutex> lock(progress_mutex);
      progress(++done, static_cast<int>(worked.size()));
    }
  });
  card.races = std::move(results);
  return card;
}

}  // namespace cardrun
