// A race's averages order at other numbers of lines per horse, taken beside a run, is the order a
// run at each of those numbers gives: on the sample card, on the card cut short and on the real
// cards at hand, for the whole card and for a race asked for, from runs with fewer lines and more.
#include "cardrun/run_card.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cardrun/card_scan.h"
#include "cardrun/messages.h"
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

// The card with the padding of every race and post trimmed, as a spreadsheet saves it.
std::string Trimmed(const std::string& bytes) {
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
  Workers workers(2);
  int checked = 0;
  for (const std::string& card : cards) {
    const std::string bytes = platform::ScratchDirectory::Read(card);
    const std::string resaved = "TRIMMED.DRF";
    platform::ScratchDirectory::Write(resaved, Trimmed(bytes));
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

// A re-saved card reads as the vendor's file it came from by each way of scanning it: in parts at
// once (the parts' scan found not to be of the vendor's bytes, then the file read again in one
// pass), in one pass with one thread, in one pass as a pipe is, and from its bytes in memory (as
// the web page reads a card): the same card file records at the run's lines and at the most lines,
// the same horses' records and the same problems.
TEST(RunCard, AResavedCardReadsAsTheVendorsByEveryWayOfScanning) {
  platform::ScratchDirectory scratch;
  const std::string sample = platform::ScratchDirectory::Read(HANDICAP_SAMPLE_CARD);
  std::string cr_alone;
  for (size_t k = 0; k < sample.size(); ++k) {
    if (!(sample[k] == '\n' && k > 0 && sample[k - 1] == '\r')) cr_alone += sample[k];
  }
  const struct {
    const char* saving;
    std::string bytes;
  } savings[] = {
      {"as the vendor wrote it", sample},
      {"races and posts trimmed", Trimmed(sample)},
      {"a byte order mark first", "\xEF\xBB\xBF" + sample},
      {"CR line ends, trimmed", Trimmed(cr_alone)},
  };
  const struct {
    const char* way;
    int threads;
    size_t parts;
    bool in_memory;
  } ways[] = {{"in parts", 3, 3, false},
              {"one thread", 1, 0, false},
              {"one pass", 2, kOnePass, false},
              {"its bytes in memory", 2, 0, true}};
  CardSettings settings;
  settings.npp = 2;
  settings.races = {1};  // so that the card file's records are kept
  settings.orders_at = {kMostLinesPerHorse};
  struct Read {
    std::vector<std::string> records, most_records;
    std::vector<int> record_lines;
    size_t problems = 0;
  };
  const auto read = [&settings](const std::string& path, int threads, size_t parts,
                                bool in_memory = false) {
    Workers workers(threads);
    CardSettings with_parts = settings;
    with_parts.scan_parts = parts;
    platform::Result<Card> card = in_memory ? ReadCardBytes(platform::ScratchDirectory::Read(path),
                                                            path, path, with_parts, workers)
                                            : ReadCard(path, path, with_parts, workers);
    Read got;
    EXPECT_TRUE(card.ok());
    if (!card.ok()) return got;
    got.records = card->horses.card_records;
    if (card->at_most_lines) got.most_records = card->at_most_lines->card_records;
    for (int r : card->horses.record_of_horse) {
      got.record_lines.push_back(r < 0 ? -1 : card->records[static_cast<size_t>(r)].line);
    }
    got.problems = card->problems.size();
    return got;
  };
  platform::ScratchDirectory::Write("VENDOR.DRF", sample);
  const Read vendor = read("VENDOR.DRF", 3, 3);
  ASSERT_GT(vendor.records.size(), 100u);
  ASSERT_FALSE(vendor.most_records.empty());
  for (const auto& saving : savings) {
    platform::ScratchDirectory::Write("SAVED.DRF", saving.bytes);
    for (const auto& way : ways) {
      SCOPED_TRACE(testing::Message() << saving.saving << ", " << way.way);
      const Read got = read("SAVED.DRF", way.threads, way.parts, way.in_memory);
      EXPECT_EQ(got.records, vendor.records);
      EXPECT_EQ(got.most_records, vendor.most_records);
      EXPECT_EQ(got.record_lines, vendor.record_lines);
      EXPECT_EQ(got.problems, vendor.problems);
    }
  }
}

// PURSE.DRF is the coupled card whose line 30 (race 4, post 6, ZEPHYR CANYON) has a purse of ten
// digits, one more than the card's purse item: the scan reads its name as "12.00,", its morning
// line. Whichever way the card is scanned, its record decides: the horse is ZEPHYR CAN, race 4,
// post 6, at the run's lines and at the most lines, and its card records are the coupled card's
// but for the purse and the claiming price as the scan read them.
TEST(RunCard, AHorseTheScanReadOtherwiseIsItsRecordsByEveryWayOfScanning) {
  const std::string cards = HANDICAP_TEST_CARDS_DIR;
  const struct {
    const char* way;
    int threads;
    size_t parts;
  } ways[] = {{"in parts", 3, 3}, {"one thread", 1, 0}, {"one pass", 2, kOnePass}};
  CardSettings settings;
  settings.npp = 2;
  settings.races = {4};  // so that the card file's records are kept
  settings.orders_at = {kMostLinesPerHorse};
  Workers coupled_workers(1);
  platform::Result<Card> coupled =
      ReadCard(cards + "/CPL0102.DRF", "CPL0102.DRF", settings, coupled_workers);
  ASSERT_TRUE(coupled.ok());
  ASSERT_GE(coupled->horses.card_records.size(), 30u * 4);
  std::vector<std::string> expected = coupled->horses.card_records;
  ASSERT_EQ(expected[29 * 4].substr(0, 48), " 4 6  1210 D M  BON     20000   12500 ZEPHYR CAN");
  expected[29 * 4].replace(20, 17, "200000000       0");
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    Workers workers(way.threads);
    CardSettings with_parts = settings;
    with_parts.scan_parts = way.parts;
    platform::Result<Card> card = ReadCard(cards + "/PURSE.DRF", "PURSE.DRF", with_parts, workers);
    ASSERT_TRUE(card.ok());
    ASSERT_EQ(card->problems.size(), 1u);
    EXPECT_EQ(card->problems[0].kind, readcdf::CardProblemKind::kReadOtherwise);
    EXPECT_EQ(card->horses.card_records, expected);
    ASSERT_TRUE(card->at_most_lines);
    for (const CardHorses* horses : {&card->horses, &*card->at_most_lines}) {
      ASSERT_EQ(horses->horses.size(), 30u);
      const trans::HorseRecord& horse = horses->horses[29].horse;
      EXPECT_EQ(horse.race_number, 4);
      EXPECT_EQ(horse.post_position, 6);
      EXPECT_EQ(horse.horse_name, "ZEPHYR CAN");
    }
  }
}

// A card larger than the run's cap is refused, read from a file or from its bytes in memory (as
// the web page reads one), in the same words; one of the cap's size is read. The cap is given
// smaller (1 MiB) so that no test holds 512 MiB; the run's own is 512 MiB, said so.
TEST(RunCard, ACardLargerThanTheCapIsRefusedFromAFileAndFromItsBytes) {
  platform::ScratchDirectory scratch;
  constexpr uint64_t kMiB = 1024 * 1024;
  const std::string sample = platform::ScratchDirectory::Read(HANDICAP_SAMPLE_CARD);
  ASSERT_LT(sample.size(), kMiB);
  const std::string at_most =
      sample + std::string(kMiB - sample.size(), '\n');  // the card, then line feeds
  const struct {
    const char* card;
    std::string bytes;
    bool refused;
  } cards[] = {{"EXACT.DRF", at_most, false}, {"LARGER.DRF", at_most + "\n", true}};
  const platform::Result<pace::PaceData> data = pace::ReadPaceData(HANDICAP_PACE_DAT);
  ASSERT_TRUE(data.ok());
  CardSettings settings;
  settings.data = *data;
  settings.most_card_bytes = kMiB;
  Workers workers(1);
  for (const auto& card : cards) {
    platform::ScratchDirectory::Write(card.card, card.bytes);
    for (bool in_memory : {false, true}) {
      SCOPED_TRACE(testing::Message() << card.card << (in_memory ? ", its bytes" : ", its file"));
      platform::Result<Card> read =
          in_memory ? ReadCardBytes(card.bytes, card.card, card.card, settings, workers)
                    : ReadCard(card.card, card.card, settings, workers);
      if (!card.refused) {
        ASSERT_TRUE(read.ok()) << read.failure().what;
        EXPECT_EQ(read->horses.horses.size(), 47u);  // the sample's horses
        continue;
      }
      ASSERT_FALSE(read.ok());
      EXPECT_EQ(FailureMessage(read.failure()), "LARGER.DRF: larger than any card (1 MiB at most)");
    }
  }
  EXPECT_EQ(CardSettings().most_card_bytes, 512 * kMiB);
  EXPECT_EQ(FailureMessage(
                platform::Failure::LargerThanAnyCard("BIG.DRF", CardSettings().most_card_bytes)),
            "BIG.DRF: larger than any card (512 MiB at most)");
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
