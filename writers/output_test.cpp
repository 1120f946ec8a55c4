// A card's files written through a file system in memory that fails where a test says: every
// file goes in place whole or the previous folder stays, each failure names the file as it stands
// in the card's folder and says why; the page of the cards is replaced whole; a place another run
// holds is waited for.
#include "writers/output.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "cardrun/dialogue_names.h"
#include "cardrun/run_card.h"
#include "cardrun/workers.h"
#include "pace/pace_data.h"
#include "platform/memory_file_system.h"
#include "platform/system_files.h"

namespace writers {
namespace {

using platform::Failure;
using platform::MemoryFileSystem;

// Parts joined as the system joins them (messages name a path by the system's separator).
std::string Path(std::initializer_list<std::string> parts) {
  std::filesystem::path path;
  for (const std::string& part : parts) path /= platform::PathOf(part);
  return platform::TextOf(path);
}

// The sample card, worked once for every test.
const cardrun::WorkedCard& SampleCard() {
  static const cardrun::WorkedCard* const card = [] {
    cardrun::Workers workers(2);
    cardrun::CardSettings settings;
    const platform::Result<pace::PaceData> data = pace::ReadPaceData(HANDICAP_PACE_DAT);
    EXPECT_TRUE(data.ok());
    if (data.ok()) settings.data = *data;
    settings.data_file_name = cardrun::DataFileNameField("PACE.DAT");
    platform::Result<cardrun::WorkedCard> worked = cardrun::RunCard(
        HANDICAP_SAMPLE_CARD, cardrun::DrfFileNameField("SMP1231.DRF"), settings, {}, workers);
    EXPECT_TRUE(worked.ok());
    return new cardrun::WorkedCard(worked.ok() ? std::move(*worked) : cardrun::WorkedCard());
  }();
  return *card;
}

// The card's files written into out/SMP1231 of `files`: the failures of Finish, or of Begin.
std::vector<std::string> WriteCard(MemoryFileSystem& files) {
  cardrun::Workers workers(2);
  const cardrun::WorkedCard& card = SampleCard();
  platform::Result<std::unique_ptr<CardFiles>> begun =
      CardFiles::Begin(files,
                       {.dir = "out",
                        .name = "SMP1231",
                        .path = "cards/SMP1231.DRF",
                        .file_name = "SMP1231.DRF",
                        .data_file_name = cardrun::DataFileNameField("PACE.DAT"),
                        .formats = {"prn", "csv", "json", "html"}},
                       workers);
  if (!begun.ok()) return {begun.failure().file + ": " + begun.failure().what};
  for (size_t place = 0; place < card.races.size(); ++place) {
    (*begun)->WriteRace(card.card, card.races[place], place);
  }
  const platform::Result<std::vector<Failure>> finished = (*begun)->Finish(card.card, card.races);
  if (!finished.ok()) return {"whole: " + finished.failure().what};
  std::vector<std::string> messages;
  for (const Failure& failure : *finished) messages.push_back(failure.file + ": " + failure.what);
  return messages;
}

// The names of a tree, and of the files a whole card folder holds.
std::vector<std::string> Names(const std::map<std::string, std::string>& tree) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : tree) names.push_back(name);
  return names;
}

const std::vector<std::string> kWholeFolder = {".SMP1231.lock",       "SMP1231",
                                               "SMP1231/SMPR1.PRN",   "SMP1231/SMPR1.html",
                                               "SMP1231/SMPR2.PRN",   "SMP1231/SMPR2.html",
                                               "SMP1231/SMPR3.PRN",   "SMP1231/SMPR3.html",
                                               "SMP1231/SMPR4.PRN",   "SMP1231/SMPR4.html",
                                               "SMP1231/SMPR5.PRN",   "SMP1231/SMPR5.html",
                                               "SMP1231/SMPR6.PRN",   "SMP1231/SMPR6.html",
                                               "SMP1231/card.json",   "SMP1231/horses.csv",
                                               "SMP1231/index.html",  "SMP1231/lines.csv",
                                               "SMP1231/summary.json"};

TEST(CardFiles, AWholeCardGoesInPlaceWithEveryFile) {
  ASSERT_EQ(SampleCard().races.size(), 6u);
  MemoryFileSystem files;
  EXPECT_EQ(WriteCard(files), std::vector<std::string>{});
  const std::map<std::string, std::string> tree = files.TreeOf("out");
  EXPECT_EQ(Names(tree), kWholeFolder);
  EXPECT_EQ(tree.at("SMP1231/SMPR1.PRN").substr(0, 47),
            "    Pace Figures and Rankings for DRF File SMP1");
  EXPECT_EQ(tree.at("SMP1231/SMPR1.PRN").substr(tree.at("SMP1231/SMPR1.PRN").size() - 2), "\r\n");
}

