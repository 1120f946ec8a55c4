// The TRANS driver (see trans.h): the opening dialogue, then the card file horse by horse.
#include "trans/trans.h"

#include <optional>
#include <string>

#include "console/fields.h"
#include "platform/dos_name.h"
#include "platform/file_names.h"
#include "platform/files.h"
#include "trans/edit.h"
#include "trans/horse_record.h"
#include "trans/line_conversion.h"
#include "trans/race_file.h"
#include "trans/translation.h"

namespace trans {
namespace {

constexpr int kColumn = 20;

bool AskEntireCard(console::Console& console) {
  console.EmptyLine();
  console.At(kColumn, "You may translate the entire card or a single race.");
  console.EmptyLine();
  console.Prompt(kColumn, "Translate the entire card? (Y/N) Y");
  std::string answer = console.Read(2);
  console.EmptyLine();
  return !(answer == "N " || answer == "n ");
}

int16_t AskRaceNumber(console::Console& console) {
  console.EmptyLine();
  for (;;) {
    console.At(kColumn, " Enter the Number of Today's Race");
    console.Prompt(kColumn, " That you Wish to Handicap = ");
    auto race = console::ParseInt(console.Read(2));
    if (race) return *race;
    console.At(kColumn, " Please Enter a Number");
  }
}

bool AskWhetherToEdit(console::Console& console) {
  console.EmptyLine();
  console.Prompt(kColumn, " Edit While Translating? (Y/N) Y");
  std::string answer = console.Read(1);
  return !(answer == "N" || answer == "n");
}

void AnnounceRace(console::Console& console, const HorseRecord& horse,
                  const std::string& race_class) {
  console.EmptyLine();
  console.At(kColumn, " Race Number " + console::FormatInt(horse.race_number, 2) + ":" +
                          console::FormatReal(horse.race_length, 5, 1) + " Furlongs");
  console.At(kColumn, " Race Conditions - " + race_class);
  console.EmptyLine();
}

}  // namespace

void TRANS(console::Console& console, const platform::RunSettings& settings) {
  bool entire_card = AskEntireCard(console);
  console.At(kColumn, " Reading Card File " + console::FormatText(settings.card_file_name, 12));
  // Its first block is read when the first horse is, after the questions; and it is read in 4 KB
  // blocks: a race file given the card file's name replaces it while it is read, and what is read
  // then depends on the block.
  platform::TextFileReader card(
      platform::FileNameFromBase(settings.base_name, platform::kCardFileSuffix));
  std::optional<int16_t> single_race;
  if (!entire_card) single_race = AskRaceNumber(console);
  bool edit = AskWhetherToEdit(console);

  HorseReader horses([&card](std::string& record) { return card.ReadLine(record); }, settings.npp,
                     single_race);
  RaceBoundaries boundaries(single_race);
  RaceFile race_file;
  std::string race_class(kRaceClassWidth, ' ');  // of the race in hand
  HorseRecord horse;
  while (horses.Next(horse)) {
    if (boundaries.BeginsRace(horse)) {
      race_class = RaceClassText(horse);
      AnnounceRace(console, horse, race_class);
      race_file.Open(console, settings.base_name, horse.race_number, HeaderRecords(horse));
    }
    HorseEdit changes;
    if (edit) {
      PreviewPercentEarly(horses.npp(), horse);
      changes = AskEdit(console, horses.npp(), horse, race_class);
      WriteAndEcho(console, horses.npp(), horse, changes, race_file);
    } else {
      for (const LineRecord& line : LineRecords(horse, horses.npp(), changes)) {
        race_file.Write(line.record);
      }
    }
  }
  card.Close();
  race_file.Close();
}

}  // namespace trans
