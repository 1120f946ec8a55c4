// pacecard's card folders through the built program, on Linux: a run killed at 50 moments of its
// writing phase, a full disk (a real tmpfs of a few hundred KB), two runs into the same folder at
// once, links and files planted in a card's folder, and the page that lists every card folder of
// the output folder. After each, every card folder is absent or one run's whole output.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e_fixtures.h"
#include "tests/expected_messages.h"

namespace tests {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Files = std::map<std::string, std::string>;

const std::string kSampleCard = std::string(SOURCE_DIR) + "/sample/SMP1231.DRF";
const std::string kPaceDat = std::string(SOURCE_DIR) + "/pace/PACE.DAT";
const std::vector<std::string> kCards = {"AAA0101", "BBB0101", "CCC0101", "DDD0101"};

// Every entry under `folder` by its path inside it: a file's bytes, "-> target" for a link.
Files EntriesUnder(const fs::path& folder) {
  Files files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string inside = fs::relative(entry.path(), folder).string();
    if (entry.is_symlink()) {
      files[inside] = "-> " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_regular_file()) {
      files[inside] = ReadBytes(entry.path().string());
    }
  }
  return files;
}

std::vector<std::string> Entries(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(dir, error)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The names a finished run leaves in its output folder: each card's folder and lock file, the
// page of the cards and its lock file.
std::vector<std::string> FinishedEntries(const std::vector<std::string>& cards) {
  std::vector<std::string> names{".index.html.lock", "index.html"};
  for (const std::string& card : cards) {
    names.push_back("." + card + ".lock");
    names.push_back(card);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A card's name's leftovers of a run that has not finished: "staging" or "aside" folders.
int Leftovers(const fs::path& dir, const std::string& kind) {
  int count = 0;
  for (const std::string& name : Entries(dir)) {
    if (name.starts_with(".") && name.find("." + kind + "-") != std::string::npos) ++count;
  }
  return count;
}

// A pacecard run started and not waited for; its standard error goes to a file of its own.
struct Started {
  pid_t pid = -1;
  Clock::time_point at;
  std::string errors;
};

Started Start(const std::string& dir, const std::vector<std::string>& arguments,
              const std::string& tag) {
  Started run{-1, Clock::now(), dir + "/.errors-" + tag};
  std::fflush(nullptr);  // nothing of the test's own output is left for the child to write
  const std::string program = PACECARD_EXE;
  run.pid = fork();
  if (run.pid == 0) {
    if (chdir(dir.c_str()) != 0 || !freopen("/dev/null", "rb", stdin) ||
        !freopen(run.errors.c_str(), "wb", stderr)) {
      _exit(126);
    }
    alarm(20);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) {
      argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  return run;
}

ProgramRun Wait(const Started& run) {
  int status = 0;
  waitpid(run.pid, &status, 0);
  ProgramRun done;
  done.errors = ReadBytes(run.errors);
  done.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  fs::remove(run.errors);
  return done;
}

bool Exited(const Started& run, int& status) {
  return waitpid(run.pid, &status, WNOHANG) == run.pid;
}

long Microseconds(Clock::duration duration) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(duration).count());
}

// A scratch folder with the sample card under each of `cards`' names and the data file.
std::string CardsFolder(const std::string& test, const std::vector<std::string>& cards) {
  const std::string dir = NewScratchDirectory(test);
  for (const std::string& card : cards)
    WriteBytes(dir + "/" + card + ".DRF", ReadBytes(kSampleCard));
  WriteBytes(dir + "/PACE.DAT", ReadBytes(kPaceDat));
  return dir;
}

std::vector<std::string> Arguments(const std::string& npp, const std::string& out,
                                   const std::vector<std::string>& cards) {
  std::vector<std::string> arguments{"-q", "-n", npp, "-o", out};
  for (const std::string& card : cards) arguments.push_back(card + ".DRF");
  return arguments;
}

// Each card's whole folder as a run of 3 and of 4 lines per horse writes it, and the page of
// the cards: what every card folder must equal when it stands.
struct WholeRuns {
  std::map<std::string, Files> of_3, of_4;
  std::string cards_page;
};

WholeRuns WholeRunsOf(const std::string& dir, const std::vector<std::string>& cards) {
  WholeRuns whole;
  for (const char* npp : {"3", "4"}) {
    const std::string out = std::string("whole") + npp;
    ProgramRun run = RunProgram(PACECARD_EXE, dir, "", {}, Arguments(npp, out, cards));
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(Entries(dir + "/" + out), FinishedEntries(cards));
    for (const std::string& card : cards) {
      (npp == std::string("3") ? whole.of_3 : whole.of_4)[card] =
          EntriesUnder(dir + "/" + out + "/" + card);
    }
    whole.cards_page = ReadBytes(dir + "/" + out + "/index.html");
  }
  for (const std::string& card : cards) EXPECT_NE(whole.of_3[card], whole.of_4[card]) << card;
  return whole;
}

// Every card folder of `out` absent or one run's whole folder; the page of the cards absent or
// whole. Returns the cards that stand.
int ExpectWholeOrAbsent(const fs::path& out, const std::vector<std::string>& cards,
                        const WholeRuns& whole, const std::string& when) {
  int standing = 0;
  for (const std::string& card : cards) {
    if (!fs::exists(fs::symlink_status(out / card))) continue;
    ++standing;
    const Files files = EntriesUnder(out / card);
    EXPECT_TRUE(files == whole.of_3.at(card) || files == whole.of_4.at(card))
        << card << " is not one run's whole folder " << when;
  }
  if (fs::exists(out / "index.html")) {
    EXPECT_EQ(ReadBytes((out / "index.html").string()), whole.cards_page) << when;
  }
  return standing;
}

// A run into `out` with `npp` lines per horse, its output folder watched as it runs (read every
// 20 us): the moments after its start when a staging folder was first and last seen, and its
// end. Killed with SIGKILL at `kill_at` microseconds when that is not negative.
struct Watched {
  long first = -1, last = -1, end = -1;
  int status = -1;  // 128 + SIGKILL when killed before it ended
};

Watched WatchRun(const std::string& dir, const std::string& npp,
                 const std::vector<std::string>& cards, long kill_at = -1) {
  Watched watched;
  Started run = Start(dir, Arguments(npp, "out", cards), "watched");
  int status = 0;
  while (!Exited(run, status)) {
    std::this_thread::sleep_for(std::chrono::microseconds(20));
    const long now = Microseconds(Clock::now() - run.at);
    if (kill_at >= 0 && now >= kill_at) {
      kill(run.pid, SIGKILL);
      waitpid(run.pid, &status, 0);
      break;
    }
    if (Leftovers(dir + "/out", "staging") > 0) {
      if (watched.first < 0) watched.first = now;
      watched.last = now;
    }
  }
  watched.end = Microseconds(Clock::now() - run.at);
  watched.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  fs::remove(run.errors);
  return watched;
}

// Eight cards, so that the writing phase is long beside a busy machine's delays.
TEST(PacecardFolders, ARunKilledAtFiftyMomentsOfItsWritingLeavesWholeFoldersOrNone) {
  const std::vector<std::string> kKilledCards = {"AAA0101", "BBB0101", "CCC0101", "DDD0101",
                                                 "EEE0101", "FFF0101", "GGG0101", "HHH0101"};
  const std::string dir = CardsFolder("folders_killed", kKilledCards);
  const WholeRuns whole = WholeRunsOf(dir, kKilledCards);
  // The writing phase: from the first staging folder seen to the last one, the medians of
  // seven whole runs watched as the killed ones are.
  std::vector<long> firsts, lasts, ends;
  for (int i = 0; i < 7; ++i) {
    const Watched watched = WatchRun(dir, "4", kKilledCards);
    ASSERT_EQ(watched.status, 0);
    ASSERT_GE(watched.first, 0) << "no staging folder was seen";
    firsts.push_back(watched.first);
    lasts.push_back(watched.last);
    ends.push_back(watched.end);
  }
  for (std::vector<long>* times : {&firsts, &lasts, &ends}) std::sort(times->begin(), times->end());
  std::mt19937 random(20261231);
  std::uniform_int_distribution<long> moment(firsts[3], lasts[3]);
  const fs::path out = fs::path(dir) / "out";
  // A kill that comes after its run has ended (a busy machine makes some runs quicker than the
  // median) is drawn again: the 50 each stop a run that is still going.
  int found_staging = 0, found_aside = 0, cards_standing = 0, finished = 0;
  for (int kill_number = 0; kill_number < 50; ++kill_number) {
    ASSERT_LT(finished, 200) << "the runs kept ending before the kills";
    const std::string when = "after kill " + std::to_string(kill_number);
    const Watched killed = WatchRun(dir, kill_number % 2 ? "3" : "4", kKilledCards, moment(random));
    if (killed.status == 0) {  // it had finished: a whole run
      ++finished;
      --kill_number;
      continue;
    }
    ASSERT_EQ(killed.status, 128 + SIGKILL);
    if (Leftovers(out, "staging") > 0) ++found_staging;
    if (Leftovers(out, "aside") > 0) ++found_aside;
    cards_standing += ExpectWholeOrAbsent(out, kKilledCards, whole, when);
  }
  // The next whole run clears what the killed ones left.
  ProgramRun next = RunProgram(PACECARD_EXE, dir, "", {}, Arguments("3", "out", kKilledCards));
  ASSERT_EQ(next.status, 0) << next.errors;
  EXPECT_EQ(Entries(out), FinishedEntries(kKilledCards));
  for (const std::string& card : kKilledCards)
    EXPECT_EQ(EntriesUnder(out / card), whole.of_3.at(card));
  std::printf(
      "writing phase %ld-%ld us of a run of %ld us (medians of 7); 50 kills: %d found a staging "
      "folder, %d an aside folder; %d more came after their run had ended; %d card folders "
      "stood, each whole\n",
      firsts[3], lasts[3], ends[3], found_staging, found_aside, finished, cards_standing);
  std::fflush(stdout);
  EXPECT_GT(found_staging, 25) << "most kills should land while the cards are written";
}

// A tmpfs of `kilobytes`, mounted on `at` (made) for the test's lifetime.
class SmallDisk {
 public:
  SmallDisk(const std::string& at, int kilobytes) : at_(at) {
    fs::create_directories(at);
    const std::string options = "size=" + std::to_string(kilobytes) + "k";
    mounted_ = mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) == 0;
    error_ = errno;
  }
  ~SmallDisk() {
    if (mounted_) umount2(at_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  std::string why() const { return std::strerror(error_); }

 private:
  std::string at_;
  bool mounted_ = false;
  int error_ = 0;
};

TEST(PacecardFolders, AFullDiskLeavesThePreviousFolderAndSaysSo) {
  const std::string dir = CardsFolder("folders_full_disk", {"SMP1231"});
  // One card's folder is about 520 KB: it fits, but not twice, as its next run needs.
  SmallDisk disk(dir + "/disk", 800);
  if (!disk.mounted()) {
    GTEST_SKIP() << "cannot mount a tmpfs (" << disk.why() << "): the test needs root";
  }
  ProgramRun first = RunProgram(PACECARD_EXE, dir, "", {}, Arguments("4", "disk", {"SMP1231"}));
  ASSERT_EQ(first.status, 0) << first.errors;
  const Files before = EntriesUnder(dir + "/disk");

  ProgramRun full = RunProgram(PACECARD_EXE, dir, "", {}, Arguments("3", "disk", {"SMP1231"}));
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(EntriesUnder(dir + "/disk"), before) << "the previous folder or page changed";
  EXPECT_EQ(Entries(dir + "/disk"), FinishedEntries({"SMP1231"}));
  // A message for each file that did not fit, then the folder's fate.
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = full.errors.find('\n', at)) != std::string::npos; at = end + 1) {
    lines.push_back(full.errors.substr(at, end - at));
  }
  ASSERT_GE(lines.size(), 2u) << full.errors;
  EXPECT_EQ(lines.back(), "pacecard: disk/SMP1231: the card's folder is left as it was");
  const std::string head = "pacecard: disk/SMP1231/",
                    tail = ": cannot be written: No space left on device";
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    const std::string& line = lines[i];
    EXPECT_TRUE(line.starts_with(head) && line.ends_with(tail) &&
                line.size() > head.size() + tail.size() &&
                line.substr(head.size(), line.size() - head.size() - tail.size()).find('/') ==
                    std::string::npos)
        << line;
  }

  // Without a previous folder: none is made.
  fs::remove_all(dir + "/disk/SMP1231");
  WriteBytes(dir + "/disk/filler", std::string(500 * 1024, 'x'));
  ProgramRun none = RunProgram(PACECARD_EXE, dir, "", {}, Arguments("3", "disk", {"SMP1231"}));
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.errors.find("pacecard: disk/SMP1231: the card's folder is not made\n"),
            std::string::npos)
      << none.errors;
  EXPECT_FALSE(fs::exists(dir + "/disk/SMP1231"));
  EXPECT_EQ(Leftovers(dir + "/disk", "staging"), 0);
}

