// The dialogue's names of a card's files, and the race file that wins when a name comes back.
#include "cardrun/dialogue_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cardrun {
namespace {

// Compares names as exact strings, blanks included: race file names come padded to twelve
// characters, report names unpadded. The padded DRF field is fed on as it is, so finding the base
// name must cope with trailing blanks.
TEST(DialogueNames, RaceFilesAndReportsAreNamedFromTheDrfFile) {
  const std::string drf = DrfFileNameField("SMP1231.DRF");
  EXPECT_EQ(drf, "SMP1231.DRF              ");
  EXPECT_EQ(RaceFileName(drf, 6), "SMPR6.TMP   ");
  EXPECT_EQ(RaceFileName(drf, 12), "SMPR12.TMP  ");
  EXPECT_EQ(ReportFileName(RaceFileName(drf, 6)), "SMPR6.PRN");
  EXPECT_EQ(ReportFileName(RaceFileName(drf, 12)), "SMPR12.PRN");
  EXPECT_EQ(DataFileNameField("PACE.DAT"), "PACE.DAT                 ");
}

TEST(DialogueNames, TheLastRaceFileOfANameWinsInThePlaceOfTheFirst) {
  struct Case {
    std::vector<std::string> names;
    std::vector<size_t> kept;
  };
  // In the last case AR1 is written at 0, 1 and 3, AR2 at 2 and 4, leaving 3 and 4.
  for (const Case& c : std::vector<Case>{
           {{}, {}},
           {{"AR1", "AR2", "AR3"}, {0, 1, 2}},
           {{"AR1", "AR2", "AR1"}, {2, 1}},
           {{"AR1", "AR1", "AR2", "AR1", "AR2"}, {3, 4}},
       }) {
    EXPECT_EQ(RacesKept(c.names), c.kept) << c.names.size() << " names";
  }
}

}  // namespace
}  // namespace cardrun
