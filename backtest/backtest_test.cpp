// The backtest's folder written through a file system in memory: whole, or the previous one kept
// with a failure that names the file and says so; a file standing under its name refuses it.
#include "backtest/backtest.h"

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
#include "tests/expected_messages.h"

namespace backtest {
namespace {

using platform::MemoryFileSystem;

// Parts joined as the system joins them (messages name a path by the system's separator).
std::string Path(std::initializer_list<std::string> parts) {
  std::filesystem::path path;
  for (const std::string& part : parts) path /= platform::PathOf(part);
  return platform::TextOf(path);
}

// The backtest of the sample card alone, written into out/ of `files`: its failures' messages.
std::vector<std::string> WriteBacktest(MemoryFileSystem& files) {
  cardrun::Workers workers(2);
  Backtest backtest(1, 4);
  cardrun::CardSettings settings;
  const platform::Result<pace::PaceData> data = pace::ReadPaceData(HANDICAP_PACE_DAT);
  EXPECT_TRUE(data.ok());
  if (data.ok()) settings.data = *data;
  settings.orders_at = backtest.OrdersWanted();
  platform::Result<cardrun::WorkedCard> card = cardrun::RunCard(
      HANDICAP_SAMPLE_CARD, cardrun::DrfFileNameField("SMP1231.DRF"), settings, {}, workers);
  EXPECT_TRUE(card.ok());
  if (!card.ok()) return {"no card"};
  backtest.AddCard(0, "SMP1231", HANDICAP_SAMPLE_CARD, card->card, card->races);
  const Backtest::Outcome outcome = backtest.Finish(files, "out", workers);
  EXPECT_EQ(outcome.cards, 1u);
  std::vector<std::string> messages;
  for (const platform::Failure& failure : outcome.failures) {
    messages.push_back(failure.file + ": " + failure.what);
  }
  return messages;
}

std::vector<std::string> Names(const std::map<std::string, std::string>& tree) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : tree) names.push_back(name);
  return names;
}

const std::vector<std::string> kWhole = {".backtest.lock", "backtest", "backtest/index.html",
                                         "backtest/races.csv", "backtest/summary.csv"};

TEST(BacktestFolder, IsWrittenWholeOrThePreviousOneIsKept) {
  MemoryFileSystem whole;
  EXPECT_EQ(WriteBacktest(whole), std::vector<std::string>{});
  EXPECT_EQ(Names(whole.TreeOf("out")), kWhole);
  // The sample card's races are not in its own past lines: the header alone.
  EXPECT_EQ(whole.TreeOf("out").at("backtest/races.csv"),
            "card,race,date,track,distance_furlongs,surface,starters,winner,second,third,"
            "pick_program,pick,pick_place,favourite_place,power_place,peak_program,peak_pick,"
            "peak_place\n");

  for (MemoryFileSystem::Change change :
       {MemoryFileSystem::Change::kCreate, MemoryFileSystem::Change::kWrite,
        MemoryFileSystem::Change::kClose}) {
    for (int nth = 1;; ++nth) {
      SCOPED_TRACE("change " + std::to_string(static_cast<int>(change)) + ", call " +
                   std::to_string(nth));
      MemoryFileSystem files;
      files.AddFile("out/backtest/races.csv", "the run before");
      files.FailNth(change, nth, "Input/output error");
      MemoryFileSystem first;  // with no backtest before it
      first.FailNth(change, nth, "Input/output error");
      const std::vector<std::string> first_messages = WriteBacktest(first);
      const std::vector<std::string> messages = WriteBacktest(files);
      if (files.faults_waiting() == 1) {
        EXPECT_EQ(messages, std::vector<std::string>{});
        EXPECT_GE(nth, 4);  // each of its three files was tried
        break;
      }
      ASSERT_EQ(messages.size(), 1u);
      ASSERT_EQ(first_messages.size(), 1u);
      const std::vector<std::string> named = {"races.csv", "summary.csv", "index.html"};
      bool one_of_them = false, first_one_of_them = false;
      for (const std::string& file : named) {
        const std::string path = Path({"out", "backtest", file}),
                          folder = Path({"out", "backtest"});
        one_of_them = one_of_them || messages[0] == tests::expected::BacktestFileNotWritten(
                                                        path, "Input/output error", folder, true);
        first_one_of_them = first_one_of_them ||
                            first_messages[0] == tests::expected::BacktestFileNotWritten(
                                                     path, "Input/output error", folder, false);
      }
      EXPECT_TRUE(one_of_them) << messages[0];
      EXPECT_TRUE(first_one_of_them) << first_messages[0];
      EXPECT_FALSE(first.TreeOf("out").contains("backtest"));
      std::map<std::string, std::string> left = files.TreeOf("out");
      left.erase(".backtest.lock");
      EXPECT_EQ(left, (std::map<std::string, std::string>{
                          {"backtest", "/"}, {"backtest/races.csv", "the run before"}}));
    }
  }
}

TEST(Backtest, ACardGivenAgainUnderOtherNamesIsCountedOnceTheFirstGiven) {
  cardrun::Workers workers(2);
  Backtest backtest(4, 4);
  cardrun::CardSettings settings;
  const platform::Result<pace::PaceData> data = pace::ReadPaceData(HANDICAP_PACE_DAT);
  ASSERT_TRUE(data.ok());
  settings.data = *data;
  settings.orders_at = backtest.OrdersWanted();
  platform::Result<cardrun::WorkedCard> card = cardrun::RunCard(
      HANDICAP_SAMPLE_CARD, cardrun::DrfFileNameField("SMP1231.DRF"), settings, {}, workers);
  ASSERT_TRUE(card.ok());
  // The same card's run four times, the fourth with its last race left out: another card. The
  // cards are added in any order; the first given is the one counted.
  std::vector<cardrun::RaceResult> fewer(card->races.begin(), card->races.end() - 1);
  backtest.AddCard(2, "SMP1231 (2)", "SMP1231 (2).DRF", card->card, card->races);
  backtest.AddCard(3, "FEWER", HANDICAP_SAMPLE_CARD, card->card, fewer);
  backtest.AddCard(0, "SMP1231", HANDICAP_SAMPLE_CARD, card->card, card->races);
  backtest.AddCard(1, "SMP1231 (1)", "SMP1231 (1).DRF", card->card, card->races);
  MemoryFileSystem files;
  const Backtest::Outcome outcome = backtest.Finish(files, "out", workers);
  EXPECT_EQ(outcome.cards, 2u);
  EXPECT_TRUE(outcome.failures.empty());
  EXPECT_TRUE(outcome.written);
  EXPECT_EQ(outcome.notes,
            (std::vector<std::string>{
                tests::expected::CountedOnce("SMP1231 (1).DRF", HANDICAP_SAMPLE_CARD),
                tests::expected::CountedOnce("SMP1231 (2).DRF", HANDICAP_SAMPLE_CARD)}));
}

TEST(BacktestFolder, AFileUnderItsNameIsLeftAndTheBacktestRefused) {
  MemoryFileSystem files;
  files.AddFile("out/backtest", "a file of the user's");
  EXPECT_EQ(WriteBacktest(files),
            std::vector<std::string>{Path({"out", "backtest"}) +
                                     ": the backtest's folder cannot be made: a file of that "
                                     "name is there"});
  EXPECT_EQ(files.TreeOf("out").at("backtest"), "a file of the user's");
}

}  // namespace
}  // namespace backtest