// Whether the place's lock of `card` in `out` is free now (no run is moving the card's names).
bool PlaceLockFree(const fs::path& out, const std::string& card) {
  const int file = open((out / ("." + card + ".lock")).c_str(), O_RDWR | O_CLOEXEC);
  if (file < 0) return true;
  const bool free = flock(file, LOCK_EX | LOCK_NB) == 0;
  close(file);
  return free;
}

// Run A is stopped while it writes, and run B runs whole meanwhile: B's folder stands once B
// ends, A's staging folder beside it untouched; A, let go, ends with its own whole folder.
TEST(PacecardFolders, ARunWholeWhileAnotherWritesTheSameCard) {
  const std::string dir = CardsFolder("folders_overlap", {"SMP1231"});
  const WholeRuns whole = WholeRunsOf(dir, {"SMP1231"});
  const fs::path out = fs::path(dir) / "out";
  for (int attempt = 0;; ++attempt) {
    ASSERT_LT(attempt, 50) << "run A was never caught while writing";
    fs::remove_all(out);
    Started a = Start(dir, Arguments("3", "out", {"SMP1231"}), "a");
    const std::string a_staging =
        ".SMP1231.staging-" + ([&] {
          char hex[16];
          std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(a.pid));
          return std::string(hex);
        })();
    int status = 0;
    bool seen = false;
    while (!seen && !Exited(a, status)) {
      for (const std::string& name : Entries(out)) seen = seen || name.starts_with(a_staging);
    }
    if (!seen) continue;  // A ended before it was seen
    kill(a.pid, SIGSTOP);
    // Stopped while it writes, not while it moves names under the card's lock.
    bool writing = PlaceLockFree(out, "SMP1231");
    for (const std::string& name : Entries(out)) writing = writing && name != "SMP1231";
    if (!writing || Leftovers(out, "staging") != 1) {
      kill(a.pid, SIGCONT);
      Wait(a);
      continue;
    }
    const long a_stopped = Microseconds(Clock::now() - a.at);
    const Clock::time_point b_start = Clock::now();
    ProgramRun b = RunProgram(PACECARD_EXE, dir, "", {}, Arguments("4", "out", {"SMP1231"}));
    const long b_from = Microseconds(b_start - a.at), b_to = Microseconds(Clock::now() - a.at);
    ASSERT_EQ(b.status, 0) << b.errors;
    EXPECT_EQ(EntriesUnder(out / "SMP1231"), whole.of_4.at("SMP1231")) << "B's folder";
    EXPECT_EQ(Leftovers(out, "staging"), 1) << "A's staging folder was cleared while A lived";
    kill(a.pid, SIGCONT);
    const ProgramRun a_done = Wait(a);
    const long a_end = Microseconds(Clock::now() - a.at);
    EXPECT_EQ(a_done.status, 0) << a_done.errors;
    EXPECT_EQ(EntriesUnder(out / "SMP1231"), whole.of_3.at("SMP1231")) << "A's folder";
    EXPECT_EQ(Entries(out), FinishedEntries({"SMP1231"}));
    std::printf(
        "run A from 0 us, stopped while writing at %ld us, ended at %ld us; run B whole from %ld "
        "to %ld us\n",
        a_stopped, a_end, b_from, b_to);
    std::fflush(stdout);
    break;
  }
}

