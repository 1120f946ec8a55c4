// The real cards in the shared DRF folder (never part of the project): READCDF on each, for NPP 1
// to 4, and the card items read back at their columns, compared with the DRF fields as a plain
// comma split (quotes respected) gives them; READCDF finds no problem in them. Skipped when the
// folder is absent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/fields.h"
#include "console/test_console.h"
#include "platform/scratch_directory.h"
#include "readcdf/card_format.h"
#include "readcdf/card_problems.h"
#include "readcdf/drf_format.h"
#include "readcdf/readcdf.h"
#include "readcdf/test_drf_record.h"

namespace readcdf {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string Right(std::string value, int width) {
  if (static_cast<int>(value.size()) > width) return "too long: " + value;
  return std::string(width - value.size(), ' ') + value;
}

std::string WithoutMinus(std::string value) {
  for (char& ch : value) {
    if (ch == '-') ch = ' ';
  }
  return value;
}

TEST(RealCards, ItemsStandAtTheirColumnsWithTheDrfValues) {
  fs::path folder = REAL_DRF_DIR;
  if (!fs::is_directory(folder)) GTEST_SKIP() << "no DRF folder at " << folder;
  int files = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".DRF") continue;
    ++files;
    std::vector<std::vector<std::string>> horses;
    for (const std::string& record : SplitLines(ReadAll(entry.path()))) {
      horses.push_back(test_drf::SplitDrfFields(record));
    }
    for (int npp = 1; npp <= 4; ++npp) {
      platform::ScratchDirectory dir;
      platform::ScratchDirectory::Write("CARD.DRF", ReadAll(entry.path()));  // a copy of its own
      platform::RunSettings settings{"CARD.DRF" + std::string(17, ' '), "CARD    ", "CARD    .INP",
                                     static_cast<int16_t>(npp)};
      console::testing::ByteCollector screen;
      console::Console console(screen, nullptr, [] {});
      // Every record is a whole horse of the one card: the card has no problem.
      const platform::Result<std::vector<CardProblem>> problems = READCDF(console, settings);
      ASSERT_TRUE(problems.ok()) << entry.path();
      for (const CardProblem& problem : *problems) {
        ADD_FAILURE() << ProblemLine(entry.path().filename().string(), problem);
      }
      std::vector<std::string> card = SplitLines(platform::ScratchDirectory::Read("CARD.INP"));
      ASSERT_EQ(card.size(), 4 * horses.size()) << entry.path() << " NPP " << npp;

      int mismatches = 0;
      for (size_t h = 0; h < horses.size() && mismatches < 20; ++h) {
        const std::vector<std::string>& f = horses[h];
        ASSERT_GE(f.size(), static_cast<size_t>(drf::kFieldCount));
        auto at = [&](CardItem item, int line) {
          CardPlace place = PlaceOf(item, line, npp);
          return console::Columns(card[4 * h + place.record - 1], place.first_column, place.width);
        };
        auto field = [&](int number) { return f[number - 1]; };
        auto check = [&](CardItem item, int line, const std::string& want) {
          std::string got = at(item, line);
          if (got != want) ++mismatches;
          EXPECT_EQ(got, want) << entry.path().filename() << " NPP " << npp << " horse " << h + 1
                               << " item " << static_cast<int>(item) << " line " << line;
        };
        EXPECT_EQ(card[4 * h].size(), 176u);
        check(CardItem::kRaceNumber, 1, field(drf::kRaceNumber));
        check(CardItem::kPostPosition, 1, field(drf::kPostPosition));
        check(CardItem::kRaceDistance, 1, Right(field(drf::kDistance), 6));
        check(CardItem::kHorseName, 1, console::FormatText(field(drf::kHorseName), 10));
        for (int line = 1; line <= npp; ++line) {
          auto run = [&](int first) { return field(drf::Field(first, line)); };
          check(CardItem::kTrackCode, line, Right(run(drf::kPastTrack), 4));
          check(CardItem::kDistance, line, Right(WithoutMinus(run(drf::kPastDistance)), 7));
          check(CardItem::kBeatenLengths1, line, Right(run(drf::kLengthsFirstCall), 7));
          check(CardItem::kBeatenLengths2, line, Right(run(drf::kLengthsSecondCall), 7));
          check(CardItem::kBeatenLengths3, line, Right(run(drf::kLengthsFinish), 7));
          check(CardItem::kBrisRating, line, Right(run(drf::kSpeedRating), 4));
          check(CardItem::kTime2f, line, Right(run(drf::kTime2f), 8));
          check(CardItem::kTime4f, line, Right(run(drf::kTime4f), 8));
          check(CardItem::kTime6f, line, Right(run(drf::kTime6f), 8));
          check(CardItem::kTime8f, line, Right(run(drf::kTime8f), 8));
          check(CardItem::kTime10f, line, Right(run(drf::kTime10f), 8));
          check(CardItem::kFinalTime, line, Right(run(drf::kFinalTime), 8));
        }
      }
    }
  }
  if (files == 0) GTEST_SKIP() << "no DRF file in " << folder;
}

}  // namespace
}  // namespace readcdf
