// The translation of a card into race files (see translation.h).
#include "trans/translation.h"

#include <algorithm>

#include "readcdf/card_format.h"
#include "trans/line_conversion.h"

namespace trans {
namespace {

constexpr double kShortestRace = 4.5;  // furlongs

}  // namespace

bool Qualifies(const PastLine& line) {
  return line.t1 != 0 && line.t2 != 0 && static_cast<double>(line.rlgth) - kShortestRace >= 0;
}

RaceLine RaceLineOf(const HorseRecord& horse, const PastLine& line) {
  RaceLine out;
  out.post = horse.post_position;
  out.horse = horse.horse_name;
  out.rlgth = line.rlgth;
  out.t1 = line.t1;
  out.t2 = line.t2;
  out.t3 = line.t3;
  out.l1 = line.l1;
  out.l2 = line.l2;
  out.l3 = line.l3;
  out.comment = line.comment;
  out.trk = line.track_code;
  out.s = line.surface;
  out.cd = line.track_condition;
  out.bris = line.bris;
  return out;
}

HorseReader::HorseReader(NextRecord next, int npp, std::optional<int16_t> single_race)
    : next_(std::move(next)), reader_(npp), single_race_(single_race) {}

bool HorseReader::FindHorseOfRace(std::string& first_record) {
  for (;;) {
    if (!next_(first_record)) return false;
    ++card_index_;
    std::optional<int16_t> number = reader_.RaceNumber(first_record);
    if (!number) return false;
    if (*number == *single_race_) return true;
    std::string skipped;
    for (int r = 2; r <= readcdf::kRecordsPerHorse; ++r) {
      if (!next_(skipped)) return false;
    }
  }
}

bool HorseReader::Next(HorseRecord& horse) {
  // A fresh record, copied into the strings already there (no allocation after the first horse).
  static const HorseRecord kFresh;
  horse = kFresh;
  std::string record;
  int first = 1;
  if (single_race_) {
    if (!FindHorseOfRace(record)) return false;
    reader_.Read(1, record, horse);
    first = 2;
  } else {
    ++card_index_;
  }
  for (int r = first; r <= readcdf::kRecordsPerHorse; ++r) {
    if (!next_(record)) return false;
    reader_.Read(r, record, horse);
  }
  horse.race_length = RaceLengthOf(horse.race_distance);
  ConvertLines(reader_.npp(), horse);
  return true;
}

bool RaceBoundaries::BeginsRace(const HorseRecord& horse) {
  const bool begins = single_race_ ? !in_race_ : horse.race_number != race_in_hand_;
  if (begins) {
    race_in_hand_ = horse.race_number;
    in_race_ = true;
  }
  return begins;
}

std::vector<std::string> HeaderRecords(const HorseRecord& horse) {
  return {FormatRaceLengthRecord(horse.race_length), FormatRaceClassRecord(RaceClassText(horse))};
}

RaceFileHeader HeaderAsRead(const HorseRecord& horse) {
  return RaceFileHeaderAsRead(horse.race_length, RaceClassText(horse));
}

bool WritesLine(const HorseRecord& horse, const HorseEdit& edit, int line) {
  return !edit.scratched && Qualifies(horse.lines[line - 1]) && !edit.deleted[line - 1];
}

std::vector<LineRecord> LineRecords(const HorseRecord& horse, int npp, const HorseEdit& edit) {
  std::vector<LineRecord> records;
  for (int i = 1; i <= npp && i <= readcdf::kMostLinesPerHorse; ++i) {
    if (WritesLine(horse, edit, i)) {
      records.push_back({i, FormatRaceLine(RaceLineOf(horse, horse.lines[i - 1]))});
    }
  }
  return records;
}

std::vector<TranslatedRace> RacesOfHorses(std::vector<TranslatedHorse> horses, int npp,
                                          std::optional<int16_t> single_race, const EditOf& edit) {
  std::vector<TranslatedRace> races;
  RaceBoundaries boundaries(single_race);
  for (TranslatedHorse& taken : horses) {
    if (boundaries.BeginsRace(taken.horse)) {
      TranslatedRace& race = races.emplace_back();
      race.race_number = taken.horse.race_number;
      race.npp = npp;
      race.header = HeaderAsRead(taken.horse);
    }
    if (!boundaries.in_race()) continue;  // before any race: in no race file
    taken.edit = edit ? edit(taken.horse) : HorseEdit();
    races.back().horses.push_back(std::move(taken));
  }
  return races;
}

std::vector<TranslatedRace> TranslateCard(const NextRecord& card, int npp,
                                          std::optional<int16_t> single_race, const EditOf& edit) {
  HorseReader reader(card, npp, single_race);
  std::vector<TranslatedHorse> horses;
  for (HorseRecord horse; reader.Next(horse);) {
    TranslatedHorse& taken = horses.emplace_back();
    taken.horse = horse;
    taken.card_index = reader.card_index();
  }
  return RacesOfHorses(std::move(horses), reader.npp(), single_race, edit);
}

std::vector<RaceLine> RaceLinesOf(const TranslatedRace& race, int npp,
                                  std::vector<std::vector<int>>* written) {
  npp = std::min({npp, race.npp, readcdf::kMostLinesPerHorse});
  std::vector<RaceLine> lines;
  lines.reserve(race.horses.size() * static_cast<size_t>(std::max(npp, 0)));
  if (written != nullptr) written->assign(race.horses.size(), {});
  for (size_t h = 0; h < race.horses.size(); ++h) {
    const TranslatedHorse& taken = race.horses[h];
    for (int i = 1; i <= npp; ++i) {
      if (!WritesLine(taken.horse, taken.edit, i)) continue;
      if (written != nullptr) (*written)[h].push_back(i);
      lines.push_back(RaceLineAsRead(RaceLineOf(taken.horse, taken.horse.lines[i - 1])));
    }
  }
  return lines;
}

}  // namespace trans