// Two runs of the same four cards started at once, ten times: each card ends as one run's
// whole folder, and the test sees that they ran at once.
TEST(PacecardFolders, TwoRunsAtOnceEachEndWithOneRunsWholeFolders) {
  const std::string dir = CardsFolder("folders_two_runs", kCards);
  const WholeRuns whole = WholeRunsOf(dir, kCards);
  const fs::path out = fs::path(dir) / "out";
  int both_running = 0, both_staging = 0;
  for (int pair = 0; pair < 10; ++pair) {
    Started a = Start(dir, Arguments("3", "out", kCards), "a");
    Started b = Start(dir, Arguments("4", "out", kCards), "b");
    int a_status = 0, b_status = 0;
    bool a_ended = false, b_ended = false, seen_both_running = false, seen_two_staging = false;
    while (!a_ended || !b_ended) {
      a_ended = a_ended || Exited(a, a_status);
      b_ended = b_ended || Exited(b, b_status);
      seen_both_running = seen_both_running || (!a_ended && !b_ended);
      // Two staging folders of one card: both runs writing it at that moment.
      std::map<std::string, int> staging;
      for (const std::string& name : Entries(out)) {
        const size_t at = name.find(".staging-");
        if (at != std::string::npos)
          seen_two_staging = ++staging[name.substr(0, at)] == 2 || seen_two_staging;
      }
    }
    EXPECT_TRUE(WIFEXITED(a_status) && WEXITSTATUS(a_status) == 0);
    EXPECT_TRUE(WIFEXITED(b_status) && WEXITSTATUS(b_status) == 0);
    fs::remove(a.errors);
    fs::remove(b.errors);
    EXPECT_EQ(ExpectWholeOrAbsent(out, kCards, whole, "after pair " + std::to_string(pair)), 4);
    EXPECT_EQ(Entries(out), FinishedEntries(kCards));
    both_running += seen_both_running;
    both_staging += seen_two_staging;
  }
  std::printf("10 pairs of runs: %d seen running at once, %d seen writing one card at once\n",
              both_running, both_staging);
  std::fflush(stdout);
  EXPECT_GT(both_staging, 0) << "the runs never wrote a card at the same time";
}

