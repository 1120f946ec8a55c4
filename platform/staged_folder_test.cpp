// Staged folders and files replaced whole, step by step on the file system in memory, on every
// system: a failure at each step in turn and a kill after each step in turn (the previous folder
// stays whole or the new one is whole, and the next run clears what was left), a full disk, two
// renames where no exchange is had, what dead runs left, links and files planted, a name another
// process holds, a file another program holds open. What the real disks add (real kills, real
// locks between processes) is staged_folder_posix_test.cpp's and staged_folder_windows_test.cpp's.
#include "platform/staged_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/memory_file_system.h"
#include "platform/system_files.h"

namespace platform {
namespace {

using Change = MemoryFileSystem::Change;
using Tree = std::map<std::string, std::string>;

const Tree kOld = {{"a.txt", "old a"}, {"old-only.txt", "old"}, {"sub", "/"}, {"sub/b", "old b"}};
const Tree kNew = {{"a.txt", "new a"}, {"c.txt", "new c"}};
const Tree kNext = {{"a.txt", "next a"}};
const Tree kNone = {};  // no folder under the name

// `path` written with '/' as this system writes paths, as the staged folder names them.
std::string Native(const std::string& path) { return TextOf(PathOf(path).make_preferred()); }

// A token of the names beside the place (".CARD.staging-1c2-7f3a-0") as "T", so that an
// expected name or message can name them.
std::string WithoutTokens(std::string text) {
  const auto in_token = [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '-';
  };
  for (const std::string kind : {".staging-", ".aside-"}) {
    for (size_t at = text.find(kind); at != std::string::npos; at = text.find(kind, at + 1)) {
      const size_t from = at + kind.size();
      size_t to = from;
      while (to < text.size() && in_token(text[to])) ++to;
      if (to > from) text.replace(from, to - from, "T");
    }
  }
  return text;
}

// A failure as the programs say it, its tokens as "T"; "done" for none.
std::string MessageOf(const Status& status) {
  if (status.ok()) return "done";
  return WithoutTokens(status.failure().file + ": " + status.failure().what);
}

// The names in out, sorted, their tokens as "T".
std::vector<std::string> NamesInOut(MemoryFileSystem& files) {
  std::vector<std::string> names;
  const Result<std::vector<std::string>> listed = files.NamesIn("out");
  if (!listed.ok()) return names;
  for (const std::string& name : *listed) names.push_back(WithoutTokens(name));
  std::sort(names.begin(), names.end());
  return names;
}

// The card as it stands: its tree, or kNone when nothing stands under its name.
Tree CardOf(MemoryFileSystem& files) {
  return files.KindOf("out/CARD") == EntryKind::kAbsent ? kNone : files.TreeOf("out/CARD");
}

// Puts `tree` into `folder` as a set-up, not through the steps.
void AddTree(MemoryFileSystem& files, const std::string& folder, const Tree& tree) {
  files.AddFolder(folder);
  for (const auto& [inside, bytes] : tree) {
    if (bytes == "/") {
      files.AddFolder(folder + "/" + inside);
    } else {
      files.AddFile(folder + "/" + inside, bytes);
    }
  }
}

// Writes `tree` into `folder` through the file system, a file at a time as the writers write
// them (created, its bytes appended, closed): the first failure is returned.
Status WriteTree(FileSystem& files, const std::string& folder, const Tree& tree) {
  for (const auto& [inside, bytes] : tree) {
    const std::string path = TextOf(PathOf(folder) / PathOf(inside));
    if (bytes == "/") {
      if (Result<bool> made = files.MakeFolder(path); !made.ok()) return made.failure();
    } else if (Status written = WriteNewFile(files, path, bytes); !written.ok()) {
      return written;
    }
  }
  return {};
}

// A run: stages out/CARD, writes `tree` into it and puts it in place.
Status StageWriteAndPublish(FileSystem& files, const Tree& tree) {
  Result<StagedFolder> folder = StagedFolder::Stage(files, "out", "CARD");
  if (!folder.ok()) return folder.failure();
  if (Status written = WriteTree(files, folder->path(), tree); !written.ok()) return written;
  return folder->Publish();
}

// A run of `run`: stages out/NAME, writes `tree` into it and puts it in place.
Status StageWriteAndPublishIn(FileSystem& files, const std::string& name, const Tree& tree,
                              StagingRun* run) {
  Result<StagedFolder> folder = StagedFolder::Stage(files, "out", name, "the folder", run);
  if (!folder.ok()) return folder.failure();
  if (Status written = WriteTree(files, folder->path(), tree); !written.ok()) return written;
  return folder->Publish();
}

// out as an earlier run left it: the place's lock, and the card unless it is kNone.
void Earlier(MemoryFileSystem& files, const Tree& card) {
  files.AddFile("out/.CARD.lock", "");
  if (card != kNone) AddTree(files, "out/CARD", card);
}

const std::vector<std::string> kFinished = {".CARD.lock", "CARD"};

TEST(StagedFolderInMemory, PutsTheWholeFolderInPlaceAndLeavesOnlyItsLock) {
  MemoryFileSystem files;
  {
    Result<StagedFolder> folder = StagedFolder::Stage(files, "out", "CARD");
    ASSERT_TRUE(folder.ok()) << MessageOf(folder.failure());
    EXPECT_EQ(folder->final_path(), Native("out/CARD"));
    EXPECT_EQ(WithoutTokens(folder->path()), Native("out/.CARD.staging-T"));
    EXPECT_TRUE(files.IsHeld(folder->path()));
    ASSERT_EQ(MessageOf(WriteTree(files, folder->path(), kNew)), "done");
    EXPECT_EQ(CardOf(files), kNone);  // nothing under the name before it is whole
    EXPECT_EQ(MessageOf(folder->Publish()), "done");
  }
  EXPECT_EQ(CardOf(files), kNew);
  EXPECT_EQ(NamesInOut(files), kFinished);

  // Over a previous folder: its files not written again go with it.
  ASSERT_EQ(MessageOf(StageWriteAndPublish(files, kOld)), "done");
  ASSERT_EQ(MessageOf(StageWriteAndPublish(files, kNew)), "done");
  EXPECT_EQ(CardOf(files), kNew);
  EXPECT_EQ(NamesInOut(files), kFinished);
}

TEST(StagedFolderInMemory, NotPublishedLeavesThePreviousFolderAndRemovesItsOwn) {
  MemoryFileSystem files;
  Earlier(files, kOld);
  {
    Result<StagedFolder> folder = StagedFolder::Stage(files, "out", "CARD");
    ASSERT_TRUE(folder.ok()) << MessageOf(folder.failure());
    ASSERT_EQ(MessageOf(WriteTree(files, folder->path(), kNew)), "done");
    EXPECT_EQ(NamesInOut(files),
              (std::vector<std::string>{".CARD.lock", ".CARD.staging-T", "CARD"}));
  }
  EXPECT_EQ(CardOf(files), kOld);
  EXPECT_EQ(NamesInOut(files), kFinished);
}

TEST(StagedFolderInMemory, AMovedFolderIsRemovedOnceByItsLastOwner) {
  MemoryFileSystem files;
  Result<StagedFolder> first = StagedFolder::Stage(files, "out", "CARD");
  Result<StagedFolder> second = StagedFolder::Stage(files, "out", "CARD");
  ASSERT_TRUE(first.ok() && second.ok());
  const std::string first_path = first->path();
  {
    StagedFolder moved(std::move(*first));
    EXPECT_EQ(moved.path(), first_path);
    *first = std::move(*second);  // the moved-from one takes the second's folder
    EXPECT_EQ(files.KindOf(first_path), EntryKind::kFolder);
  }
  EXPECT_EQ(files.KindOf(first_path), EntryKind::kAbsent);
  EXPECT_EQ(NamesInOut(files), (std::vector<std::string>{".CARD.lock", ".CARD.staging-T"}));
  ASSERT_EQ(MessageOf(WriteTree(files, first->path(), kNew)), "done");
  EXPECT_EQ(MessageOf(first->Publish()), "done");
  EXPECT_EQ(CardOf(files), kNew);
  EXPECT_EQ(NamesInOut(files), kFinished);
}

// What a run leaves when the call of one step fails, by the step.
struct StepFails {
  const char* step;
  std::string message;             // the run's, "done" when it ends well
  Tree card;                       // out/CARD after the run
  std::vector<std::string> names;  // out's names after the run
};

// The run of kNew: its calls that change the tree, in order, and what each one's failure leaves.
std::vector<StepFails> StepsOfARun(const Tree& previous, bool exchange) {
  const std::string io = ": Input/output error";
  const std::string kept =
      ": the folder cannot be put in place: Input/output error; the previous one is kept";
  const std::string staging = Native("out/.CARD.staging-T");
  std::vector<StepFails> steps = {
      {"out made", "out: the folder cannot be made" + io, previous, {}},
      {"the place locked",
       Native("out/.CARD.lock") + ": the lock file cannot be opened" + io,
       previous,
       {}},
      {"the staging folder made", staging + ": the folder cannot be made" + io, previous, {}},
      {"the staging folder held", staging + ": the folder cannot be held" + io, previous, {}},
      {"a.txt created", Native("out/.CARD.staging-T/a.txt") + io, previous, {}},
      {"a.txt written", Native("out/.CARD.staging-T/a.txt") + io, previous, {}},
      {"a.txt closed", Native("out/.CARD.staging-T/a.txt") + io, previous, {}},
      {"c.txt created", Native("out/.CARD.staging-T/c.txt") + io, previous, {}},
      {"c.txt written", Native("out/.CARD.staging-T/c.txt") + io, previous, {}},
      {"c.txt closed", Native("out/.CARD.staging-T/c.txt") + io, previous, {}},
      {"the place locked to publish",
       Native("out/.CARD.lock") + ": the lock file cannot be opened" + io,
       previous,
       {}},
  };
  if (previous == kNone) {
    steps.push_back({"the staging folder renamed", Native("out/CARD") + kept, kNone, {}});
  } else if (exchange) {
    steps.push_back({"the folders exchanged", Native("out/CARD") + kept, previous, {}});
    steps.push_back(
        {"the previous folder removed", "done", kNew, {".CARD.lock", ".CARD.staging-T", "CARD"}});
  } else {
    steps.push_back({"the previous folder set aside", Native("out/CARD") + kept, previous, {}});
    steps.push_back({"the staging folder renamed (the previous one put back)",
                     Native("out/CARD") + kept,
                     previous,
                     {}});
    steps.push_back(
        {"the previous folder removed", "done", kNew, {".CARD.aside-T", ".CARD.lock", "CARD"}});
  }
  steps.push_back({"none", "done", kNew, {}});
  // No names given: those of a finished run, or the lock alone where no card stands.
  for (StepFails& step : steps) {
    if (step.names.empty()) {
      step.names = step.card == kNone ? std::vector<std::string>{".CARD.lock"} : kFinished;
    }
  }
  return steps;
}

struct Scenario {
  const char* what;
  Tree previous;
  bool exchange;
};
const std::vector<Scenario> kScenarios = {
    {"over a previous folder, exchanged in one step", kOld, true},
    {"over a previous folder, by two renames", kOld, false},
    {"where no folder stood", kNone, true},
};

// The Nth call that changes the tree fails, for N = 1, 2, ... until the run ends well: the
// previous folder stays whole or the new one is, never a torn one, and what the failure left the
// next run clears.
TEST(StagedFolderInMemory, ACallFailingAtEachStepLeavesOneWholeFolderAndNothingTheNextRunKeeps) {
  for (const Scenario& scenario : kScenarios) {
    const std::vector<StepFails> steps = StepsOfARun(scenario.previous, scenario.exchange);
    for (size_t n = 1; n <= steps.size(); ++n) {
      const StepFails& want = steps[n - 1];
      const std::string at = std::string(scenario.what) + ", call " + std::to_string(n) + " (" +
                             want.step + ") failing";
      MemoryFileSystem files;
      Earlier(files, scenario.previous);
      files.SetExchangeSupported(scenario.exchange);
      files.FailNth(Change::kAny, static_cast<int>(n));
      EXPECT_EQ(MessageOf(StageWriteAndPublish(files, kNew)), want.message) << at;
      EXPECT_EQ(files.faults_waiting(), n < steps.size() ? 0 : 1) << at;
      EXPECT_EQ(CardOf(files), want.card) << at;
      EXPECT_EQ(NamesInOut(files), want.names) << at;
      files.ClearFaults();  // the last run's fault, which no call met
      ASSERT_EQ(MessageOf(StageWriteAndPublish(files, kNext)), "done") << at;
      EXPECT_EQ(CardOf(files), kNext) << at;
      EXPECT_EQ(NamesInOut(files), kFinished) << at;
    }
  }
}

// What a run killed right after its Nth change leaves, by N.
struct KilledAfter {
  Tree card;                       // out/CARD once it is dead
  std::vector<std::string> names;  // out's names then
  Tree card_when_staged;           // out/CARD once the next run has cleared what was left
};

// This process is killed right after its Nth change, for N = 0, 1, ... until the run ends before
// the kill: the card is whole or absent, and the next run puts back a folder left aside, clears
// the rest and ends with its own whole folder.
TEST(StagedFolderInMemory, AKillAfterEachStepLeavesAWholeFolderOrNoneAndTheNextRunClearsTheRest) {
  const std::vector<std::string> lock{".CARD.lock"}, staging{".CARD.lock", ".CARD.staging-T"},
      staging_and_card{".CARD.lock", ".CARD.staging-T", "CARD"};
  const auto kills = [&](const Tree& previous, bool exchange) {
    const std::vector<std::string>& before = previous == kNone ? lock : kFinished;
    const std::vector<std::string>& staged = previous == kNone ? staging : staging_and_card;
    // Killed before its first change, after out is made and after the lock is taken: nothing of
    // the run's stands; from the staging folder's making (3) to the last step before the names
    // move (11): its staging folder stands.
    std::vector<KilledAfter> cases(3, {previous, before, previous});
    for (int n = 3; n <= 11; ++n) cases.push_back({previous, staged, previous});
    if (previous == kNone) {
      // Renamed in place is the run's last change: nothing to be killed after.
    } else if (exchange) {
      cases.push_back({kNew, staging_and_card, kNew});  // exchanged; the previous one not removed
    } else {
      // Set aside: no folder under the name until the next run puts the previous one back.
      cases.push_back({kNone, {".CARD.aside-T", ".CARD.lock", ".CARD.staging-T"}, previous});
      cases.push_back({kNew, {".CARD.aside-T", ".CARD.lock", "CARD"}, kNew});  // renamed in place
    }
    return cases;
  };
  for (const Scenario& scenario : kScenarios) {
    const std::vector<KilledAfter> cases = kills(scenario.previous, scenario.exchange);
    for (size_t n = 0;; ++n) {
      const std::string at =
          std::string(scenario.what) + ", killed after change " + std::to_string(n);
      MemoryFileSystem files;
      Earlier(files, scenario.previous);
      files.SetExchangeSupported(scenario.exchange);
      files.DieAfterNthChange(static_cast<int>(n));
      const Status run = StageWriteAndPublish(files, kNew);
      if (!files.dead()) {
        // The run ended before the kill: every change it makes was tried.
        EXPECT_EQ(n, cases.size()) << at;
        EXPECT_EQ(MessageOf(run), "done") << at;
        break;
      }
      ASSERT_LT(n, cases.size()) << at;
      const KilledAfter& want = cases[n];
      EXPECT_EQ(CardOf(files), want.card) << at;
      EXPECT_EQ(NamesInOut(files), want.names) << at;

      files.StartNextProcess();
      Result<StagedFolder> next = StagedFolder::Stage(files, "out", "CARD");
      ASSERT_TRUE(next.ok()) << at << ": " << MessageOf(next.failure());
      EXPECT_EQ(CardOf(files), want.card_when_staged) << at;
      std::vector<std::string> cleared =
          want.card_when_staged == kNone ? staging : staging_and_card;
      EXPECT_EQ(NamesInOut(files), cleared) << at;  // its own staging folder, and no other
      ASSERT_EQ(MessageOf(WriteTree(files, next->path(), kNext)), "done") << at;
      ASSERT_EQ(MessageOf(next->Publish()), "done") << at;
      EXPECT_EQ(CardOf(files), kNext) << at;
      EXPECT_EQ(NamesInOut(files), kFinished) << at;
    }
  }
}

// A disk with room for some of the new files: the file that does not fit is named with the
// system's words, the previous folder kept, and the staging folder goes.
TEST(StagedFolderInMemory, AFullDiskNamesTheFileThatDidNotFitAndKeepsThePreviousFolder) {
  struct Case {
    size_t room;
    std::string message;
  };
  const std::string staging = Native("out/.CARD.staging-T/");
  const std::vector<Case> cases = {
      {0, staging + "a.txt: No space left on device"},
      {4, staging + "a.txt: No space left on device"},
      {5, staging + "c.txt: No space left on device"},  // "new a" fits exactly
      {9, staging + "c.txt: No space left on device"},
      {10, "done"},
  };
  for (const Case& c : cases) {
    MemoryFileSystem files;
    Earlier(files, kOld);
    files.LeaveRoom(c.room);
    EXPECT_EQ(MessageOf(StageWriteAndPublish(files, kNew)), c.message) << c.room;
    EXPECT_EQ(CardOf(files), c.message == "done" ? kNew : kOld) << c.room;
    EXPECT_EQ(NamesInOut(files), kFinished) << c.room;
  }
}

TEST(StagedFolderInMemory, ClearsWhatKilledRunsLeftButNeverWhatALiveRunHolds) {
  enum class Left { kOldFolder, kNewFolder, kFile, kLinkToOutside };
  struct Case {
    const char* what;
    bool card_there;
    std::map<std::string, Left> left;  // beside the card
    std::vector<std::string> held;     // of those, what another live run holds
    std::vector<std::string> want;     // out's names once the next run is staged, without the
                                       // lock and its own staging folder
    Tree want_card;
  };
  const std::vector<Case> cases = {
      {"an aside folder with the card gone is put back",
       false,
       {{".CARD.aside-1f-2", Left::kOldFolder}},
       {},
       {"CARD"},
       kOld},
      {"an aside folder beside the card is removed",
       true,
       {{".CARD.aside-1f-2", Left::kOldFolder}},
       {},
       {"CARD"},
       kNew},
      {"of two aside folders with the card gone, the first is put back",
       false,
       {{".CARD.aside-1f-2", Left::kOldFolder}, {".CARD.aside-2f-2", Left::kNewFolder}},
       {},
       {"CARD"},
       kOld},
      {"an aside link is removed, never put back as the card",
       false,
       {{".CARD.aside-1f-2", Left::kLinkToOutside}},
       {},
       {},
       kNone},
      {"dead staging folders are removed",
       true,
       {{".CARD.staging-a-1", Left::kNewFolder}, {".CARD.staging-b-2", Left::kNewFolder}},
       {},
       {"CARD"},
       kNew},
      {"a dead staging folder is never put in place",
       false,
       {{".CARD.staging-a-1", Left::kNewFolder}},
       {},
       {},
       kNone},
      {"a staging file or link is removed",
       true,
       {{".CARD.staging-a-1", Left::kFile}, {".CARD.staging-b-2", Left::kLinkToOutside}},
       {},
       {"CARD"},
       kNew},
      {"a staging folder another live run holds is kept",
       true,
       {{".CARD.staging-a-1", Left::kNewFolder}, {".CARD.staging-b-2", Left::kNewFolder}},
       {".CARD.staging-b-2"},
       {".CARD.staging-b-2", "CARD"},
       kNew},
      {"names that are not this card's leftovers stay",
       true,
       {{".CARD.staging-XY", Left::kNewFolder},
        {".CARD.stagingx-1", Left::kNewFolder},
        {".CARDS.staging-1", Left::kNewFolder},
        {".CARD.aside-1.old", Left::kOldFolder},
        {"CARD.aside-1", Left::kOldFolder}},
       {},
       {".CARD.aside-1.old", ".CARD.staging-XY", ".CARD.stagingx-1", ".CARDS.staging-1", "CARD",
        "CARD.aside-1"},
       kNew},
  };
  for (const Case& c : cases) {
    MemoryFileSystem files;
    AddTree(files, "outside", kOld);
    Earlier(files, c.card_there ? kNew : kNone);
    for (const auto& [name, left] : c.left) {
      const std::string path = "out/" + name;
      switch (left) {
        case Left::kOldFolder:
          AddTree(files, path, kOld);
          break;
        case Left::kNewFolder:
          AddTree(files, path, kNew);
          break;
        case Left::kFile:
          files.AddFile(path, "torn");
          break;
        case Left::kLinkToOutside:
          files.AddLink(path, "../outside");
          break;
      }
    }
    for (const std::string& name : c.held) files.HoldElsewhere("out/" + name);
    {
      Result<StagedFolder> next = StagedFolder::Stage(files, "out", "CARD");
      ASSERT_TRUE(next.ok()) << c.what << ": " << MessageOf(next.failure());
      std::vector<std::string> names = *files.NamesIn("out");
      std::erase(names, ".CARD.lock");
      std::erase(names, TextOf(PathOf(next->path()).filename()));
      std::sort(names.begin(), names.end());
      EXPECT_EQ(names, c.want) << c.what;
      for (const std::string& name : c.held) {
        EXPECT_EQ(files.TreeOf("out/" + name), kNew) << c.what;
      }
    }
    EXPECT_EQ(CardOf(files), c.want_card) << c.what;
    EXPECT_EQ(files.TreeOf("outside"), kOld) << c.what;
  }
}

TEST(StagedFolderInMemory, TwoRunsOfOneProcessKeepEachOthersFoldersAndTheLaterOneEndsInPlace) {
  MemoryFileSystem files;
  Earlier(files, kOld);
  Result<StagedFolder> first = StagedFolder::Stage(files, "out", "CARD");
  ASSERT_TRUE(first.ok()) << MessageOf(first.failure());
  ASSERT_EQ(MessageOf(WriteTree(files, first->path(), kNew)), "done");
  {
    // It clears the leftovers before it stages, and the first run's folder is held.
    Result<StagedFolder> second = StagedFolder::Stage(files, "out", "CARD");
    ASSERT_TRUE(second.ok()) << MessageOf(second.failure());
    EXPECT_NE(second->path(), first->path());
    EXPECT_EQ(files.TreeOf(first->path()), kNew);
    ASSERT_EQ(MessageOf(WriteTree(files, second->path(), kNext)), "done");
    EXPECT_EQ(MessageOf(second->Publish()), "done");
  }
  EXPECT_EQ(CardOf(files), kNext);
  EXPECT_EQ(MessageOf(first->Publish()), "done");
  EXPECT_EQ(CardOf(files), kNew);
  EXPECT_EQ(NamesInOut(files), kFinished);
}

// Links planted in the card's folder, in a dead run's folder and as a dead run's folder, to a
// file and to folders outside: each link goes, what it leads to stays as it was.
TEST(StagedFolderInMemory, RemovesPlantedLinksNeverWhatTheyLeadTo) {
  MemoryFileSystem files;
  AddTree(files, "outside", kOld);
  Earlier(files, kOld);
  AddTree(files, "out/.CARD.staging-dead-1", kOld);
  for (const char* folder : {"out/CARD", "out/.CARD.staging-dead-1"}) {
    files.AddLink(std::string(folder) + "/a.txt.link", "/outside/a.txt");
    files.AddLink(std::string(folder) + "/sub.link", "../../outside/sub");
    files.AddLink(std::string(folder) + "/sub/deeper.link", "/outside");
  }
  files.AddLink("out/CARD/a.txt", "/outside/a.txt");  // under a name the run writes
  files.AddLink("out/.CARD.staging-dead-2", "../outside");
  ASSERT_EQ(MessageOf(StageWriteAndPublish(files, kNew)), "done");
  EXPECT_EQ(files.TreeOf("outside"), kOld);
  EXPECT_EQ(CardOf(files), kNew);
  EXPECT_EQ(NamesInOut(files), kFinished);
}

// A file or link under the card's name, there before the run or put there while it writes: left
// as it is, the folder refused with the name the caller gives it.
TEST(StagedFolderInMemory, RefusesToReplaceAFileOrLinkStandingUnderTheName) {
  for (const std::string planted : {"file", "link"}) {
    for (const bool while_written : {false, true}) {
      const std::string at = planted + (while_written ? " put there while written" : " there");
      MemoryFileSystem files;
      AddTree(files, "elsewhere", kOld);
      const auto plant = [&] {
        if (planted == "file") {
          files.AddFile("out/CARD", "not a folder");
        } else {
          files.AddLink("out/CARD", "../elsewhere");
        }
      };
      if (!while_written) plant();
      bool staged = false;
      const Status outcome = [&]() -> Status {
        Result<StagedFolder> folder =
            StagedFolder::Stage(files, "out", "CARD", "the card's folder");
        if (!folder.ok()) return folder.failure();
        staged = true;
        if (Status written = WriteTree(files, folder->path(), kNew); !written.ok()) return written;
        if (while_written) plant();
        return folder->Publish();
      }();
      EXPECT_EQ(MessageOf(outcome), Native("out/CARD") + ": the card's folder cannot be made: a " +
                                        planted + " of that name is there")
          << at;
      EXPECT_EQ(files.KindOf("out/CARD"), planted == "file" ? EntryKind::kOther : EntryKind::kLink)
          << at;
      // Refused there before any work is done, not so much as the lock file made.
      EXPECT_EQ(staged, while_written) << at;
      EXPECT_EQ(NamesInOut(files), while_written ? kFinished : std::vector<std::string>{"CARD"})
          << at;
      if (!while_written) {
        EXPECT_EQ(files.changes(), 0) << at;
      }
      EXPECT_EQ(files.TreeOf("elsewhere"), kOld) << at;
    }
  }
}

// Another live process holds the place's lock: the run waits for it, here through the test, and
// does nothing meanwhile; a lock never let go is refused rather than waited for in a test.
TEST(StagedFolderInMemory, WaitsForThePlacesLockThatAnotherProcessHolds) {
  struct Case {
    const char* what;
    bool at_publish;  // held when the run publishes, else when it stages
    bool let_go;
    std::string message;
    Tree card;
  };
  const std::vector<Case> cases = {
      {"held as it stages, let go", false, true, "done", kNew},
      {"held as it publishes, let go", true, true, "done", kNew},
      {"held as it stages, never let go", false, false,
       Native("out/.CARD.lock") + ": cannot be locked: Resource deadlock avoided", kOld},
      {"held as it publishes, never let go", true, false,
       Native("out/.CARD.lock") + ": cannot be locked: Resource deadlock avoided", kOld},
  };
  for (const Case& c : cases) {
    MemoryFileSystem files;
    Earlier(files, kOld);
    std::vector<std::vector<std::string>> seen_while_waiting;
    files.OnLockWait([&](const std::string& lock_file) {
      seen_while_waiting.push_back(NamesInOut(files));
      EXPECT_EQ(CardOf(files), kOld) << c.what;
      if (c.let_go) files.LetGo(lock_file);
    });
    const Status outcome = [&]() -> Status {
      if (!c.at_publish) files.HoldElsewhere("out/.CARD.lock");
      Result<StagedFolder> folder = StagedFolder::Stage(files, "out", "CARD");
      if (!folder.ok()) return folder.failure();
      if (Status written = WriteTree(files, folder->path(), kNew); !written.ok()) return written;
      if (c.at_publish) files.HoldElsewhere("out/.CARD.lock");
      return folder->Publish();
    }();
    EXPECT_EQ(MessageOf(outcome), c.message) << c.what;
    // While it waited, it had made nothing yet, or only its own staging folder.
    const std::vector<std::string> waiting =
        c.at_publish ? std::vector<std::string>{".CARD.lock", ".CARD.staging-T", "CARD"}
                     : kFinished;
    EXPECT_EQ(seen_while_waiting, std::vector<std::vector<std::string>>{waiting}) << c.what;
    EXPECT_EQ(CardOf(files), c.card) << c.what;
    EXPECT_EQ(NamesInOut(files), kFinished) << c.what;
  }
}

// Where a folder cannot be renamed while a file in it is open (Windows), the file another
// program holds open in the previous folder is named, and the previous folder kept.
TEST(StagedFolderInMemory, NamesTheFileAnotherProgramHoldsOpenInThePreviousFolder) {
  MemoryFileSystem files;
  files.SetExchangeSupported(false);
  Earlier(files, kOld);
  files.OpenElsewhere("out/CARD/sub/b");
  EXPECT_EQ(MessageOf(StageWriteAndPublish(files, kNew)),
            Native("out/CARD") + ": the folder cannot be put in place: " +
                Native("out/CARD/sub/b") + " is open in another program; the previous one is kept");
  EXPECT_EQ(CardOf(files), kOld);
  EXPECT_EQ(NamesInOut(files), kFinished);
  files.LetGo("out/CARD/sub/b");
  EXPECT_EQ(MessageOf(StageWriteAndPublish(files, kNew)), "done");
  EXPECT_EQ(CardOf(files), kNew);
}

// The second of two renames fails and so does the putting back: the previous folder stands aside
// until the next run puts it back.
TEST(StagedFolderInMemory, AFolderLeftAsideWhenBothRenamesFailIsPutBackByTheNextRun) {
  MemoryFileSystem files;
  files.SetExchangeSupported(false);
  Earlier(files, kOld);
  files.FailNth(Change::kRename, 2);  // the staging folder to the card's name
  files.FailNth(Change::kRename, 3);  // the previous folder back
  EXPECT_EQ(MessageOf(StageWriteAndPublish(files, kNew)),
            Native("out/CARD") +
                ": the folder cannot be put in place: Input/output error; the "
                "previous one is kept");
  EXPECT_EQ(CardOf(files), kNone);
  EXPECT_EQ(NamesInOut(files), (std::vector<std::string>{".CARD.aside-T", ".CARD.lock"}));
  const std::vector<std::string> left = *files.NamesIn("out");
  for (const std::string& name : left) {
    if (name.starts_with(".CARD.aside-")) {
      EXPECT_EQ(files.TreeOf("out/" + name), kOld);
    }
  }
  {
    Result<StagedFolder> next = StagedFolder::Stage(files, "out", "CARD");
    ASSERT_TRUE(next.ok()) << MessageOf(next.failure());
    EXPECT_EQ(CardOf(files), kOld);
  }
  EXPECT_EQ(NamesInOut(files), kFinished);
}

TEST(ReplaceFileWholeInMemory, ReplacesTheFileUnderTheLockNeverThroughALink) {
  MemoryFileSystem files;
  files.AddFile("target", "kept");
  files.AddFile("out/.index.html.staging-dead-1", "torn");  // a killed run's
  files.AddLink("out/index.html", "../target");
  int calls = 0;
  const auto page = [&](const std::string& bytes) {
    return [&, bytes] {
      ++calls;
      // Made under the place's lock: a second run would wait for it now.
      const Result<std::unique_ptr<Hold>> second = files.WaitForLock("out/.index.html.lock");
      EXPECT_FALSE(second.ok());
      if (!second.ok()) {
        EXPECT_EQ(MessageOf(second.failure()), "out/.index.html.lock: Resource deadlock avoided");
      }
      return bytes;
    };
  };
  EXPECT_EQ(MessageOf(ReplaceFileWhole(files, "out", "index.html", page("page one"))), "done");
  EXPECT_EQ(files.TreeOf(), (Tree{{"out", "/"},
                                  {"out/.index.html.lock", ""},
                                  {"out/index.html", "page one"},
                                  {"target", "kept"}}));
  EXPECT_EQ(MessageOf(ReplaceFileWhole(files, "out", "index.html", page("page two"))), "done");
  EXPECT_EQ(files.TreeOf("out"), (Tree{{".index.html.lock", ""}, {"index.html", "page two"}}));
  EXPECT_EQ(calls, 2);
}

TEST(ReplaceFileWholeInMemory, RefusesAFolderOrALinkedLockAndKeepsThePreviousFile) {
  struct Case {
    const char* what;
    std::function<void(MemoryFileSystem&)> plant;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"a folder under the name", [](MemoryFileSystem& files) { files.AddFolder("out/page"); },
       Native("out/page") + ": cannot be written: a folder of that name is there"},
      {"a link under the lock's name",
       [](MemoryFileSystem& files) { files.AddLink("out/.page.lock", "../target"); },
       Native("out/.page.lock") + ": the lock file cannot be opened: a link stands there"},
      {"the file held open by another program",
       [](MemoryFileSystem& files) {
         files.AddFile("out/page", "previous");
         files.OpenElsewhere("out/page");
       },
       Native("out/page") + ": cannot be written: " + Native("out/page") +
           " is open in another program; the previous file is kept"},
      {"a full disk",
       [](MemoryFileSystem& files) {
         files.AddFile("out/page", "previous");
         files.LeaveRoom(3);
       },
       Native("out/page") + ": cannot be written: No space left on device; the previous file is "
                            "kept"},
  };
  for (const Case& c : cases) {
    MemoryFileSystem files;
    files.AddFile("target", "kept");
    c.plant(files);
    const Tree before = files.TreeOf();
    EXPECT_EQ(MessageOf(ReplaceFileWhole(files, "out", "page", [] { return "the new page"; })),
              c.message)
        << c.what;
    Tree after = files.TreeOf();
    if (!before.contains("out/.page.lock")) after.erase("out/.page.lock");  // made when locked
    EXPECT_EQ(after, before) << c.what;
  }
}

// The Nth call that changes the tree fails, for N = 1, 2, ... until the file is replaced: the
// previous file stays whole, and no staging file is left.
TEST(ReplaceFileWholeInMemory, ACallFailingAtEachStepKeepsThePreviousFileWhole) {
  const std::string kept = Native("out/page") +
                           ": cannot be written: Input/output error; the "
                           "previous file is kept";
  const std::vector<std::pair<const char*, std::string>> steps = {
      {"out made", "out: the folder cannot be made: Input/output error"},
      {"the place locked",
       Native("out/.page.lock") + ": the lock file cannot be opened: Input/output error"},
      {"the staging file created", kept},
      {"the staging file written", kept},
      {"the staging file closed", kept},
      {"the staging file renamed over the file", kept},
      {"none", "done"},
  };
  for (size_t n = 1; n <= steps.size(); ++n) {
    const auto& [step, message] = steps[n - 1];
    MemoryFileSystem files;
    files.AddFile("out/.page.lock", "");
    files.AddFile("out/page", "previous");
    files.FailNth(Change::kAny, static_cast<int>(n));
    EXPECT_EQ(MessageOf(ReplaceFileWhole(files, "out", "page", [] { return "new"; })), message)
        << step;
    EXPECT_EQ(files.TreeOf("out"),
              (Tree{{".page.lock", ""}, {"page", message == "done" ? "new" : "previous"}}))
        << step;
    EXPECT_EQ(files.faults_waiting(), n < steps.size() ? 0 : 1) << step;
  }
}

TEST(StagingRun, LooksAtDirOnceForEveryFolderAndNotWhereNoRunStagedBefore) {
  MemoryFileSystem files;
  // A killed run's leftovers of CARD: the previous folder aside, a dead staging folder.
  Earlier(files, kNone);
  AddTree(files, "out/.CARD.aside-1f-2", kOld);
  AddTree(files, "out/.CARD.staging-dead-1", kNext);
  // Another card's leftover, where a run staged it before, and one where none did (no lock).
  files.AddFile("out/.OTHER.lock", "");
  AddTree(files, "out/.OTHER.staging-dead-2", kNext);
  AddTree(files, "out/.NEW.staging-dead-3", kNext);
  // A card that stands, a killed run's staging folder beside it: cleared once the run is done.
  files.AddFile("out/.STANDS.lock", "");
  AddTree(files, "out/STANDS", kOld);
  AddTree(files, "out/.STANDS.staging-dead-5", kNext);
  StagingRun run(files, "out");
  ASSERT_EQ(MessageOf(StageWriteAndPublishIn(files, "CARD", kNew, &run)), "done");
  EXPECT_EQ(CardOf(files), kNew);
  // Planted after the run looked: not seen by it, as it is by the next run.
  AddTree(files, "out/.OTHER.staging-dead-4", kNext);
  ASSERT_EQ(MessageOf(StageWriteAndPublishIn(files, "OTHER", kNew, &run)), "done");
  ASSERT_EQ(MessageOf(StageWriteAndPublishIn(files, "NEW", kNew, &run)), "done");
  ASSERT_EQ(MessageOf(StageWriteAndPublishIn(files, "STANDS", kNew, &run)), "done");
  const std::vector<std::string> after_the_folders = {
      ".CARD.lock",   ".NEW.lock",         ".NEW.staging-T", ".OTHER.lock", ".OTHER.staging-T",
      ".STANDS.lock", ".STANDS.staging-T", "CARD",           "NEW",         "OTHER",
      "STANDS"};
  EXPECT_EQ(NamesInOut(files), after_the_folders);
  run.Finish();
  std::vector<std::string> finished = after_the_folders;
  std::erase(finished, ".STANDS.staging-T");
  EXPECT_EQ(NamesInOut(files), finished);
  EXPECT_EQ(files.TreeOf("out/STANDS"), kNew);
  StagingRun next(files, "out");
  ASSERT_EQ(MessageOf(StageWriteAndPublishIn(files, "OTHER", kNext, &next)), "done");
  ASSERT_EQ(MessageOf(StageWriteAndPublishIn(files, "NEW", kNext, &next)), "done");
  next.Finish();
  EXPECT_EQ(NamesInOut(files),
            (std::vector<std::string>{".CARD.lock", ".NEW.lock", ".OTHER.lock", ".STANDS.lock",
                                      "CARD", "NEW", "OTHER", "STANDS"}));
}

TEST(StagingRun, AWaitOfASecondForAnotherRunsLockIsToldOnceNamingThePlace) {
  for (const auto held_for : {std::chrono::milliseconds(0), std::chrono::milliseconds(1600)}) {
    SCOPED_TRACE(held_for.count());
    MemoryFileSystem files;
    files.AddFolder("out");
    files.HoldElsewhere("out/.CARD.lock");
    files.OnLockWait([&](const std::string& lock) {
      std::this_thread::sleep_for(held_for);  // the other run, writing
      files.LetGo(lock);
    });
    std::mutex told_mutex;
    std::vector<std::string> told;
    StagingRun run(files, "out", [&](const std::string& place) {
      std::lock_guard<std::mutex> lock(told_mutex);
      told.push_back(place);
    });
    ASSERT_EQ(MessageOf(StageWriteAndPublishIn(files, "CARD", kNew, &run)), "done");
    EXPECT_EQ(told, held_for.count() == 0 ? std::vector<std::string>{}
                                          : std::vector<std::string>{Native("out/CARD")});
  }
}

}  // namespace
}  // namespace platform
