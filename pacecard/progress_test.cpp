// pacecard's progress: the bar's text, and the choice among a line per card, the bar and the lines
// of finished cards by where standard error goes and how many rows its terminal has.
#include "pacecard/progress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace pacecard {
namespace {

using std::chrono::milliseconds;

TEST(Progress, TheBarShowsTheCardsRacesAndTimesWithinTheTerminalsWidth) {
  struct Case {
    size_t done, cards;
    int64_t races;
    int64_t elapsed_ms;
    int columns;
    std::string line;
  };
  for (const Case& c : std::vector<Case>{
           // Nothing done yet: no time left can be told.
           {0, 209, 0, 0, 80,
            "[....................] 0/209 cards, 0 races, 0:00 elapsed, -:-- left"},
           // 4 s for 12 cards: 197 more take 4 * 197 / 12 = 65.67 s, 1:06 to the nearest second.
           {12, 209, 130, 4000, 80,
            "[#...................] 12/209 cards, 130 races, 0:04 elapsed, 1:06 left"},
           // Half done in 90.5 s: as long again, 90.5 s rounded up; the elapsed time is cut.
           {100, 200, 1000, 90500, 80,
            "[##########..........] 100/200 cards, 1000 races, 1:30 elapsed, 1:31 left"},
           // From an hour on, hours: 1:02:05 for one card, two more take 2:04:10.
           {1, 3, 11, 3725000, 80,
            "[######..............] 1/3 cards, 11 races, 1:02:05 elapsed, 2:04:10 left"},
           {209, 209, 2100, 3599999, 80,
            "[####################] 209/209 cards, 2100 races, 59:59 elapsed, 0:00 left"},
           {1, 1, 1, 61000, 80,
            "[####################] 1/1 cards, 1 race, 1:01 elapsed, 0:00 left"},
           // Narrower: the bar has the 59 columns less its text (48, 49) and "[] ": 8 cells, 7.
           {12, 209, 130, 4000, 60, "[........] 12/209 cards, 130 races, 0:04 elapsed, 1:06 left"},
           {105, 209, 130, 4000, 60, "[###....] 105/209 cards, 130 races, 0:04 elapsed, 0:04 left"},
           // Fewer than 5 cells left: no bar; narrower still, the text is cut.
           {12, 209, 130, 4000, 55, "12/209 cards, 130 races, 0:04 elapsed, 1:06 left"},
           {12, 209, 130, 4000, 30, "12/209 cards, 130 races, 0:04"},
       }) {
    EXPECT_EQ(BarLine(c.done, c.cards, c.races, milliseconds(c.elapsed_ms), c.columns), c.line)
        << c.done << "/" << c.cards << " in " << c.elapsed_ms << " ms on " << c.columns;
  }
}

// A progress of the cards C0, C1, ..., shown on `screen`, timed by `now`, each write kept.
struct Shown {
  Shown(size_t cards, Progress::Screen screen, bool quiet = false) {
    std::vector<std::string> names;
    for (size_t card = 0; card < cards; ++card) names.push_back("C" + std::to_string(card));
    progress = std::make_unique<Progress>(
        names, quiet, screen, [this] { return now; },
        [this](const std::string& bytes) { writes.push_back(bytes); });
  }
  std::string All() const {
    std::string all;
    for (const std::string& bytes : writes) all += bytes;
    return all;
  }
  void At(int64_t ms) { now = std::chrono::steady_clock::time_point(milliseconds(ms)); }