// Links and a hard link planted in a card's folder, a link under the name of a dead staging
// folder and one under the page of the cards: the next run writes and removes none of what
// they lead to.
TEST(PacecardFolders, PlantedLinksAndFilesAreNeverWrittenOrRemovedThrough) {
  const std::string dir = CardsFolder("folders_planted", {"SMP1231"});
  const WholeRuns whole = WholeRunsOf(dir, {"SMP1231"});
  const fs::path out = fs::path(dir) / "out", card = out / "SMP1231";
  ProgramRun first = RunProgram(PACECARD_EXE, dir, "", {}, Arguments("3", "out", {"SMP1231"}));
  ASSERT_EQ(first.status, 0) << first.errors;
  fs::create_directories(dir + "/victims/folder");
  const Files victims = {{"lines.csv", "a user's lines"},
                         {"horses.csv", "a hard link's bytes"},
                         {"SMPR1.PRN", "a user's report"},
                         {"index.html", "a user's page"},
                         {"folder/kept.txt", "kept"}};
  for (const auto& [name, bytes] : victims) WriteBytes(dir + "/victims/" + name, bytes);
  const fs::path victim = fs::absolute(dir + "/victims");
  fs::remove(card / "lines.csv");
  fs::create_symlink(victim / "lines.csv", card / "lines.csv");
  fs::remove(card / "SMPR1.PRN");
  fs::create_symlink("../../victims/SMPR1.PRN", card / "SMPR1.PRN");
  fs::remove(card / "horses.csv");
  fs::create_hard_link(victim / "horses.csv", card / "horses.csv");
  fs::create_directory_symlink(victim / "folder", card / "folder");
  fs::create_directory_symlink(victim / "folder", out / ".SMP1231.staging-dead-1");
  fs::remove(out / "index.html");
  fs::create_symlink(victim / "index.html", out / "index.html");

  ProgramRun next = RunProgram(PACECARD_EXE, dir, "", {}, Arguments("4", "out", {"SMP1231"}));
  ASSERT_EQ(next.status, 0) << next.errors;
  EXPECT_EQ(EntriesUnder(victim), victims);
  EXPECT_EQ(EntriesUnder(card), whole.of_4.at("SMP1231"));
  EXPECT_EQ(ReadBytes((out / "index.html").string()), whole.cards_page);
  EXPECT_FALSE(fs::is_symlink(out / "index.html"));
  EXPECT_EQ(Entries(out), FinishedEntries({"SMP1231"}));
}

