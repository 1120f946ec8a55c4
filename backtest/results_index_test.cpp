// The results found in past lines: one vote per horse, the most votes kept, a tie dropped, the
// earliest writing of the names; and whether a horse started on a day.
#include "backtest/results_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scratch_directory.h"
#include "readcdf/drf_format.h"
#include "readcdf/drf_record.h"

namespace backtest {
namespace {

namespace drf = readcdf::drf;

struct PastLine {
  const char* date;
  const char* track;
  const char* race;
  const char* winner;
  const char* second;
  const char* third;
};

// A horse's record whose lines 1, 2, ... are `lines`, on a card of the day `today` (none: no
// date).
std::string Horse(const std::string& name, const std::vector<PastLine>& lines,
                  const std::string& today = "") {
  readcdf::DrfRecord r = readcdf::DrfRecord::WithFiller();
  r.Text(drf::kHorseName, name);
  if (!today.empty()) r.Text(drf::kRaceDate, today);
  for (int line = 1; line <= drf::kLinesPerRun; ++line) {
    const bool has = static_cast<size_t>(line) <= lines.size();
    const PastLine l = has ? lines[line - 1] : PastLine{"", "", "", "", "", ""};
    r.Text(drf::Field(drf::kPastRaceDate, line), l.date);
    r.Text(drf::Field(drf::kPastTrack, line), l.track);
    r.Set(drf::Field(drf::kPastRaceNumber, line), l.race);
    r.Text(drf::Field(drf::kFinisherNames, line), l.winner);
    r.Text(drf::Field(drf::kFinisherNames + drf::kLinesPerRun, line), l.second);
    r.Text(drf::Field(drf::kFinisherNames + 2 * drf::kLinesPerRun, line), l.third);
  }
  return r.Line();
}

const RaceKey kRace1{20260301, "AAA", 1};
const RaceKey kRace2{20260301, "AAA", 2};
const RaceKey kRace3{20260301, "AAA", 3};

TEST(ResultsIndex, TheNamesMostHorsesGive) {
  platform::ScratchDirectory scratch;
  const PastLine r1 = {"20260301", "AAA", "1", "Alpha (IRE)", "Bravo", "Charlie"};
  const PastLine r1_other_writing = {"20260301", "AAA ", " 1", "ALPHA", "bravo", "CHARLIE"};
  const PastLine r1_wrong = {"20260301", "AAA", "1", "Bravo", "Alpha", "Charlie"};
  const PastLine r2_a = {"20260301", "AAA", "2", "Delta", "Echo", "Fox"};
  const PastLine r2_b = {"20260301", "AAA", "2", "Echo", "Delta", "Fox"};
  const PastLine r3 = {"20260301", "AAA", "3", "Golf", "Hotel", "India"};
  const PastLine elsewhere = {"20260301", "BBB", "1", "Juliet", "Kilo", "Lima"};
  // Card 0: race 1 by three horses, one of them wrong; race 2 a tie of one horse each way, the
  // second horse's vote twice over (on both cards) counting once.
  platform::ScratchDirectory::Write(
      "ONE.DRF", Horse("H1", {r1}) + Horse("H2", {{"20260215", "AAA", "4", "X", "Y", "Z"}, r1}) +
                     Horse("H3", {r1_wrong}) + Horse("H4", {r2_a}) + Horse("H5", {r2_b}) +
                     Horse("H6", {elsewhere}));
  // Card 1, later: a fourth horse for race 1 with the names written otherwise, H5 again.
  platform::ScratchDirectory::Write(
      "TWO.DRF", Horse("H7", {r1_other_writing}) + Horse("H5", {r2_b}) + Horse("H8", {r3}));
  // The cards read from their files, and from their bytes in memory (as the web page holds them).
  for (const bool from_bytes : {false, true}) {
    SCOPED_TRACE(from_bytes ? "from their bytes" : "from their files");
    ResultsIndex index;
    index.WantRace(kRace1);
    index.WantRace(kRace2);             // race 3 is not wanted
    for (const size_t card : {1, 0}) {  // the cards in any order
      const std::string path = card == 0 ? "ONE.DRF" : "TWO.DRF";
      if (from_bytes) {
        index.ReadCardBytes(card, platform::ScratchDirectory::Read(path));
      } else {
        ASSERT_TRUE(index.ReadCard(card, path).ok());
      }
    }

    const RaceResultFound one = index.ResultOf(kRace1);
    EXPECT_EQ(one.kind, RaceResultFound::Kind::kFound);
    EXPECT_EQ(one.votes, 3);
    EXPECT_EQ(one.names, (std::array<std::string, 3>{"Alpha (IRE)", "Bravo", "Charlie"}));
    EXPECT_EQ(one.keys, (std::array<std::string, 3>{"ALPHA", "BRAVO", "CHARLIE"}));

    const RaceResultFound two = index.ResultOf(kRace2);
    EXPECT_EQ(two.kind, RaceResultFound::Kind::kTie);
    EXPECT_EQ(two.votes, 1);

    EXPECT_EQ(index.ResultOf(kRace3).kind, RaceResultFound::Kind::kNone);
    EXPECT_EQ(index.ResultOf({20260301, "BBB", 1}).kind, RaceResultFound::Kind::kNone);
  }
}

TEST(ResultsIndex, AHorseDidNotStartWhenALaterLineHasNoneOfThatDay) {
  platform::ScratchDirectory scratch;
  const PastLine before = {"20260220", "AAA", "5", "A", "B", "C"};
  const PastLine that_day = {"20260301", "AAA", "1", "A", "B", "C"};
  const PastLine later = {"20260320", "CCC", "2", "D", "E", "F"};
  platform::ScratchDirectory::Write("LATER.DRF", Horse("Ran", {later, that_day, before}) +
                                                     Horse("Scratched", {later, before}) +
                                                     Horse("Sea-Biscuit", {later, before}));
  ResultsIndex index;
  for (const char* key : {"RAN", "SCRATCHED", "SEABISCUIT", "GONE"}) index.WantHorse(key, 20260301);
  index.WantHorse("SCRATCHED", 20260320);
  ASSERT_TRUE(index.ReadCard(0, "LATER.DRF").ok());
  EXPECT_FALSE(index.DidNotStart("RAN", 20260301));
  EXPECT_TRUE(index.DidNotStart("SCRATCHED", 20260301));
  EXPECT_TRUE(index.DidNotStart("SEABISCUIT", 20260301));  // matched by its name's key
  EXPECT_FALSE(index.DidNotStart("GONE", 20260301));       // never seen again: it started
  EXPECT_FALSE(index.DidNotStart("SCRATCHED", 20260320));  // its latest line is that day's
}

TEST(ResultsIndex, ALineOfItsOwnCardsDayOrLaterIsNoVoteNorAStart) {
  platform::ScratchDirectory scratch;
  const PastLine r1 = {"20260301", "AAA", "1", "Alpha", "Bravo", "Charlie"};
  const PastLine r1_other = {"20260301", "AAA", "1", "Bravo", "Alpha", "Charlie"};
  const PastLine after = {"20260320", "CCC", "2", "D", "E", "F"};
  // On the card of race 1's own day, and on one before it, lines of race 1 are no past lines:
  // only the card of 10 March votes, once. H3's line of 20 March, on its card of 10 March, is no
  // start: H3 is not seen after 1 March, so it is not taken for a horse that did not start then.
  platform::ScratchDirectory::Write(
      "ARCHIVE.DRF", Horse("H1", {r1_other}, "20260301") + Horse("H2", {r1_other}, "20260201") +
                         Horse("H3", {after}, "20260310") + Horse("H4", {r1}, "20260310"));
  ResultsIndex index;
  index.WantRace(kRace1);
  index.WantHorse("H3", 20260301);
  ASSERT_TRUE(index.ReadCard(0, "ARCHIVE.DRF").ok());
  const RaceResultFound one = index.ResultOf(kRace1);
  EXPECT_EQ(one.kind, RaceResultFound::Kind::kFound);
  EXPECT_EQ(one.votes, 1);
  EXPECT_EQ(one.names, (std::array<std::string, 3>{"Alpha", "Bravo", "Charlie"}));
  EXPECT_FALSE(index.DidNotStart("H3", 20260301));
}

}  // namespace
}  // namespace backtest
