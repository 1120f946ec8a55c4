// A race's averages order at other numbers of lines per horse, taken beside a run, is the order a
// run at each of those numbers gives: on the sample card, on the card cut short and on the real
// cards at hand, for the whole card and for a race asked for, from runs with fewer lines and more.
#include "cardrun/run_card.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cardrun/workers.h"
#include "pace/pace_data.h"
#include "platform/scratch_directory.h"
#include "readcdf/drf_fields.h"

namespace cardrun {
namespace {

std::vector<std::string> Cards(const std::string& cut_card) {
  std::vector<std::string> cards = {HANDICAP_SAMPLE_CARD, cut_card};
  const std::filesystem::path real = REAL_DRF_DIR;
  if (std::filesystem::is_directory(real)) {
    for (const auto& entry : std::filesystem::directory_iterator(real)) {
      if (entry.path().extension() == ".DRF") cards.push_back(entry.path().string());
    }
  }
  return cards;
}

// Every record holds a horse that is read or named as lost: on the sample, the real cards and
// every card of the tests, damaged ones among them, and on each of them with the padding of
// every race and post trimmed, as a spreadsheet saves it.
TEST(RunCard, NoHorseIsLostWithoutBeingNamed) {
  platform::ScratchDirectory scratch;
  std::vector<std::string> cards = Cards(HANDICAP_SAMPLE_CARD);
  for (const auto& entry : std::filesystem::directory_iterator(HANDICAP_TEST_CARDS_DIR)) {
    cards.push_back(entry.path().string());
  }
  const auto trimmed = [](const std::string& bytes) {
    std::string out;
    bool inside = false;
    int field = 1;
    for (char c : bytes) {
      if (c == '"') inside = !inside;
      if (c == ' ' && !inside && (field == 3 || field == 4)) continue;
      if (c == ',' && !inside) ++field;
      if (c == '\n') field = 1;
      out += c;
    }
    return out;
  };
  Workers workers(2);
  int checked = 0;
  for (const std::string& card : cards) {
    const std::string bytes = platform::ScratchDirectory::Read(card);
    const std::string resaved = "TRIMMED.DRF";
    platform::ScratchDirectory::Write(resaved, trimmed(bytes));
    for (const std::string& path : {card, resaved}) {
      CardSettings settings;
      platform::Result<Card> read = ReadCard(path, path, settings, workers);
      if (!read.ok()) continue;  // not a card: it fails, naming why
      // The file's records, counted as they pass: the card keeps only its horses'.
      size_t records = 0;
      readcdf::DrfFieldReader fields;
      fields.SendRecordsTo([&records](readcdf::VendorRecord&& record) {
        const bool empty_line = record.field_count == 1 && record.end - record.start <= 1;
        if (!empty_line) ++records;
      });
      fields.Feed(platform::ScratchDirectory::Read(path));
      fields.Finish();
      size_t lost = 0;
      for (const readcdf::CardProblem& problem : read->problems) {
        if (problem.message.find(" lost") != std::string::npos) ++lost;
      }
      EXPECT_EQ(read->horses.horses.size(), records - lost) << card << " as " << path;
      ++checked;
    }
  }
  EXPECT_GE(checked, 20);
}

TEST(RunCard, OrdersAtOtherLinesAreThoseOfARunAtEach) {
  platform::ScratchDirectory scratch;
  const std::string sample = platform::ScratchDirectory::Read(HANDICAP_SAMPLE_CARD);
  const std::string cut_card = "CUT.DRF";  // in the scratch folder, the current one
  platform::ScratchDirectory::Write(cut_card, sample.substr(0, sample.size() * 2 / 3));
  Workers workers(4);
  const platform::Result<pace::PaceData> data = pace::ReadPaceData(HANDICAP_PACE_DAT);
  ASSERT_TRUE(data.ok());
  const auto run = [&workers](const std::string& path, const CardSettings& settings) {
    platform::Result<WorkedCard> worked = RunCard(path, path, settings, {}, workers);
    EXPECT_TRUE(worked.ok()) << path;
    return worked.ok() ? std::move(*worked) : WorkedCard();
  };
  for (const std::string& path : Cards(cut_card)) {
    for (int npp : {4, 2}) {
      for (const std::vector<int16_t>& races : {std::vector<int16_t>{}, {2}}) {
        CardSettings settings;
        settings.npp = npp;
        settings.races = races;
        settings.data = *data;
        settings.orders_at = {1, 2, 3, 4};
        const WorkedCard beside = run(path, settings);
        ASSERT_FALSE(beside.races.empty()) << path;
        for (int lines = 1; lines <= 4; ++lines) {
          settings.npp = lines;
          settings.orders_at.clear();
          const WorkedCard own = run(path, settings);
          ASSERT_EQ(own.races.size(), beside.races.size()) << path;
          for (size_t r = 0; r < own.races.size(); ++r) {
            const RaceResult& race = beside.races[r];
            ASSERT_EQ(race.orders_at.size(), 4u);
            EXPECT_EQ(race.orders_at[lines - 1].npp, lines);
            EXPECT_EQ(race.orders_at[lines - 1].posts, PostsInOrder(own.races[r].analysis))
                << path << " run at " << npp << ", race " << race.race_number << " at " << lines;
            EXPECT_EQ(race.orders_at[lines - 1].peak_posts, PostsInPeakOrder(own.races[r].analysis))
                << path << " run at " << npp << ", race " << race.race_number << " at " << lines;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace cardrun