// The rows of a page of the cards: "NAME -> LINK | TRACK | DATE | RACES", without " -> LINK"
// when the card is not linked.
std::vector<std::string> CardRows(const std::string& page) {
  std::vector<std::string> rows;
  const size_t body = page.find("<tbody>");
  if (body == std::string::npos) return rows;
  for (size_t at = body; (at = page.find("<tr>", at)) != std::string::npos;) {
    const size_t end = page.find("</tr>", at);
    std::vector<std::string> cells;
    for (size_t cell = at; (cell = page.find("<td", cell)) < end;) {
      const size_t from = page.find('>', cell) + 1, to = page.find("</td>", from);
      cells.push_back(page.substr(from, to - from));
      cell = to;
    }
    std::string row;
    if (cells.size() == 4 && cells[0].starts_with("<a href=\"")) {
      const size_t link_end = cells[0].find("\">");
      row = cells[0].substr(link_end + 2, cells[0].size() - link_end - 2 - 4) + " -> " +
            cells[0].substr(9, link_end - 9);
    } else if (!cells.empty()) {
      row = cells[0];
    }
    for (size_t c = 1; c < cells.size(); ++c) row += " | " + cells[c];
    rows.push_back(row);
    at = end;
  }
  return rows;
}

// Cards run one by one into one folder gather on its page; folders pacecard did not write (or
// whose summary is of another version) are not listed.
TEST(PacecardFolders, ThePageOfTheCardsListsEveryCardFolderOfTheOutputFolder) {
  const std::string dir = CardsFolder("folders_page", {"AAA0101", "BBB0101", "CCC0101"});
  // The sample card: track SMP, December 31, 2026, six races.
  ProgramRun first = RunProgram(PACECARD_EXE, dir, "", {}, Arguments("4", "out", {"BBB0101"}));
  ASSERT_EQ(first.status, 0) << first.errors;
  EXPECT_EQ(
      CardRows(ReadBytes(dir + "/out/index.html")),
      (std::vector<std::string>{"BBB0101 -> BBB0101/index.html | SMP | December 31, 2026 | 6"}));
  // Its summary, as docs/formats.md describes it: the folder's other files in byte order.
  std::string files;
  for (int race = 1; race <= 6; ++race) {
    for (const char* suffix : {".PRN", ".html"}) {
      files += "    \"BBBR" + std::to_string(race) + suffix + "\",\n";
    }
  }
  EXPECT_EQ(ReadBytes(dir + "/out/BBB0101/summary.json"),
            "{\n  \"format_version\": 1,\n  \"card\": \"BBB0101\",\n  \"drf_file\": "
            "\"BBB0101.DRF\",\n  \"track\": \"SMP\",\n  \"date\": \"2026-12-31\",\n  \"races\": "
            "6,\n  \"horses\": 47,\n  \"files\": [\n" +
                files +
                "    \"card.json\",\n    \"horses.csv\",\n    \"index.html\",\n    "
                "\"lines.csv\"\n  ]\n}\n");
  fs::create_directories(dir + "/out/photos");
  WriteBytes(dir + "/out/photos/summary.json", "{\"format_version\": 2}");
  fs::create_directories(dir + "/out/notes");
  // A card without pages is listed without a link, and the page is kept up to date by a run
  // that writes no pages.
  std::vector<std::string> prn_only = Arguments("4", "out", {"CCC0101"});
  prn_only.insert(prn_only.begin(), {"-f", "prn"});
  ASSERT_EQ(RunProgram(PACECARD_EXE, dir, "", {}, prn_only).status, 0);
  EXPECT_EQ(CardRows(ReadBytes(dir + "/out/index.html")),
            (std::vector<std::string>{"BBB0101 -> BBB0101/index.html | SMP | December 31, 2026 | 6",
                                      "CCC0101 | SMP | December 31, 2026 | 6"}));
  ProgramRun later = RunProgram(PACECARD_EXE, dir, "", {}, Arguments("4", "out", {"AAA0101"}));
  ASSERT_EQ(later.status, 0) << later.errors;
  EXPECT_EQ(CardRows(ReadBytes(dir + "/out/index.html")),
            (std::vector<std::string>{"AAA0101 -> AAA0101/index.html | SMP | December 31, 2026 | 6",
                                      "BBB0101 -> BBB0101/index.html | SMP | December 31, 2026 | 6",
                                      "CCC0101 | SMP | December 31, 2026 | 6"}));
}

