// A card scanned in parts at once works out as the card scanned in one pass, wherever the parts
// are cut: also where a record's tail runs past a part's start.
#include "cardrun/card_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cardrun/run_card.h"
#include "cardrun/workers.h"
#include "platform/scratch_directory.h"

namespace cardrun {
namespace {

std::vector<std::string> Records(const std::string& bytes) {
  std::vector<std::string> records;
  for (size_t at = 0; at < bytes.size();) {
    size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) end = bytes.size();
    records.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return records;
}

// The sample card with records of every odd form: fields missing (the steps run into the next
// record, which no horse is read from), fields added, commas inside quotes, a blank line, line
// feeds alone, and the last record cut off.
std::string OddCard() {
  std::vector<std::string> records =
      Records(platform::ScratchDirectory::Read(HANDICAP_SAMPLE_CARD));
  auto drop_fields = [](std::string& record, int count) {
    for (int i = 0; i < count; ++i) record.erase(record.rfind(','));
  };
  drop_fields(records[2], 1);
  drop_fields(records[11], 40);
  records[5] += std::string(300, ',') + "\"extra, fields\"";
  records[8].insert(records[8].find(",\"") + 2, "a, b, \"\" c,");
  std::string card;
  for (size_t r = 0; r < records.size(); ++r) {
    card += records[r];
    card += r % 7 == 3 ? "\n" : "\r\n";
    if (r == 20) card += "\r\n";
  }
  card.resize(card.size() - 700);
  return card;
}

WorkedCard Work(const std::string& path, int threads, size_t parts) {
  Workers workers(threads);
  CardSettings settings;
  settings.data_file_name = "PACE.DAT                 ";
  settings.data.reference_intercept = 22.201f;
  settings.data.reference_slope = -0.438f;
  settings.scan_parts = parts;
  platform::Result<WorkedCard> worked =
      RunCard(path, "ODD.DRF                  ", settings, {}, workers);
  EXPECT_TRUE(worked.ok());
  return worked.ok() ? std::move(*worked) : WorkedCard();
}

void ExpectSameCard(const WorkedCard& got, const WorkedCard& want, const std::string& what) {
  ASSERT_EQ(got.card.problems.size(), want.card.problems.size()) << what;
  for (size_t n = 0; n < want.card.problems.size(); ++n) {
    EXPECT_EQ(got.card.problems[n].line, want.card.problems[n].line) << what;
    EXPECT_EQ(got.card.problems[n].kind, want.card.problems[n].kind) << what;
    EXPECT_EQ(got.card.problems[n].message, want.card.problems[n].message) << what;
  }
  ASSERT_EQ(got.races.size(), want.races.size()) << what;
  for (size_t r = 0; r < want.races.size(); ++r) {
    EXPECT_EQ(got.races[r].report, want.races[r].report) << what << ", race " << r + 1;
    ASSERT_EQ(got.races[r].horses.size(), want.races[r].horses.size()) << what;
    for (size_t h = 0; h < want.races[r].horses.size(); ++h) {
      EXPECT_EQ(got.races[r].horses[h].record, want.races[r].horses[h].record) << what;
    }
  }
}

TEST(CardScan, PartsCutAnywhereGiveTheOnePassCard) {
  platform::ScratchDirectory scratch;
  const std::string path = "ODD.DRF";
  platform::ScratchDirectory::Write(path, OddCard());

  const WorkedCard one_pass = Work(path, 1, 0);
  // The odd records are there to be passed over: some problems, and races still reported.
  ASSERT_GE(one_pass.card.problems.size(), 4u);
  ASSERT_GE(one_pass.races.size(), 5u);
  for (size_t parts : {1, 2, 3, 5, 8, 13, 21, 34, 55, 89}) {
    ExpectSameCard(Work(path, 4, parts), one_pass, std::to_string(parts) + " parts");
  }
}

}  // namespace
}  // namespace cardrun
