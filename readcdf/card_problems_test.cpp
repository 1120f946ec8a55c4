#include "readcdf/card_problems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "readcdf/byte_stream.h"
#include "readcdf/card_reading.h"
#include "readcdf/card_writer.h"
#include "readcdf/drf_fields.h"
#include "readcdf/drf_format.h"
#include "readcdf/drf_record.h"
#include "readcdf/drf_scanner.h"
#include "readcdf/read_beside.h"
#include "readcdf/test_drf_record.h"
#include "readcdf/vendor_form.h"
#include "tests/expected_messages.h"

namespace readcdf {
namespace {

namespace expected = tests::expected;

// The texts go into the record as given, so a case can use a blank race number, "X1" or "02" to
// test how such fields are read.
struct Horse {
  std::string race, post, program, name;
  std::string track = "GP ", date = "20251227";
};

// The fields of a horse's record: the typical record with the horse's race, post, program number
// and name, at its track and date.
std::vector<std::string> Fields(const Horse& horse) {
  // Fields not set here stay those of the typical record, so the horses of a file differ only in
  // what the case is about.
  DrfRecord r = test_drf::TypicalRecord();
  r.Text(drf::kTrack, horse.track);
  r.Text(drf::kRaceDate, horse.date);
  r.Set(drf::kRaceNumber, horse.race);
  r.Set(drf::kPostPosition, horse.post);
  r.TextOrEmpty(drf::kProgramNumber, horse.program);
  r.Text(drf::kHorseName, horse.name);
  return r.fields();
}

std::string Line(const Horse& horse) { return DrfRecord::JoinFields(Fields(horse)); }

// The record without its last field.
std::string Short(const Horse& horse) {
  // This leaves 1434 fields and one comma too few, so a scan by field positions looks for the
  // missing comma in the next record.
  std::vector<std::string> fields = Fields(horse);
  fields.pop_back();
  return DrfRecord::JoinFields(fields);
}

const Horse kAlpha{" 1", " 1", "1", "ALPHA"};
const Horse kBravo{" 1", " 2", "1A", "BRAVO"};
const Horse kCharlie{" 1", " 3", "2", "CHARLIE"};
// Post and program number are the same as ALPHA's; only the race keeps this from being a repeated
// horse.
const Horse kDelta{" 2", " 1", "1", "DELTA"};

std::string WholeCard() { return Line(kAlpha) + Line(kBravo) + Line(kCharlie) + Line(kDelta); }

// The bytes handed out in blocks of `block` bytes.
class BlockSource : public ByteSource {
 public:
  BlockSource(const std::string& bytes, size_t block) : bytes_(bytes), block_(block) {}

 private:
  bool Refill() override {
    if (at_ >= bytes_.size()) return false;
    const size_t size = std::min(block_, bytes_.size() - at_);
    next_ = bytes_.data() + at_;
    end_ = next_ + size;
    at_ += size;
    return true;
  }