TEST(PacecardFolders, AControlByteOfACardsNameIsShownEscapedAndWrittenReplaced) {
  // A name only Linux lets a file have: an escape that would clear the screen, and a ^A.
  const std::string name = "SMP\x1b[2J\x01";
  const std::string dir = CardsFolder("folders_control_name", {name});
  ProgramRun run = RunProgram(PACECARD_EXE, dir, "", {}, {"-o", "out", name + ".DRF"});
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "SMP\\x1b[2J\\x01: 6 races, 47 horses\n");
  const std::string replaced = "SMP\xEF\xBF\xBD[2J\xEF\xBF\xBD";
  for (const auto& [file, bytes] : EntriesUnder(dir + "/out")) {
    if (file.ends_with(".csv") || file.ends_with(".html")) {
      EXPECT_EQ(bytes.find('\x1b'), std::string::npos) << file;
      EXPECT_EQ(bytes.find('\x01'), std::string::npos) << file;
    }
  }
  EXPECT_TRUE(ReadBytes(dir + "/out/" + name + "/lines.csv").find("\n" + replaced + ",") !=
              std::string::npos);
  EXPECT_NE(ReadBytes(dir + "/out/index.html").find(replaced), std::string::npos);
  EXPECT_NE(ReadBytes(dir + "/out/" + name + "/card.json").find("SMP\\u001b[2J\\u0001"),
            std::string::npos);
}