TEST(CardFiles, AFailureAnywhereNamesTheFileAndLeavesThePreviousFolder) {
  const std::map<std::string, std::string> before = {{"SMP1231", "/"},
                                                     {"SMP1231/OLD.PRN", "the run before"}};
  for (MemoryFileSystem::Change change :
       {MemoryFileSystem::Change::kCreate, MemoryFileSystem::Change::kWrite,
        MemoryFileSystem::Change::kClose}) {
    for (int nth = 1;; ++nth) {
      SCOPED_TRACE("change " + std::to_string(static_cast<int>(change)) + ", call " +
                   std::to_string(nth));
      MemoryFileSystem files;
      files.AddFile("out/SMP1231/OLD.PRN", "the run before");
      files.FailNth(change, nth, "Input/output error");
      const std::vector<std::string> messages = WriteCard(files);
      if (files.faults_waiting() == 1) {  // no call of that kind was left to fail
        EXPECT_EQ(messages, std::vector<std::string>{});
        EXPECT_EQ(Names(files.TreeOf("out")), kWholeFolder);
        EXPECT_GE(nth, 18);  // each of the folder's 17 files was tried
        break;
      }
      ASSERT_EQ(messages.size(), 2u);
      // The file as it stands in the card's folder, never the staging folder's name.
      EXPECT_TRUE(messages[0].starts_with(Path({"out", "SMP1231", ""}))) << messages[0];
      EXPECT_TRUE(messages[0].ends_with(": cannot be written: Input/output error")) << messages[0];
      EXPECT_EQ(messages[1], Path({"out", "SMP1231"}) + ": the card's folder is left as it was");
      std::map<std::string, std::string> left = files.TreeOf("out");
      left.erase(".SMP1231.lock");
      EXPECT_EQ(left, before);
    }
  }
}

TEST(CardFiles, AFullDiskNamesTheFileAndLeavesNoFolderWhereNoneWas) {
  for (size_t room : {0, 1000, 60000}) {  // nothing fits; the first file part-way; some fit
    SCOPED_TRACE(room);
    MemoryFileSystem files;
    files.AddFolder("out");
    files.LeaveRoom(room);
    const std::vector<std::string> messages = WriteCard(files);
    ASSERT_GE(messages.size(), 2u);
    // Every file that does not fit, then the folder.
    for (size_t m = 0; m + 1 < messages.size(); ++m) {
      EXPECT_TRUE(messages[m].starts_with(Path({"out", "SMP1231", ""}))) << messages[m];
      EXPECT_TRUE(messages[m].ends_with(": cannot be written: No space left on device"))
          << messages[m];
    }
    EXPECT_EQ(messages.back(), Path({"out", "SMP1231"}) + ": the card's folder is not made");
    EXPECT_EQ(Names(files.TreeOf("out")), std::vector<std::string>{".SMP1231.lock"});
  }
}

TEST(CardFiles, APlaceAnotherRunHoldsIsWaitedFor) {
  MemoryFileSystem files;
  files.AddFolder("out");
  files.HoldElsewhere("out/.SMP1231.lock");
  std::vector<std::string> waited;
  files.OnLockWait([&](const std::string& lock) {
    waited.push_back(lock);
    files.LetGo(lock);
  });
  EXPECT_EQ(WriteCard(files), std::vector<std::string>{});
  EXPECT_EQ(waited, std::vector<std::string>{Path({"out", ".SMP1231.lock"})});
  EXPECT_EQ(Names(files.TreeOf("out")), kWholeFolder);

  // Held for good: the folder is not begun, and the failure names the lock.
  MemoryFileSystem held;
  held.AddFolder("out");
  held.HoldElsewhere("out/.SMP1231.lock");
  EXPECT_EQ(WriteCard(held),
            std::vector<std::string>{Path({"out", ".SMP1231.lock"}) +
                                     ": cannot be locked: Resource deadlock avoided"});
}

TEST(CardsPage, ListsTheCardFoldersAndIsReplacedWholeOrKept) {
  MemoryFileSystem files;
  ASSERT_EQ(WriteCard(files), std::vector<std::string>{});
  files.AddFolder("out/NOT-A-CARD");       // no summary.json: not listed
  files.AddLink("out/LINKED", "SMP1231");  // a link to a card folder is not a card folder of DIR
  ASSERT_TRUE(WriteCardsPage(files, "out", true).ok());
  const std::string page = files.TreeOf("out").at("index.html");
  EXPECT_NE(page.find("href=\"SMP1231/index.html\""), std::string::npos);
  EXPECT_EQ(page.find("NOT-A-CARD"), std::string::npos);
  EXPECT_EQ(page.find("LINKED"), std::string::npos);

  files.FailNth(MemoryFileSystem::Change::kWrite, 1, "Input/output error");
  const platform::Status failed = WriteCardsPage(files, "out", true);
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.failure().file + ": " + failed.failure().what,
            Path({"out", "index.html"}) +
                ": cannot be written: Input/output error; the previous file is kept");
  EXPECT_EQ(files.TreeOf("out").at("index.html"), page);

  // A run without pages leaves a folder without a cards page as it is.
  MemoryFileSystem without;
  without.AddFolder("out");
  ASSERT_TRUE(WriteCardsPage(without, "out", false).ok());
  EXPECT_EQ(Names(without.TreeOf("out")), std::vector<std::string>{});
}

}  // namespace
}  // namespace writers
