// Race file records (see race_file_format.h). The column table below is the only place that
// knows a race-file column.
#include "trans/race_file_format.h"

#include <algorithm>
#include <array>

#include "console/characters.h"
#include "console/field_reader.h"
#include "console/fields.h"
#include "console/record.h"
#include "platform/file_names.h"

namespace trans {
namespace {

// Turns a race's header and line records into fixed-column text and back. Writing and reading go
// through the same column constants, so a change to a column moves both sides together; only the
// BRIS rating has separate columns for each. The AsRead functions chain a writer and its reader in
// memory, giving callers the values a trip through the file would leave.
enum class Kind { kInt, kReal, kText };

// Columns count from 1, so a field covers first_column to first_column + width - 1: kT1 is columns
// 24 to 29, and column 30 is the blank before kT2.
struct Field {
  int first_column;
  int width;
  Kind kind;
  int decimals;  // reals: written decimals, and implied decimals when read
};

// Columns of a line record, in column order; the gaps between fields are blanks.
constexpr Field kPost{3, 2, Kind::kInt, 0};
constexpr Field kHorse{7, 10, Kind::kText, 0};
constexpr Field kRLgth{18, 5, Kind::kReal, 1};
constexpr Field kT1{24, 6, Kind::kReal, 2};
constexpr Field kT2{31, 6, Kind::kReal, 2};
constexpr Field kT3{38, 6, Kind::kReal, 2};
constexpr Field kL1{45, 5, Kind::kReal, 2};
constexpr Field kL2{51, 5, Kind::kReal, 2};
constexpr Field kL3{57, 5, Kind::kReal, 2};
constexpr Field kComment{63, 25, Kind::kText, 0};
constexpr Field kTrk{89, 4, Kind::kText, 0};
constexpr Field kS{94, 1, Kind::kText, 0};
constexpr Field kCd{96, 2, Kind::kText, 0};
// Written four wide but read from the last three columns, so column 100 must hold nothing the
// reader needs.
constexpr Field kBrisWritten{100, 4, Kind::kInt, 0};
constexpr Field kBrisRead{101, 3, Kind::kInt, 0};
// The values whose text fits the three columns read. Beyond them digits or the sign would be lost:
// 1000 would read back as 0 and -100 as 100.
constexpr int kBrisLow = -99, kBrisHigh = 999;

constexpr Field kRaceLength{1, 5, Kind::kReal, 1};

std::string RaceFileReal(float value, const Field& field) {
  for (int decimals = field.decimals; decimals >= 0; --decimals) {
    std::string text = console::FormatReal(value, field.width, decimals);
    if (text.find('*') == std::string::npos) return text;
  }
  return std::string(field.width, '*');
}

void PutReal(console::Record& record, const Field& field, float value) {
  record.At(field.first_column, RaceFileReal(value, field));
}

void PutText(console::Record& record, const Field& field, std::string_view text) {
  record.At(field.first_column, console::FormatText(text, field.width));
}

}  // namespace

// Race 7 with base name ABC gives ABCR7.TMP and three blanks. A number above 99 does not fit its
// two columns and shows as asterisks.
std::string ProposedRaceFileName(std::string_view base_name, int race_number) {
  std::string name = console::FormatCharacters(base_name, 3) + platform::kRaceFileLetter +
                     console::FormatInt(race_number, race_number > 9 ? 2 : 1) +
                     platform::kRaceFileSuffix;
  // (Three characters of a UTF-8 name may be more than three bytes: the name is padded, not cut.)
  name.resize(std::max(name.size(), static_cast<size_t>(kRaceFileNameWidth)), ' ');
  return name;
}

std::string FormatRaceLengthRecord(float race_length) {
  return RaceFileReal(race_length, kRaceLength);
}

// The 0 set beforehand is what a record that is not a number returns, so callers cannot tell it
// from a written 0.
float ParseRaceLengthRecord(std::string_view record) {
  float race_length = 0;
  console::FieldReader(record).Real(kRaceLength.first_column, kRaceLength.width,
                                    kRaceLength.decimals, race_length);
  return race_length;
}

std::string FormatRaceClassRecord(std::string_view race_class) {
  return console::FormatText(race_class, kRaceClassWidth);
}

std::string ParseRaceClassRecord(std::string_view record) {
  return console::Columns(record, 1, kRaceClassWidth);
}

// Takes exactly two records from `next`, leaving it at the first line record. Only a missing
// record fails; an unreadable race length passes as 0.
platform::Result<RaceFileHeader> ReadRaceFileHeader(const NextRecord& next,
                                                    std::string_view file_name) {
  RaceFileHeader header;
  std::string record;
  if (!next(record)) return platform::Failure::TooShort(std::string(file_name));
  header.race_length = ParseRaceLengthRecord(record);
  if (!next(record)) return platform::Failure::TooShort(std::string(file_name));
  header.race_class = ParseRaceClassRecord(record);
  return header;
}

// A race of 1200 yards is 5.4545 furlongs, is written as 5.5 and so comes back as 5.5.
RaceFileHeader RaceFileHeaderAsRead(float race_length, std::string_view race_class) {
  return {ParseRaceLengthRecord(FormatRaceLengthRecord(race_length)),
          ParseRaceClassRecord(FormatRaceClassRecord(race_class))};
}

// The result of the parse is dropped on purpose: a bad field is no error here, and the fresh
// `line` supplies the cleared values for it and the fields after it.
RaceLine ReadRaceLine(std::string_view record) {
  RaceLine line;
  ParseRaceLine(record, line);
  return line;
}

RaceLine RaceLineAsRead(const RaceLine& line) { return ReadRaceLine(FormatRaceLine(line)); }

std::string FormatRaceLine(const RaceLine& line) {
  console::Record record;
  record.At(kPost.first_column, console::FormatInt(line.post, kPost.width));
  PutText(record, kHorse, line.horse);
  PutReal(record, kRLgth, line.rlgth);
  PutReal(record, kT1, line.t1);
  PutReal(record, kT2, line.t2);
  PutReal(record, kT3, line.t3);
  PutReal(record, kL1, line.l1);
  PutReal(record, kL2, line.l2);
  PutReal(record, kL3, line.l3);
  PutText(record, kComment, line.comment);
  PutText(record, kTrk, line.trk);
  PutText(record, kS, line.s);
  PutText(record, kCd, line.cd);
  // The asterisks make the reader leave the rating at 0. As this is the last field, no other value
  // is lost with it.
  bool bris_fits = line.bris >= kBrisLow && line.bris <= kBrisHigh;
  record.At(kBrisWritten.first_column, bris_fits ? console::FormatInt(line.bris, kBrisWritten.width)
                                                 : std::string(kBrisWritten.width, '*'));
  return record.PadTo(kLineRecordWidth).Take();
}

// The calls must stay in column order, because the first failure stops all later fields from being
// filled. Asterisks in T2 keep post, horse, RLgth and T1 but leave T2 and everything after it,
// texts included, as the caller passed them.
bool ParseRaceLine(std::string_view record, RaceLine& line) {
  console::FieldReader in(record);
  in.Int(kPost.first_column, kPost.width, line.post);
  in.Text(kHorse.first_column, kHorse.width, line.horse);
  for (auto [field, value] : std::array<std::pair<const Field*, float*>, 7>{{{&kRLgth, &line.rlgth},
                                                                             {&kT1, &line.t1},
                                                                             {&kT2, &line.t2},
                                                                             {&kT3, &line.t3},
                                                                             {&kL1, &line.l1},
                                                                             {&kL2, &line.l2},
                                                                             {&kL3, &line.l3}}}) {
    in.Real(field->first_column, field->width, field->decimals, *value);
  }
  in.Text(kComment.first_column, kComment.width, line.comment);
  in.Text(kTrk.first_column, kTrk.width, line.trk);
  in.Text(kS.first_column, kS.width, line.s);
  in.Text(kCd.first_column, kCd.width, line.cd);
  in.Int(kBrisRead.first_column, kBrisRead.width, line.bris);
  return in.ok();
}

}  // namespace trans