TEST(PacecardFolders, ARunWaitingForAnotherRunsLockSaysSoOnceNamingTheFolder) {
  const std::string dir = CardsFolder("folders_lock_wait", {"SMP1231", "QUICK"});
  fs::create_directories(dir + "/out");
  // Another run holds SMP1231's place for 1.6 s; QUICK's is free.
  const int lock = open((dir + "/out/.SMP1231.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(flock(lock, LOCK_EX), 0);
  Started run = Start(dir, {"-q", "-f", "prn", "-o", "out", "SMP1231.DRF", "QUICK.DRF"}, "wait");
  std::this_thread::sleep_for(std::chrono::milliseconds(1600));
  int status = 0;
  EXPECT_FALSE(Exited(run, status)) << "the run did not wait";
  close(lock);
  const ProgramRun waited = Wait(run);
  EXPECT_EQ(waited.status, 0);
  EXPECT_EQ(waited.errors, "pacecard: " + expected::WaitingForAnotherRun("out/SMP1231") + "\n");
  EXPECT_TRUE(FileExists(dir + "/out/SMP1231/SMPR1.PRN"));
  // A lock let go within the second: not a word.
  const int brief = open((dir + "/out/.SMP1231.lock").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(brief, 0);
  ASSERT_EQ(flock(brief, LOCK_EX), 0);
  Started quick = Start(dir, {"-q", "-f", "prn", "-o", "out", "SMP1231.DRF"}, "brief");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  close(brief);
  const ProgramRun unsaid = Wait(quick);
  EXPECT_EQ(unsaid.status, 0);
  EXPECT_EQ(unsaid.errors, "");
}

}  // namespace
}  // namespace tests
