// Fuzz target fuzz_card_reader: the input is a card file, its first byte choosing NPP 1 to 4. Its
// lines (LF ends a line, a CR before it is dropped, a last line without a line end counts) are
// read four at a time into a horse record with CardReader, as TRANS reads them; each horse's lines
// are converted, previewed for % Early and turned into the texts TRANS shows and writes. Whatever
// the bytes, these must hold:
//   - the conditions text is 16 characters, every comment text 25;
//   - the two display records of a line are 75 and 64 characters, the echo record 78;
//   - a line record is 103 characters, and one without asterisks reads back (every field a number)
//     into a line that writes the same record again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "readcdf/card_format.h"
#include "trans/edit.h"
#include "trans/horse_record.h"
#include "trans/line_conversion.h"
#include "trans/race_file.h"
#include "trans/race_file_format.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// The next line of `text` from `next` on, as a text file reader gives it; false at the end.
bool NextLine(std::string_view text, size_t& next, std::string_view& line) {
  if (next >= text.size()) return false;
  size_t end = text.find('\n', next);
  if (end == std::string_view::npos) end = text.size();
  line = text.substr(next, end - next);
  if (end < text.size() && !line.empty() && line.back() == '\r') line.remove_suffix(1);
  next = end + 1;
  return true;
}

void CheckHorse(int npp, trans::HorseRecord& horse) {
  horse.race_length = trans::RaceLengthOf(horse.race_distance);
  trans::ConvertLines(npp, horse);
  trans::PreviewPercentEarly(npp, horse);
  Check(trans::ConditionsText(horse).size() == 16);
  for (int i = 1; i <= npp; ++i) {
    const trans::PastLine& line = horse.lines[i - 1];
    Check(line.comment.size() == static_cast<size_t>(trans::kCommentWidth));
    Check(trans::DisplayRecord1(horse, i, 'D').size() == 75);
    Check(trans::DisplayRecord2(line).size() == 64);
    Check(trans::EchoRecord(horse, i).size() == 78);
    trans::Qualifies(line);
    std::string record = trans::FormatRaceLine(trans::RaceLineOf(horse, line));
    Check(record.size() == static_cast<size_t>(trans::kLineRecordWidth));
    if (record.find('*') != std::string::npos) continue;
    trans::RaceLine read_back;
    Check(trans::ParseRaceLine(record, read_back));
    Check(trans::FormatRaceLine(read_back) == record);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const trans::CardReader reader(data[0] % 4 + 1);
  const int npp = reader.npp();
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  size_t next = 0;
  for (;;) {
    trans::HorseRecord horse;
    std::string_view record;
    int r = 1;
    for (; r <= readcdf::kRecordsPerHorse && NextLine(text, next, record); ++r) {
      if (r == 1) reader.RaceNumber(record);
      reader.Read(r, record, horse);
    }
    if (r <= readcdf::kRecordsPerHorse) break;  // the file ended inside the horse
    CheckHorse(npp, horse);
  }
  return 0;
}
