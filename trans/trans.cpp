// The TRANS driver (see trans.h): the opening dialogue, then the card file horse by horse.
#include "trans/trans.h"

#include <string>

#include "console/fields.h"
#include "platform/dos_name.h"
#include "platform/files.h"
#include "trans/edit.h"
#include "trans/horse_record.h"
#include "trans/line_conversion.h"
#include "trans/race_file.h"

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

bool AskEdit(console::Console& console) {
  console.EmptyLine();
  console.Prompt(kColumn, " Edit While Translating? (Y/N) Y");
  std::string answer = console.Read(1);
  return !(answer == "N" || answer == "n");
}

// Reads the next horse's four records into `horse`; false at the end of the card file.
bool ReadHorse(platform::TextFileReader& card, const CardReader& reader, HorseRecord& horse) {
  std::string record;
  for (int r = 1; r <= readcdf::kRecordsPerHorse; ++r) {
    if (!card.ReadLine(record)) return false;
    reader.Read(r, record, horse);
  }
  return true;
}

// Single-race mode: moves to the next horse of race `race`, whose first record is read again
// next; false at the end of the card file or at a first record without a race number.
bool FindHorseOfRace(platform::TextFileReader& card, const CardReader& reader, int16_t race) {
  std::string record;
  for (;;) {
    if (!card.ReadLine(record)) return false;
    auto number = reader.RaceNumber(record);
    if (!number) return false;
    if (*number == race) {
      card.StepBack();
      return true;
    }
    for (int r = 2; r <= readcdf::kRecordsPerHorse; ++r) {
      if (!card.ReadLine(record)) return false;
    }
  }
}

void AnnounceRace(console::Console& console, const HorseRecord& horse,
                  const std::string& conditions) {
  console.EmptyLine();
  console.At(kColumn, " Race Number " + console::FormatInt(horse.race_number, 2) + ":" +
                          console::FormatReal(horse.race_length, 5, 1) + " Furlongs");
  console.At(kColumn, " Race Conditions - " + conditions);
  console.EmptyLine();
}

}  // namespace

void TRANS(console::Console& console, const shell::RunSettings& settings) {
  bool entire_card = AskEntireCard(console);
  console.At(kColumn, " Reading Card File " + console::FormatText(settings.card_file_name, 12));
  platform::TextFileReader card(platform::FileNameFromBase(settings.base_name, ".INP"));
  int16_t race_in_hand = entire_card ? 0 : AskRaceNumber(console);
  bool edit = AskEdit(console);
  bool race_announced = false;

  CardReader reader(settings.npp);
  const int npp = reader.npp();
  RaceFile race_file;
  std::string conditions(kConditionsWidth, ' ');  // of the race in hand
  for (;;) {
    HorseRecord horse;
    if (!entire_card && !FindHorseOfRace(card, reader, race_in_hand)) break;
    if (!ReadHorse(card, reader, horse)) break;
    horse.race_length = RaceLengthOf(horse.race_distance);
    ConvertLines(npp, horse);
    bool begins_race = entire_card ? horse.race_number != race_in_hand : !race_announced;
    if (begins_race) {
      conditions = ConditionsText(horse);
      AnnounceRace(console, horse, conditions);
      race_in_hand = horse.race_number;
      race_file.Open(console, settings.base_name, horse.race_number, horse.race_length, conditions);
      race_announced = true;
    }
    if (edit) {
      PreviewPercentEarly(npp, horse);
      EditAndWrite(console, npp, horse, conditions, race_file);
    } else {
      race_file.WriteQualifyingLines(npp, horse);
    }
  }
  card.Close();
  race_file.Close();
}

}  // namespace trans