  std::chrono::steady_clock::time_point now{};
  std::vector<std::string> writes;
  std::unique_ptr<Progress> progress;
};

TEST(Progress, ARunOfThreeCardsIsShownByTheScreen) {
  struct Case {
    const char* what;
    Progress::Screen screen;
    bool quiet;
    std::string shown;
  };
  for (const Case& c : std::vector<Case>{
           {"a terminal of 4 rows: a line per card, rewritten in place",
            {true, 4, 80},
            false,
            "C0: waiting\nC1: waiting\nC2: waiting\n"
            "\x1b[2A\rC1: race 1 of 2\x1b[K\x1b[2B\r"
            "\x1b[2A\rC1: race 2 of 2\x1b[K\x1b[2B\r"
            "\x1b[2A\rC1: 2 races, 20 horses\x1b[K\x1b[2B\r"
            "\x1b[3A\rC0: not a card\x1b[K\x1b[3B\r"
            "\x1b[1A\rC2: failed\x1b[K\x1b[1B\r"},
           {"a terminal of 3 rows: the bar",
            {true, 3, 80},
            false,
            "\r[....................] 0/3 cards, 1 race, 0:01 elapsed, -:-- left\x1b[K"
            "\r[....................] 0/3 cards, 2 races, 0:02 elapsed, -:-- left\x1b[K"
            "\r[######..............] 1/3 cards, 2 races, 0:03 elapsed, 0:06 left\x1b[K"
            "\r[#############.......] 2/3 cards, 2 races, 0:04 elapsed, 0:02 left\x1b[K"
            "\r[####################] 3/3 cards, 2 races, 0:06 elapsed, 0:00 left\x1b[K\n"},
           {"not a terminal, whatever its rows: the finished cards in card order",
            {false, 1, 80},
            false,
            "C0: not a card\nC1: 2 races, 20 horses\nC2: failed\n"},
           {"quiet", {true, 3, 80}, true, ""},
       }) {
    Shown shown(3, c.screen, c.quiet);
    shown.At(1000);
    shown.progress->RaceDone(1, 1, 2);
    shown.At(2000);
    shown.progress->RaceDone(1, 2, 2);
    shown.At(3000);
    shown.progress->CardDone(1, "2 races, 20 horses");
    shown.At(4000);
    shown.progress->CardDone(0, "not a card");
    shown.At(6000);
    shown.progress->CardDone(2, "failed");
    shown.progress.reset();
    EXPECT_EQ(shown.All(), c.shown) << c.what;
  }
}

TEST(Progress, ANoteHasALineOfItsOwnWhateverTheScreen) {
  struct Case {
    const char* what;
    Progress::Screen screen;
    bool quiet;
    std::string shown;
  };
  for (const Case& c : std::vector<Case>{
           {"a line per card: the note below them, the cards' lines still found",
            {true, 4, 80},
            false,
            "C0: waiting\nC1: waiting\nC2: waiting\n"
            "out/C1: waits\n"
            "\x1b[3A\rC1: 2 races, 20 horses\x1b[K\x1b[3B\r"},
           {"the bar: the note over it, the bar drawn again below",
            {true, 3, 80},
            false,
            "\r[....................] 0/3 cards, 1 race, 0:01 elapsed, -:-- left\x1b[K"
            "\rout/C1: waits\x1b[K\n"
            "\r[....................] 0/3 cards, 1 race, 0:02 elapsed, -:-- left\x1b[K"
            "\r[######..............] 1/3 cards, 1 race, 0:03 elapsed, 0:06 left\x1b[K\n"},
           {"not a terminal", {false, 24, 80}, false, "out/C1: waits\nC0: 2 races, 20 horses\n"},
           {"quiet: the note alone", {true, 3, 80}, true, "out/C1: waits\n"},
       }) {
    Shown shown(3, c.screen, c.quiet);
    shown.At(1000);
    if (c.screen.rows == 3) shown.progress->RaceDone(1, 1, 2);
    shown.At(2000);
    shown.progress->Note("out/C1: waits");
    shown.At(3000);
    shown.progress->CardDone(c.screen.terminal && c.screen.rows == 4 ? 1 : 0, "2 races, 20 horses");
    shown.progress.reset();
    EXPECT_EQ(shown.All(), c.shown) << c.what;
  }
}

TEST(Progress, TheBarIsShownWhenTheCardsAreMoreThanTheRowsLessOne) {
  struct Case {
    size_t cards;
    bool terminal;
    int rows;
    bool bar;
  };
  for (const Case& c : std::vector<Case>{
           {23, true, 24, false},
           {24, true, 24, true},
           {209, true, 40, true},
           {39, true, 40, false},
           {1, true, 2, false},
           {1, true, 1, true},
           {209, false, 24, false},
       }) {
    Shown shown(c.cards, {c.terminal, c.rows, 80});
    shown.progress->CardDone(0, "1 race, 9 horses");
    ASSERT_FALSE(shown.writes.empty());
    const bool bar = shown.writes.front().rfind("\r[", 0) == 0;
    EXPECT_EQ(bar, c.bar) << c.cards << " cards on " << c.rows << " rows";
    EXPECT_EQ(shown.writes.size(), c.bar || !c.terminal ? 1u : c.cards + 1) << c.cards;
  }
}

TEST(Progress, ABarLeftUnfinishedGetsItsLineFeedAtTheEnd) {
  Shown shown(30, {true, 24, 80});
  shown.progress->RaceDone(3, 1, 8);
  shown.progress.reset();
  ASSERT_EQ(shown.writes.size(), 2u);
  EXPECT_EQ(shown.writes.back(), "\n");
}

TEST(Progress, TheThreadsThatWorkTheCardsShareTheBar) {
  constexpr size_t kCards = 200;
  constexpr int kThreads = 8;
  Shown shown(kCards, {true, 24, 80});
  std::vector<std::thread> threads;
  for (int thread = 0; thread < kThreads; ++thread) {
    threads.emplace_back([&shown, thread] {
      for (size_t card = thread; card < kCards; card += kThreads) {
        for (int race = 1; race <= 3; ++race) shown.progress->RaceDone(card, race, 3);
        shown.progress->CardDone(card, "3 races, 30 horses");
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  shown.progress.reset();
  ASSERT_EQ(shown.writes.size(), kCards * 4);
  EXPECT_EQ(shown.writes.back(),
            "\r[####################] 200/200 cards, 600 races, 0:00 elapsed, 0:00 left\x1b[K\n");
  const std::string all = shown.All();
  EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 1);
}

}  // namespace
}  // namespace pacecard