  const std::string& bytes_;
  size_t block_;
  size_t at_ = 0;
};

// How a file is read as it comes: as the dialogue reads it (each block's fields once the scan
// has taken it, the scan's progress stops), or as pacecard reads a pipe (the same blocks, the
// horses' starts) or a file it scanned first (every start given before the first record).
enum class Way { kDialogue, kPipe, kStartsFirst };

// Reads `bytes` the `way` given, in blocks of `block`, into `matcher`; `given` is called after
// each record is given to it. `in_vendor_form`: the dialogue's and the pipe's ways read the bytes
// through VendorFormSource, as the programs do.
void ReadAsItComes(
    const std::string& bytes, Way way, size_t block, int npp, ScanMatcher& matcher,
    const std::function<void()>& given = [] {}, bool in_vendor_form = false) {
  DrfFieldReader fields;
  fields.SendRecordsTo([&](VendorRecord&& record) {
    matcher.Record(std::move(record));
    given();
  });
  BlockSource blocks(bytes, block);
  VendorFormSource vendor_form(blocks);
  ByteSource& source = in_vendor_form ? static_cast<ByteSource&>(vendor_form) : blocks;
  uint64_t taken = 0;
  WatchedSource watched(
      source,
      [&](std::string_view piece) {
        taken += piece.size();
        if (way != Way::kStartsFirst) {
          matcher.NoHorseBefore(taken);
          fields.Feed(piece);
        }
      },
      true);
  StringOutput stream;
  CountedOutput counted(stream);
  if (way == Way::kStartsFirst) {
    StringSource whole(bytes);
    WatchedSource positioned(whole, [](std::string_view) {});
    matcher.Start(0, 0);
    ScanDrfFrom(positioned, stream, npp, [&] {
      matcher.Start(positioned.position(), stream.bytes().size());
      return true;
    });
    matcher.NoHorseBefore(std::numeric_limits<uint64_t>::max());
    for (size_t at = 0; at < bytes.size(); at += block) {
      fields.Feed(std::string_view(bytes).substr(at, block));
    }
    taken = bytes.size();
  } else if (way == Way::kDialogue) {
    ScanDrf(watched, counted, npp, [&](int) { matcher.Stop(watched.position(), counted.count()); });
  } else {
    matcher.Start(0, 0);
    ScanDrfFrom(watched, stream, npp, [&] {
      matcher.Start(watched.position(), stream.bytes().size());
      return true;
    });
    while (watched.Get() != EOF) {
    }
  }
  fields.Finish();
  matcher.Finish(taken, stream.bytes().size());
}

constexpr Way kWays[] = {Way::kDialogue, Way::kPipe, Way::kStartsFirst};
constexpr size_t kBlocks[] = {1, 7, 4096};

// The file through READCDF's way of reading it: the vendor's fields from the scan's own blocks,
// and where the scan stood at each progress call. Also the starts as pacecard's scan from a horse
// start gives them, which must be the same.
struct Scan {
  std::vector<VendorRecord> records;
  std::vector<HorseStart> starts;
  std::vector<HorseStart> starts_from_a_horse;
  size_t stream_size = 0;
  ScanOfRecords of_records;
  std::vector<CardProblem> problems;
  std::optional<platform::Failure> not_a_card;  // for a file that is not a card
};

Scan Read(const std::string& bytes, int npp = 4) {
  Scan scan;
  DrfFieldReader fields;
  StringSource source(bytes);
  WatchedSource watched(source, [&fields](std::string_view block) { fields.Feed(block); });
  StringOutput stream;
  CountedOutput counted(stream);
  std::vector<HorseStart> stops;
  ScanDrf(watched, counted, npp, [&](int) {
    stops.push_back({watched.position(), counted.count()});
  });
  fields.Finish();
  scan.records = fields.TakeRecords();
  scan.stream_size = stream.bytes().size();
  EXPECT_EQ(counted.count(), scan.stream_size);
  scan.starts = StartsFromStops(stops, bytes.size(), scan.records);

  StringSource again(bytes);
  WatchedSource positioned(again, [](std::string_view) {});
  StringOutput again_stream;
  scan.starts_from_a_horse.push_back({0, 0});
  ScanDrfFrom(positioned, again_stream, npp, [&] {
    scan.starts_from_a_horse.push_back({positioned.position(), again_stream.bytes().size()});
    return true;
  });

  scan.of_records = MatchScanToRecords(scan.starts, scan.stream_size, npp, scan.records);
  platform::Result<std::vector<CardProblem>> problems =
      FindCardProblems("CARD.DRF", scan.records, scan.of_records);
  if (problems.ok()) {
    scan.problems = std::move(*problems);
  } else {
    scan.not_a_card = std::move(problems).failure();
  }
  return scan;
}

// A problem in one line: its kind, line, other line and records, its races, the post, program
// number and name of its horse, and its message.
std::string Summary(const CardProblem& problem) {
  static const char* const kKinds[] = {"field count", "lost horse", "second card", "repeated",
                                       "race number"};
  std::string summary = std::string(kKinds[static_cast<int>(problem.kind)]) + " " +
                        std::to_string(problem.line) + "/" + std::to_string(problem.other_line) +
                        "/" + std::to_string(problem.records) + " races";
  for (int race : problem.races) summary += " " + std::to_string(race);
  return summary + " [" + problem.post + "|" + problem.program + "|" + problem.name + "] " +
         problem.message;
}

struct Case {
  const char* what;
  std::string bytes;
  std::vector<std::string> problems;  // their summaries
  std::vector<int> record_of_horse;   // of the whole horses read
};

TEST(CardProblems, NamesEachKindOfDamage) {
  const std::string not_a_card = "not a card 0/0/0 races [||] " + expected::kNotADrfFile;
  const std::vector<Case> cases = {
      {"a whole card", WholeCard(), {}, {0, 1, 2, 3}},
      {"an empty file", "", {"not a card 0/0/0 races [||] " + expected::kEmptyFile}, {}},
      {"a text file", "race,post,name\r\n1,2,ALPHA\r\n", {not_a_card}, {}},
      {"bytes of every value", std::string("\0\x01\xff\"\r\n,,\x80\n", 10), {not_a_card}, {}},
      {"whole records without a race number", Line({"X1", " 1", "1", "ALPHA"}), {not_a_card}, {0}},
      // ALPHA's steps take the first comma of BRAVO's record; the next horse starts after its
      // line end.
      {"a record one field short",
       Short(kAlpha) + Line(kBravo) + Line(kCharlie) + Line(kDelta),
       {"field count 1/0/0 races 1 [1|1|ALPHA] " +
            expected::ReadByFieldPositions(1434, expected::Horse("ALPHA", "1", "1")),
        "lost horse 2/1/0 races 1 [2|1A|BRAVO] " +
            expected::LostHorse(expected::Horse("BRAVO", "1", "1A"), 1)},
       {0, 2, 3}},
      {"a short record without a name or a program number, control bytes in the next name",
       Short({" 1", " 1", "", ""}) + Line({" 1", " 2", "1A", "BR\x01VO "}) + Line(kCharlie),
       {"field count 1/0/0 races 1 [1||] " +
            expected::ReadByFieldPositions(1434, expected::Horse("", "1", "")),
        "lost horse 2/1/0 races 1 [2|1A|BR?VO] " +
            expected::LostHorse(expected::Horse("BR?VO", "1", "1A"), 1)},
       {0, 2}},
      // DELTA's steps meet the end of the file looking for their last comma, which is read by no
      // step: its horse is whole.
      {"the last record one field short",
       Line(kAlpha) + Line(kBravo) + Line(kCharlie) + Short(kDelta),
       {"field count 4/0/0 races 2 [1|1|DELTA] " +
        expected::ReadByFieldPositions(1434, expected::Horse("DELTA", "2", "1"))},
       {0, 1, 2, 3}},
      {"a file cut off after a horse's name",
       Line(kAlpha) + Line(kBravo) +
           [] {
             std::vector<std::string> fields = Fields(kCharlie);
             fields.resize(drf::kHorseName);
             return DrfRecord::JoinFields(fields, "");
           }(),
       {"field count 3/0/0 races 1 [3|2|CHARLIE] " +
        expected::CutOffByTheFileEnd(45, expected::Horse("CHARLIE", "1", "2"))},
       {0, 1}},
      {"a record with extra fields",
       Line(kAlpha) +
           [] {
             std::vector<std::string> fields = Fields(kBravo);
             fields.insert(fields.end(), {"", "\"more\""});
             return DrfRecord::JoinFields(fields);
           }() +
           Line(kCharlie),
       {"field count 2/0/0 races 1 [2|1A|BRAVO] " +
        expected::ReadByFieldPositions(1437, expected::Horse("BRAVO", "1", "1A"))},
       {0, 1, 2}},
      // The same race and post at another track is no repeat.
      {"two cards joined, and a third",
       Line(kAlpha) + Line(kBravo) + Line({" 1", " 1", "1", "CHARLIE", "SA ", "20251227"}) +
           Line({" 2", " 1", "1", "DELTA", "SA", "20251227"}) +
           Line({" 3", " 1", "1", "ECHO", "GP", "20251228"}) + Line(kCharlie),
       {"second card 3/0/2 races 1 2 [||] " +
            expected::AnotherCard(2, "SA 20251227", "GP 20251227"),
        "second card 5/0/1 races 3 [||] " + expected::AnotherCard(1, "GP 20251228", "GP 20251227")},
       {0, 1, 2, 3, 4, 5}},
      {"a race and post given twice",
       Line(kAlpha) + Line(kBravo) + Line({" 1", "02", "2", "CHARLIE"}) + Line(kDelta),
       {"repeated 3/2/0 races 1 [02|2|CHARLIE] " +
        expected::GivenTwice("1", "02", "CHARLIE", "2", 2, "BRAVO", "1A")},
       {0, 1, 2, 3}},
      {"race numbers outside 1 to 99",
       Line({" 0", " 1", "1", "ALPHA"}) + Line({"-1", " 2", "1A", "BRAVO"}) +
           Line({"X1", " 3", "2", "CHARLIE"}) + Line({"  ", " 4", "3", "DELTA"}) + Line(kDelta),
       {"race number 1/0/0 races 0 [1|1|ALPHA] " + expected::RaceOutOfRange("0", "ALPHA", "1", "1"),
        "race number 2/0/0 races -1 [2|1A|BRAVO] " +
            expected::RaceOutOfRange("-1", "BRAVO", "2", "1A"),
        "race number 3/0/0 races [3|2|CHARLIE] " +
            expected::RaceOutOfRange("X1", "CHARLIE", "3", "2"),
        "race number 4/0/0 races [4|3|DELTA] " + expected::RaceOutOfRange("", "DELTA", "4", "3")},
       {0, 1, 2, 3, 4}},
      // A horse that begins at an empty line reads the record after it.
      {"empty lines between records and at the end",
       Line(kAlpha) + "\r\n" + Line(kBravo) + "\n\r\n" + Line(kCharlie) + "\r\n\r\n",
       {},
       {0, 2, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Scan scan = Read(c.bytes);
    std::vector<std::string> problems;
    for (const CardProblem& problem : scan.problems) problems.push_back(Summary(problem));
    if (scan.not_a_card) {
      // A file that is not a card fails, naming the file, and has no problem of its own.
      EXPECT_TRUE(scan.problems.empty());
      EXPECT_EQ(scan.not_a_card->kind, platform::Failure::Kind::kNotACard);
      EXPECT_EQ(scan.not_a_card->file, "CARD.DRF");
      problems.push_back("not a card 0/0/0 races [||] " + scan.not_a_card->what);
    }
    EXPECT_EQ(problems, c.problems);
    EXPECT_EQ(scan.of_records.record_of_horse, c.record_of_horse);
    // Read as it comes, whatever the blocks: the same problems, the same horses' records.
    std::vector<int> lines_of_horses;
    for (int r : c.record_of_horse) lines_of_horses.push_back(r < 0 ? -1 : r + 1);
    for (Way way : kWays) {
      for (size_t block : kBlocks) {
        SCOPED_TRACE(testing::Message()
                     << "way " << static_cast<int>(way) << ", blocks of " << block);
        CardReading reading(4);
        ReadAsItComes(c.bytes, way, block, 4, reading.matcher());
        platform::Result<CardReading::Outcome> read = reading.Finish("CARD.DRF");
        std::vector<std::string> streamed;
        std::vector<int> lines;
        if (read.ok()) {
          for (const CardProblem& problem : read->problems) streamed.push_back(Summary(problem));
          for (int r : read->record_of_horse) {
            lines.push_back(r < 0 ? -1 : read->records[static_cast<size_t>(r)].line);
          }
          // The first record is kept, then only the horses' records.
          ASSERT_FALSE(read->records.empty());
          EXPECT_EQ(read->records.front().line, 1);
          EXPECT_LE(read->records.size(), lines.size() + 1);
        } else {
          streamed.push_back("not a card 0/0/0 races [||] " + read.failure().what);
        }
        EXPECT_EQ(streamed, c.problems);
        if (read.ok()) {
          EXPECT_EQ(lines, lines_of_horses);
        }
      }
    }
    // READCDF's scan and pacecard's scan from a horse start begin the same horses at the same
    // places.
    ASSERT_EQ(scan.starts.size(), scan.starts_from_a_horse.size());
    for (size_t k = 0; k < scan.starts.size(); ++k) {
      EXPECT_EQ(scan.starts[k].file_position, scan.starts_from_a_horse[k].file_position) << k;
      EXPECT_EQ(scan.starts[k].stream_size, scan.starts_from_a_horse[k].stream_size) << k;
    }
  }
}

TEST(CardProblems, ReadsEveryRecordOfAWholeCardWhateverTheLines) {
  // The block length changes with NPP, from 189 to 615, and all four horses must be found whole at
  // each.
  for (int npp = 1; npp <= 4; ++npp) {
    const Scan scan = Read(WholeCard(), npp);
    EXPECT_TRUE(scan.problems.empty()) << npp;
    EXPECT_EQ(scan.of_records.reading, std::vector<RecordReading>(4, RecordReading::kRead)) << npp;
  }
}

TEST(CardProblems, KindsHaveNamesForFiles) {
  const std::vector<std::pair<CardProblemKind, std::string>> names = {
      {CardProblemKind::kFieldCount, "field_count"},
      {CardProblemKind::kLostHorse, "lost_horse"},
      {CardProblemKind::kSecondCard, "second_card"},
      {CardProblemKind::kRepeatedHorse, "repeated_horse"},
      {CardProblemKind::kRaceOutOfRange, "race_out_of_range"},
      {CardProblemKind::kReadOtherwise, "read_otherwise"}};
  for (const auto& [kind, name] : names) EXPECT_EQ(ProblemKindName(kind), name);
}

TEST(CardProblems, ProblemLinesNameTheFileAndTheLineAndStopAtTen) {
  // Short records, each followed by an empty line: the second of each two is lost.
  std::string bytes = Line(kDelta);
  for (int k = 1; k <= 12; ++k) {
    bytes += Short({" 1", (k < 10 ? " " : "") + std::to_string(k), "1", "ALPHA"}) + "\r\n";
  }
  const Scan scan = Read(bytes);
  ASSERT_EQ(scan.problems.size(), 12u);
  const std::vector<std::string> lines = ProblemLines("ABC0501.DRF", scan.problems);
  ASSERT_EQ(lines.size(), kMostProblemLines + 1);
  const std::string alpha = expected::Horse("ALPHA", "1", "1");
  EXPECT_EQ(lines[0],
            expected::AtLine("ABC0501.DRF", 2, expected::ReadByFieldPositions(1434, alpha)));
  EXPECT_EQ(lines[1],
            expected::AtLine("ABC0501.DRF", 4,
                             expected::LostHorse(alpha, 2) + "; " + expected::FieldCount(1434)));
  EXPECT_EQ(lines[9].substr(0, 21), "ABC0501.DRF line 20: ");
  EXPECT_EQ(lines[10], "ABC0501.DRF: 2 more problems");
  // A file that is not a card has no problem lines: it fails.
  const Scan empty = Read("");
  EXPECT_TRUE(empty.problems.empty());
  ASSERT_TRUE(empty.not_a_card.has_value());
  EXPECT_EQ(*empty.not_a_card, platform::Failure::NotACard("CARD.DRF", expected::kEmptyFile));
}

// Counts the records a matcher holds: given to it and not yet handed on.
class HeldRecords : public ScanListener {
 public:
  void Given() {
    ++given_;
    most_ = std::max(most_, given_ - handed_on_);
  }
  size_t most() const { return most_; }
  size_t handed_on() const { return handed_on_; }

 private:
  void Passed(const VendorRecord&, int) override { ++handed_on_; }
  void Began(const VendorRecord&) override { ++handed_on_; }
  void Read(VendorRecord&&, bool) override {}
  void ReadWithoutRecord() override {}

  size_t given_ = 0, handed_on_ = 0, most_ = 0;
};

// A card read as the dialogue reads it: in the vendor's form, the records matched to the scan's
// horses, the heads of the stream's horses compared with their records. `stream`, when given,
// gets the card stream.
platform::Result<CardReading::Outcome> ReadingOf(const std::string& bytes,
                                                 std::string* stream_bytes = nullptr) {
  CardReading reading(4);
  StringSource source(bytes);
  VendorFormSource vendor_form(source);
  ReadBesideScan watched(vendor_form, reading);
  StringOutput stream;
  CountedOutput counted(stream);
  ScanDrf(watched.source(), counted, 4,
          [&](int) { reading.matcher().Stop(watched.position(), counted.count()); });
  watched.Finish();
  reading.matcher().Finish(watched.position(), counted.count());
  if (stream_bytes != nullptr) *stream_bytes = stream.bytes();
  return reading.Finish("CARD.DRF", HorseHeads(stream.bytes(), 4));
}

std::vector<std::string> ProblemLinesOfReading(const std::string& bytes) {
  platform::Result<CardReading::Outcome> read = ReadingOf(bytes);
  if (!read.ok()) return {read.failure().what};
  return ProblemLines("CARD.DRF", read->problems);
}

TEST(CardProblems, AHorseTheScanReadsOtherwiseThanItsRecordIsNamedUnderTheRecordsFields) {
  // The scan copies two bytes of race, drops one as their comma, copies two of post, and keeps
  // ten bytes of the name: a field of more bytes is read otherwise.
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Horse race_100{"100", " 3", "2", "CHARLIE"};
  const Horse post_123{" 1", "123", "1A", "BRAVO"};
  const Horse long_name{" 1", " 1", "1", "ALPHA CENTAURI"};
  const std::vector<Case> cases = {
      {"the whole card", WholeCard(), {}},
      {"race 100: \"100, 3,\" read as race 10, post \", \"",
       Line(kAlpha) + Line(kBravo) + Line(race_100) + Line(kDelta),
       {expected::AtLine("CARD.DRF", 3,
                         expected::ReadOtherwise("100", "3", "CHARLIE", "10", ",", "CHARLIE")),
        expected::AtLine("CARD.DRF", 3, expected::RaceOutOfRange("100", "CHARLIE", "3", "2"))}},
      {"post 123: read as post 12",
       Line(kAlpha) + Line(post_123) + Line(kCharlie) + Line(kDelta),
       {expected::AtLine("CARD.DRF", 2,
                         expected::ReadOtherwise("1", "123", "BRAVO", "1", "12", "BRAVO"))}},
      {"a name longer than the card keeps is the same name",
       Line(long_name) + Line(kBravo) + Line(kCharlie) + Line(kDelta),
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ProblemLinesOfReading(c.bytes), c.lines);
  }
}

TEST(CardReading, AHorseWhoseNameTheScanReadsOtherwiseTakesItsRecordsHead) {
  // Bravo's purse has ten digits, one more than its item: the scan copies nine, takes the tenth
  // for the claiming price and is a field early from there, so that the name's step reads the
  // empty morning line, its comma dropped as the name's quote, and stops at the name's own quote:
  // no name. The record's fields are sound: the head takes its name.
  std::vector<std::string> bravo = Fields(kBravo);
  bravo[drf::kPurse - 1] = "2000000000";
  bravo[drf::kMorningLine - 1] = "";
  const std::string bytes =
      Line(kAlpha) + DrfRecord::JoinFields(bravo) + Line(kCharlie) + Line(kDelta);
  std::string stream;
  platform::Result<CardReading::Outcome> read = ReadingOf(bytes, &stream);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(ProblemLines("CARD.DRF", read->problems),
            std::vector<std::string>{expected::AtLine(
                "CARD.DRF", 2, expected::ReadOtherwise("1", "2", "BRAVO", "1", "2", "no name"))});
  ASSERT_EQ(read->record_heads.size(), 1u);
  EXPECT_EQ(read->record_heads[0].horse, 1u);
  const size_t block = 47 + 142 * 4, name_at = HorseHeadLength() - 10;
  EXPECT_EQ(stream.substr(block + name_at, 10), "          ") << "the scan read no name";
  EXPECT_EQ(read->record_heads[0].head, stream.substr(block, name_at) + "BRAVO     ");
  // A horse read as its record holds it takes no head.
  platform::Result<CardReading::Outcome> whole = ReadingOf(WholeCard());
  ASSERT_TRUE(whole.ok());
  EXPECT_TRUE(whole->record_heads.empty());
}

// The head of a horse's block as the scan writes it: race, post, the race's items between them
// and the name (distance, surface, race type, age and sex, purse, claiming price, a blank), the
// name.
std::string Head(const std::string& race, const std::string& post, const std::string& name) {
  return race + post + "  1210" + " D " + "M  " + "BON " + "    20000" + "   12500" + " " + name;
}

VendorRecord RecordOf(const std::string& race, const std::string& post, const std::string& name) {
  VendorRecord record;
  record.line = 1;
  record.race_number = race;
  record.post = post;
  record.name = name;
  return record;
}

TEST(RecordHeads, TheRecordsRacePostAndNameAreWrittenAsTheScanWritesAVendorsRecord) {
  ASSERT_EQ(Head(" 1", " 1", "ALPHA     ").size(), HorseHeadLength());
  struct Case {
    const char* what;
    VendorRecord record;
    std::string scanned;
    std::optional<std::string> taken;
  };
  const std::vector<Case> cases = {
      {"fits: the name read as the morning line", RecordOf(" 4", " 6", "ZEPHYR CANYON"),
       Head(" 4", " 6", "12.00,    "), Head(" 4", " 6", "ZEPHYR CAN")},
      {"fits: race and post right-justified, blanks before; an item read alike keeps its bytes",
       RecordOf("7", "9", "BRAVO"), Head("07", "1,", "BRAVO     "), Head("07", " 9", "BRAVO     ")},
      {"fits: two digits", RecordOf("10", "12", "ALPHA"), Head(" 1", "0,", "ALPHA     "),
       Head("10", "12", "ALPHA     ")},
      {"fits: a short name, blanks after", RecordOf(" 1", " 2", "BO"),
       Head(" 1", " 2", "ALPHA     "), Head(" 1", " 2", "BO        ")},
      {"fits: a name longer than the item, its first ten bytes",
       RecordOf(" 1", " 2", "ALPHA CENTAURI"), Head(" 1", " 2", "CENTAURI  "),
       Head(" 1", " 2", "ALPHA CENT")},
      {"race 100", RecordOf("100", " 6", "ZEPHYR CANYON"), Head("10", ", ", "ZEPHYR CAN"),
       std::nullopt},
      {"race 0", RecordOf(" 0", " 6", "ZEPHYR CANYON"), Head(" 1", " 6", "ZEPHYR CAN"),
       std::nullopt},
      {"race -1", RecordOf("-1", " 6", "ZEPHYR CANYON"), Head(" 1", " 6", "ZEPHYR CAN"),
       std::nullopt},
      {"post 123", RecordOf(" 1", "123", "BRAVO"), Head(" 1", "12", "BRAVO     "), std::nullopt},
      {"a race that is no number", RecordOf("1320x", " 1", "SWIFT ARROW"),
       Head("??", "??", "SWIFT ARRO"), std::nullopt},
      {"no post", RecordOf(" 1", "", "SWIFT ARROW"), Head(" 1", " 1", "          "), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(HeadOfRecord(c.record, c.scanned), c.taken);
  }
}

TEST(RecordHeads, OnlyTheHeadsBytesOfTheHorsesNamedChangeInTheStreamOrInAnyBlockOfIt) {
  // Three horses at NPP 1, blocks of 189 bytes: the first and the third take their record's head.
  const size_t block = 47 + 142;
  std::string stream;
  for (int i = 0; i < 3 * static_cast<int>(block); ++i) stream += static_cast<char>('a' + i % 26);
  const std::vector<RecordHead> heads = {{0, Head(" 4", " 6", "ZEPHYR CAN")},
                                         {2, Head("10", "12", "ALPHA     ")}};
  std::string expected = stream;
  expected.replace(0, HorseHeadLength(), heads[0].head);
  expected.replace(2 * block, HorseHeadLength(), heads[1].head);

  std::string whole = stream;
  TakeRecordHeads(whole, 1, heads);
  EXPECT_EQ(whole, expected);
  // As the dialogue reads "PGFILE" into the card file: in blocks, of which some fall inside a head.
  for (size_t size : {size_t{1}, size_t{7}, size_t{48}, size_t{100}, size_t{4096}}) {
    SCOPED_TRACE(size);
    BlockSource blocks(stream, size);
    RecordHeadsSource taken(blocks, 1, heads);
    std::string read;
    for (std::string_view bytes; !(bytes = taken.Available()).empty(); taken.Take(bytes.size())) {
      read += bytes;
    }
    EXPECT_EQ(read, expected);
  }
}

TEST(CardReading, HoldsAFewRecordsWhateverTheLines) {
  // Horses between many empty lines, lines of a byte, a line feed inside quotes, a line longer
  // than any record: the records no horse can begin at any more are handed on at once, also when
  // read in the vendor's form.
  const std::string filler = std::string(30000, '\n') + std::string(20000, '\r') +
                             std::string(10000, 'x') + "\n" + std::string(100000, 'y') + "\n" +
                             [] {
                               std::string lines;
                               for (int k = 0; k < 20000; ++k) lines += "x\r\n";
                               return lines;
                             }() +
                             "\"a\nb\"\n";
  const std::string bytes = filler + Line(kAlpha) + filler + Line(kBravo) + filler;
  for (bool in_vendor_form : {false, true}) {
    for (Way way : kWays) {
      SCOPED_TRACE(testing::Message()
                   << static_cast<int>(way) << (in_vendor_form ? " vendor" : ""));
      HeldRecords held;
      ScanMatcher matcher(4, held);
      ReadAsItComes(
          bytes, way, 4096, 4, matcher, [&] { held.Given(); }, in_vendor_form);
      EXPECT_GT(held.handed_on(), 150000u);
      EXPECT_LE(held.most(), 10u);
    }
  }
}

TEST(CardReading, KeepsTheFirstProblemsAndCountsTheRest) {
  // A card, then twelve lines of a byte: the horse begun at the first runs over the others to
  // the end of the file, and its problem is known only there.
  std::string bytes = Line(kAlpha);
  for (int k = 0; k < 12; ++k) bytes += "x\n";
  const std::string none = expected::Horse("", "none", "");
  for (Way way : kWays) {
    SCOPED_TRACE(static_cast<int>(way));
    CardReading reading(4, 5);
    ReadAsItComes(bytes, way, 4096, 4, reading.matcher());
    platform::Result<CardReading::Outcome> read = reading.Finish("CARD.DRF");
    ASSERT_TRUE(read.ok());
    ASSERT_EQ(read->problems.size(), 5u);
    EXPECT_EQ(read->problems_not_kept, 7u);
    EXPECT_EQ(read->problems[0].line, 2);
    EXPECT_EQ(read->problems[0].message, expected::CutOffByTheFileEnd(1, none));
    for (int k = 1; k < 5; ++k) {
      EXPECT_EQ(read->problems[k].line, k + 2);
      EXPECT_EQ(read->problems[k].message,
                expected::LostHorse(none, 2) + "; " + expected::FieldCount(1));
    }
    const std::vector<std::string> lines =
        ProblemLines("CARD.DRF", read->problems, read->problems_not_kept);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines.back(), "CARD.DRF: 7 more problems");
  }
  // Ten kept, two more: the line after the tenth counts them.
  CardReading reading(4, 10);
  ReadAsItComes(bytes, Way::kDialogue, 4096, 4, reading.matcher());
  platform::Result<CardReading::Outcome> read = reading.Finish("CARD.DRF");
  ASSERT_TRUE(read.ok());
  const std::vector<std::string> lines =
      ProblemLines("CARD.DRF", read->problems, read->problems_not_kept);
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines.back(), "CARD.DRF: 2 more problems");
}

}  // namespace
}  // namespace readcdf
