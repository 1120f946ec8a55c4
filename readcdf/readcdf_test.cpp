#include "readcdf/readcdf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/test_console.h"
#include "platform/run_failure.h"
#include "platform/scratch_directory.h"
#include "readcdf/drf_format.h"
#include "readcdf/drf_record.h"
#include "readcdf/test_drf_record.h"
#include "tests/expected_messages.h"

namespace readcdf {
namespace {

using platform::ScratchDirectory;
using test_drf::ExpectedBlock;
using test_drf::TypicalRecord;
namespace expected = tests::expected;

class ReadcdfTest : public ::testing::Test {
 protected:
  // Runs READCDF on the DRF file typed as `typed_name`, base name ABC0501.
  platform::Result<std::vector<CardProblem>> Read(const std::string& typed_name, int npp) {
    platform::RunSettings settings;
    settings.drf_file_name = typed_name + std::string(25 - typed_name.size(), ' ');
    settings.base_name = "ABC0501 ";
    settings.card_file_name = "ABC0501 .INP";
    settings.npp = static_cast<int16_t>(npp);
    console::Console console(screen_, nullptr, [] { FAIL() << "READCDF reads no answer"; });
    return READCDF(console, settings);
  }
  // The same for a card: its problems.
  std::vector<CardProblem> Run(const std::string& typed_name, int npp) {
    platform::Result<std::vector<CardProblem>> problems = Read(typed_name, npp);
    EXPECT_TRUE(problems.ok()) << typed_name;
    return problems.ok() ? std::move(*problems) : std::vector<CardProblem>();
  }
  static std::string Card(const std::string& block, int npp) {
    static const int kLengths[4][4] = {
        {67, 46, 36, 40}, {87, 92, 72, 80}, {107, 122, 124, 120}, {127, 152, 176, 160}};
    std::string card;
    size_t offset = 0;
    for (int record = 0; offset < block.size(); record = (record + 1) % 4) {
      size_t length = kLengths[npp - 1][record];
      if (offset + length > block.size()) break;
      card += block.substr(offset, length) + std::string(176 - length, ' ') + "\r\n";
      offset += length;
    }
    return card;
  }

  ScratchDirectory dir_;
  console::testing::ByteCollector screen_;
};

const std::string kBanner = "\r\n" + std::string(18, ' ') + " READCDF - Reading the DRF File";

TEST_F(ReadcdfTest, WritesProgressTheCardStreamAndTheCardFile) {
  std::string record = TypicalRecord().Line();
  ScratchDirectory::Write("ABC0501.DRF", record + record);
  Run("abc0501.drf", 2);
  EXPECT_EQ(screen_.bytes(), kBanner + "\r\nHorse No.   1\r\nHorse No.   2\r\nHorse No.   3");
  EXPECT_EQ(ScratchDirectory::Read("PGFILE"), ExpectedBlock(2) + ExpectedBlock(2));
  EXPECT_EQ(ScratchDirectory::Read("ABC0501.INP"), Card(ExpectedBlock(2) + ExpectedBlock(2), 2));
}

TEST_F(ReadcdfTest, HorseCutOffInsideRecordThreeKeepsRecordsOneAndTwo) {
  std::vector<std::string> fields = TypicalRecord().fields();
  std::string record = DrfRecord::JoinFields(fields);
  // The second record ends inside the run after the beaten lengths L1.
  fields.resize(drf::Field(drf::kLengthsFirstCall, drf::kLinesPerRun) + 5);
  ScratchDirectory::Write("CUT.DRF", record + DrfRecord::JoinFields(fields, ","));
  Run("CUT.DRF", 2);
  // Horse 2 wrote its items up to the beaten lengths L1 of its two lines.
  std::string stream = ExpectedBlock(2) + ExpectedBlock(2).substr(0, 87 + 92 + 6 + 14);
  EXPECT_EQ(ScratchDirectory::Read("PGFILE"), stream);
  std::string card = ScratchDirectory::Read("ABC0501.INP");
  EXPECT_EQ(card, Card(stream, 2));
  EXPECT_EQ(card.size(), 6u * 178u);
}

TEST_F(ReadcdfTest, ARecordOneFieldShortLosesTheNextHorseAndSaysSo) {
  std::vector<std::string> fields = TypicalRecord().fields();
  const std::string record = DrfRecord::JoinFields(fields);
  fields.pop_back();
  ScratchDirectory::Write("SHORT.DRF", DrfRecord::JoinFields(fields) + record + record);
  const std::vector<CardProblem> problems = Run("SHORT.DRF", 2);
  // The first horse's last step takes the first comma of the second record; the next horse is
  // the third record.
  EXPECT_EQ(screen_.bytes(), kBanner + "\r\nHorse No.   1\r\nHorse No.   2\r\nHorse No.   3");
  EXPECT_EQ(ScratchDirectory::Read("PGFILE"), ExpectedBlock(2) + ExpectedBlock(2));
  // The same horse read twice gives its race and post twice.
  const std::string diva = expected::Horse("MOTOWN DIVA", "1", "3");
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_EQ(ProblemLine("SHORT.DRF", problems[0]),
            expected::AtLine("SHORT.DRF", 1, expected::ReadByFieldPositions(1434, diva)));
  EXPECT_EQ(ProblemLine("SHORT.DRF", problems[1]),
            expected::AtLine("SHORT.DRF", 2, expected::LostHorse(diva, 1)));
  EXPECT_EQ(
      ProblemLine("SHORT.DRF", problems[2]),
      expected::AtLine("SHORT.DRF", 3,
                       expected::GivenTwice("1", "2", "MOTOWN DIVA", "3", 1, "MOTOWN DIVA", "3")));
}

TEST_F(ReadcdfTest, EmptyDrfFileGivesOneProgressLineAndEmptyFiles) {
  ScratchDirectory::Write("EMPTY.DRF", "");
  const platform::Result<std::vector<CardProblem>> problems = Read("EMPTY.DRF", 4);
  EXPECT_EQ(screen_.bytes(), kBanner + "\r\nHorse No.   1");
  ASSERT_FALSE(problems.ok());
  EXPECT_EQ(problems.failure(), platform::Failure::NotACard("EMPTY.DRF", expected::kEmptyFile));
  EXPECT_TRUE(std::filesystem::exists("PGFILE"));
  EXPECT_EQ(ScratchDirectory::Read("PGFILE"), "");
  EXPECT_TRUE(std::filesystem::exists("ABC0501.INP"));
  EXPECT_EQ(ScratchDirectory::Read("ABC0501.INP"), "");
}

TEST_F(ReadcdfTest, FilesThatCannotBeOpenedOrWrittenEndTheRun) {
  struct Case {
    const char* name;
    const char* directory;  // a directory standing where a file must be written
    std::string message;
  };
  for (const Case& c :
       {Case{"missing DRF file", nullptr, expected::CannotOpenFile("NOFILE.DRF")},
        Case{"card stream", "PGFILE", expected::CannotWriteFile("PGFILE")},
        Case{"card file", "ABC0501.INP", expected::CannotWriteFile("ABC0501.INP")}}) {
    ScratchDirectory dir;
    if (c.directory != nullptr) {
      std::filesystem::create_directory(c.directory);
      ScratchDirectory::Write("NOFILE.DRF", TypicalRecord().Line());
    }
    try {
      (void)Read("NOFILE.DRF", 1);
      ADD_FAILURE() << c.name << ": no failure";
    } catch (const platform::RunFailure& failure) {
      EXPECT_EQ(std::string(failure.what()), c.message) << c.name;
    }
  }
}

}  // namespace
}  // namespace readcdf
