// Fuzz target fuzz_card_reader: the input is a card file, its first byte choosing NPP 1 to 4 and
// whether the whole card or one race (the second byte's number, 0 to 15) is translated. Its lines
// (LF ends a line, a CR before it is dropped, a last line without a line end counts) are taken by
// the engine as TRANS takes them: the horses read four records at a time, their lines converted,
// previewed for % Early and turned into the texts TRANS shows, and each race's race file made by
// TranslateCard. Whatever the bytes, these must hold:
//   - the race class text is 16 characters, every comment text 25;
//   - the two display records of a line are 75 and 64 characters, the echo record 78;
//   - a race file holds the race length (5 characters) and the class (16), then line records of
//     103 characters, one for each line its horses wrote, and a line record without asterisks
//     reads back (every field a number) into a line that writes the same record again;
//   - in single-race mode every horse taken is of that race, and there is at most one race.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "trans/edit.h"
#include "trans/horse_record.h"
#include "trans/line_conversion.h"
#include "trans/race_file_format.h"
#include "trans/translation.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

trans::NextRecord RecordsOf(std::string_view text) {
  return [lines = platform::TextLines(text)](std::string& record) mutable {
    std::string_view line;
    if (!lines.Next(line)) return false;
    record.assign(line);
    return true;
  };
}

void CheckHorse(int npp, trans::HorseRecord horse) {
  trans::PreviewPercentEarly(npp, horse);
  Check(trans::RaceClassText(horse).size() == 16);
  for (int i = 1; i <= npp; ++i) {
    const trans::PastLine& line = horse.lines[i - 1];
    Check(line.comment.size() == static_cast<size_t>(trans::kCommentWidth));
    Check(trans::DisplayRecord1(horse, i, 'D').size() == 75);
    Check(trans::DisplayRecord2(line).size() == 64);
    Check(trans::EchoRecord(horse, i).size() == 78);
  }
}

void CheckLineRecord(const std::string& record) {
  Check(record.size() == static_cast<size_t>(trans::kLineRecordWidth));
  if (record.find('*') != std::string::npos) return;
  trans::RaceLine read_back;
  Check(trans::ParseRaceLine(record, read_back));
  Check(trans::FormatRaceLine(read_back) == record);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int npp = data[0] % 4 + 1;
  std::optional<int16_t> single_race;
  if (data[0] & 4) single_race = static_cast<int16_t>(data[1] % 16);
  const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);

  trans::HorseReader reader(RecordsOf(text), npp, single_race);
  trans::HorseRecord horse;
  while (reader.Next(horse)) {
    if (single_race) Check(horse.race_number == *single_race);
    CheckHorse(reader.npp(), horse);
  }

  // Every second horse scratched, and line 2 of the others deleted.
  int taken = 0;
  const std::vector<trans::TranslatedRace> races =
      trans::TranslateCard(RecordsOf(text), npp, single_race, [&taken](const trans::HorseRecord&) {
        trans::HorseEdit edit;
        edit.scratched = taken++ % 2 == 1;
        edit.deleted[1] = true;
        return edit;
      });
  if (single_race) Check(races.size() <= 1);
  for (const trans::TranslatedRace& race : races) {
    Check(trans::FormatRaceLengthRecord(race.header.race_length).size() == 5);
    Check(race.header.race_class.size() == 16);
    std::vector<std::vector<int>> written_lines;
    const std::vector<trans::RaceLine> lines = trans::RaceLinesOf(race, npp, &written_lines);
    Check(written_lines.size() == race.horses.size());
    size_t written = 0;
    for (size_t h = 0; h < race.horses.size(); ++h) {
      if (race.horses[h].edit.scratched) Check(written_lines[h].empty());
      for (int line : written_lines[h]) Check(line != 2 && line >= 1 && line <= npp);
      written += written_lines[h].size();
    }
    Check(lines.size() == written);
    for (const trans::RaceLine& line : lines) {
      const std::string record = trans::FormatRaceLine(line);
      CheckLineRecord(record);
      // A line read back is written as it was read: reading back again changes nothing.
      Check(trans::FormatRaceLine(trans::RaceLineAsRead(line)) == record);
    }
  }
  return 0;
}
