// Fuzz target fuzz_race_file_reader: the input is a race file, read as PACE reads it (record 1
// today's race length, record 2 the race class, every later record a line record); its first byte
// chooses the data file values. The race is analysed and its report written, all in memory, by
// the engine's two functions. Whatever the bytes, every line has its fixed length: the scratch
// heading 124, detail lines 123, copied scratch records 140, the empty lines 1, the race length
// lines 36, the class line 75, the segment-table heading 128 and its lines 127, the horse count
// line 42, the two averages heading lines 82 and 103 and the averages lines 103. Every rank lies in
// 1 to the number of lines and is 1 plus the number of lines ranking strictly above, and the
// averages table lists each post 1 to H once, H being the count it shows, with every line of the
// race counted with one of them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/fields.h"
#include "pace/analysis.h"
#include "pace/pace_data.h"
#include "pace/ranking.h"
#include "pace/report.h"
#include "platform/files.h"
#include "trans/race_file_format.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// Reference intercept and slope as data files give them: the sample's, zeros, and steep ones.
constexpr const char* kDataValues[][2] = {
    {"22.201", " -.438"}, {"  .000", "  .000"}, {"15.250", "  .500"}, {"99.999", "-9.999"}};

// Races up to this many lines have their ranks counted again one by one.
constexpr int kCountedRanks = 200;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const auto& values = kDataValues[data[0] % 4];
  platform::TextLines text(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  std::string_view record;

  pace::PaceData pace_data;
  pace_data.reference_intercept = pace::ParsePaceDataLine(values[0]);
  pace_data.reference_slope = pace::ParsePaceDataLine(values[1]);
  if (!text.Next(record)) return 0;
  const float race_length = trans::ParseRaceLengthRecord(record);
  if (!text.Next(record)) return 0;
  const std::string race_class = trans::ParseRaceClassRecord(record);
  std::vector<trans::RaceLine> records;
  while (text.Next(record)) records.push_back(trans::ReadRaceLine(record));
  const size_t line_count = records.size();

  const pace::RaceAnalysis race = pace::AnalyseRace(records, pace_data, race_length, race_class);
  const std::vector<pace::Line>& lines = race.lines;
  Check(lines.size() == line_count);
  const std::vector<std::string> details = pace::DetailRecords(race);
  for (const std::string& detail : details) Check(detail.empty() || detail.size() == 123);

  // Ranks: 1 plus the number of lines that rank strictly above, counted one by one.
  const int n = static_cast<int>(lines.size());
  for (const pace::Line& line : lines) {
    for (int rank : {int{line.r1}, int{line.r2}, int{line.r3}, line.avg_rank}) {
      Check(rank >= 1 && rank <= n);
    }
    if (n > kCountedRanks) continue;
    int r1 = 1, r2 = 1, r3 = 1, avg = 1;
    for (const pace::Line& other : lines) {
      r1 += pace::RanksAbove(other.s1a, line.s1a);
      r2 += pace::RanksAbove(other.figures.s2, line.figures.s2);
      r3 += pace::RanksAbove(other.s3a, line.s3a);
      avg += pace::RanksAbove(other.avgv, line.avgv);
    }
    Check(line.r1 == r1 && line.r2 == r2 && line.r3 == r3 && line.avg_rank == avg);
  }

  const std::vector<std::string> out = pace::ReportLines(
      race, {console::FormatText("RACE.DRF", 25), console::FormatText("PACE.DAT", 25)});
  // The title, then the scratch records copied: the heading, the class, the detail records.
  size_t i = 0;
  Check(out[i++].size() == 103);
  const size_t copied = 2 + details.size();
  for (size_t k = 0; k < copied; ++k) Check(out[i++].size() == 140);
  // The segment table: empty line, race length, class, heading, a line per past performance line.
  Check(out.size() >= i + 4 + lines.size() + 5 + 2);
  Check(out[i++].size() == 1);
  Check(out[i++].size() == 36);
  Check(out[i++].size() == 75);
  Check(out[i++].size() == 128);
  for (size_t k = 0; k < lines.size(); ++k) Check(out[i++].size() == 127);
  // The averages table: empty line, count, empty line, two headings, a line per horse, empty line,
  // race length.
  Check(out[i++].size() == 1);
  Check(out[i++].size() == 42);
  Check(out[i++].size() == 1);
  Check(out[i++].size() == 82);
  Check(out[i++].size() == 103);
  // H, the horses of the table: the highest post reached by the posts that go up from 1.
  int horses = 0;
  if (!lines.empty()) {
    int current = 1;
    for (const pace::Line& line : lines) {
      if (line.input.post > current) current = line.input.post;
    }
    horses = current;
  }
  Check(race.horses.size() == static_cast<size_t>(horses));
  Check(out.size() == i + static_cast<size_t>(horses) + 2);
  Check(console::ParseInt(console::Columns(out[i - 4], 2, 2)) == horses);
  // Every post 1 to H once, and every past performance line counted with one horse.
  std::vector<bool> listed(horses + 1, false);
  int races = 0;
  for (int h = 0; h < horses; ++h) {
    const std::string& table_line = out[i++];
    Check(table_line.size() == 103);
    std::optional<int16_t> post = console::ParseInt(console::Columns(table_line, 3, 2));
    Check(post && *post >= 1 && *post <= horses && !listed[*post]);
    listed[*post] = true;
    std::string count_field = console::Columns(table_line, 8, 2);
    if (count_field == "**") {  // 100 lines or more
      races = -1;
    } else if (races >= 0) {
      std::optional<int16_t> count = console::ParseInt(count_field);
      Check(count && *count >= 0);
      races += *count;
    }
  }
  Check(races == -1 || races == static_cast<int>(lines.size()));
  Check(out[i++].size() == 1);
  Check(out[i++].size() == 36);
  return 0;
}
