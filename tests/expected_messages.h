// The message texts the tests expect, each written once, here, by hand from how the programs word
// them (never taken from the code that words them, which the tests check against these): READCDF's
// problems of a damaged card, the problems of each damaged card make_sample_card writes, the
// failures that end a dialogue run (" Cannot Open File X"), and pacecard's messages. Used by the
// unit tests of readcdf, trans, pace and pacecard and by the end-to-end tests in tests/; a test
// adds only what is its own (the program's name before a message, a summary's fields).
#ifndef TESTS_EXPECTED_MESSAGES_H_
#define TESTS_EXPECTED_MESSAGES_H_

#include <string>
#include <utility>
#include <vector>

namespace tests::expected {

// ---- READCDF's problems of a card (what follows "FILE line N: ") ----

inline const std::string kEmptyFile = "empty file: no DRF record";
inline const std::string kNotADrfFile =
    "not a DRF file: no record of 1435 fields with a race number and a post";

// A horse as a problem names it: "NAME, race R, program P"; "no name", "program none" when the
// record has none.
inline std::string Horse(const std::string& name, const std::string& race,
                         const std::string& program) {
  return (name.empty() ? "no name" : name) + ", race " + race + ", program " +
         (program.empty() ? "none" : program);
}

// "1434 fields, not 1435".
inline std::string FieldCount(int count) {
  return std::to_string(count) + (count == 1 ? " field" : " fields") + ", not 1435";
}

// A record of `count` fields whose horse was read all the same, by the fields' positions.
inline std::string ReadByFieldPositions(int count, const std::string& horse) {
  return FieldCount(count) + ": " + horse + "; read by field positions";
}

// A record of `count` fields that the end of the file cuts off before its horse is whole.
inline std::string CutOffByTheFileEnd(int count, const std::string& horse) {
  return FieldCount(count) + ": " + horse + "; lost: the file ends before the horse is read whole";
}

// A horse whose record the reading of the horse at line `reader_line` ran over.
inline std::string LostHorse(const std::string& horse, int reader_line) {
  return horse + " lost: the reading of line " + std::to_string(reader_line) +
         " ran over its record";
}

// Race `race`, post `post` given again at a later line by horse `name`, first at `first_line`.
inline std::string GivenTwice(const std::string& race, const std::string& post,
                              const std::string& name, const std::string& program, int first_line,
                              const std::string& first_name, const std::string& first_program) {
  return "race " + race + " post " + post + " given twice: " + name + ", program " + program +
         ", and at line " + std::to_string(first_line) + " " + first_name + ", program " +
         first_program;
}

// A race number as read (empty: none) outside 1 to 99.
inline std::string RaceOutOfRange(const std::string& race, const std::string& name,
                                  const std::string& post, const std::string& program) {
  return (race.empty() ? "no race number" : "race number " + race) + ", not from 1 to 99: " + name +
         ", post " + post + ", program " + program;
}

// A horse whose race, post or name the scan read otherwise than its record holds them: the record's
// race, post and name, then the scan's (its name as much as the card keeps).
inline std::string ReadOtherwise(const std::string& race, const std::string& post,
                                 const std::string& name, const std::string& scan_race,
                                 const std::string& scan_post, const std::string& scan_name) {
  return "race " + race + ", post " + post + ", " + name + " read as race " + scan_race +
         ", post " + scan_post + ", " + scan_name + " by field positions";
}

// `records` records of the card "TRACK YYYYMMDD" `other` inside the card `card`.
inline std::string AnotherCard(int records, const std::string& other, const std::string& card) {
  return "another card starts here: " + std::to_string(records) +
         (records == 1 ? " record of " : " records of ") + other + ", not " + card;
}

// A problem as a program says it, after its own name: "FILE line N: PROBLEM".
inline std::string AtLine(const std::string& file, int line, const std::string& problem) {
  return file + " line " + std::to_string(line) + ": " + problem;
}

// ---- The damaged cards of make_sample_card --test-cards: their problems, line by line ----
//
// The coupled card's lines, as make_sample_card writes them: 1 to 8 race 1 (line 5 post 5,
// program 1A, LANTERN SILVER; line 6 post 6, program 5, SILVER BRAMBLE), 9 to 15 race 2 (line 10
// post 2, program 2, DYNAMO DYNAMO), 16 to 24 race 3 (line 20 post 5, program 4, THISTLE SAFFRON;
// line 21 post 6, program 2B, PRAIRIE TANGO), 25 to 30 race 4 (line 30 post 6, program 6,
// ZEPHYR CANYON); the joined card has the sample card's 47 records, races 1 to 6, after them.
// Each damaged card is the coupled card with one damage (make_sample_card's Damage).

struct LineProblem {
  int line;
  std::string problem;
};

// SHORT.DRF: line 5 one field short; its horse's reading takes line 6's first field.
inline const std::vector<LineProblem> kShortRecordProblems = {
    {5, ReadByFieldPositions(1434, Horse("LANTERN SILVER", "1", "1A"))},
    {6, LostHorse(Horse("SILVER BRAMBLE", "1", "5"), 5)}};
// EXTRA.DRF: line 10 with two empty fields more.
inline const std::vector<LineProblem> kExtraFieldsProblems = {
    {10, ReadByFieldPositions(1437, Horse("DYNAMO DYNAMO", "2", "2"))}};
// JOINED.DRF: the sample card after the coupled card.
inline const std::vector<LineProblem> kJoinedProblems = {
    {31, AnotherCard(47, "SMP 20261231", "CPL 20270102")}};
// TWICE.DRF: line 21 says post 5, the post of line 20.
inline const std::vector<LineProblem> kRepeatedPostProblems = {
    {21, GivenTwice("3", "5", "PRAIRIE TANGO", "2B", 20, "THISTLE SAFFRON", "4")}};
// RACE0.DRF: line 30 says race 0.
inline const std::vector<LineProblem> kRaceOutOfRangeProblems = {
    {30, RaceOutOfRange("0", "ZEPHYR CANYON", "6", "6")}};
// RACE100.DRF: line 30 says race 100 in three bytes, "100, 6,": the scan copies two, "10", drops
// the third as the comma after them and copies ", " as the post; the card keeps ten bytes of the
// name.
inline const std::vector<LineProblem> kRace100Problems = {
    {30, ReadOtherwise("100", "6", "ZEPHYR CANYON", "10", ",", "ZEPHYR CAN")},
    {30, RaceOutOfRange("100", "ZEPHYR CANYON", "6", "6")}};
// PURSE.DRF: line 30's purse has ten digits, one more than the card's purse item: the scan copies
// nine, reads the tenth as the claiming price and is a field early until the name, which it reads
// from the morning line, " 12.00", its blank dropped as the name's quote, up to the name's own
// quote.
inline const std::vector<LineProblem> kWidePurseProblems = {
    {30, ReadOtherwise("4", "6", "ZEPHYR CANYON", "4", "6", "12.00,")}};

// ---- The failures that end a dialogue run (the screen's text, its leading blank and all) ----

inline std::string CannotOpenFile(const std::string& name) { return " Cannot Open File " + name; }
inline std::string CannotWriteFile(const std::string& name) { return " Cannot Write File " + name; }
inline std::string FileIsTooShort(const std::string& name) {
  return " File " + name + " Is Too Short";
}
inline std::string CannotOpenPrinter(const std::string& target) {
  return " Cannot Open Printer " + target;
}

// ---- pacecard's messages (what follows "pacecard: ") ----

// A file that cannot be opened; `what` says what it is ("the data file"), when anything.
inline std::string CannotBeOpened(const std::string& file, const std::string& what = "") {
  return file + ": " + (what.empty() ? "" : what + " ") + "cannot be opened";
}

// Two cards whose folders would be one.
inline std::string BothWriteInto(const std::string& card, const std::string& other,
                                 const std::string& folder) {
  return card + " and " + other + " both write into " + folder + "/";
}

// A folder (`which`: "the card's folder", "the backtest's folder") that a file stands in place of.
inline std::string FileInPlaceOfFolder(const std::string& path, const std::string& which) {
  return path + ": " + which + " cannot be made: a file of that name is there";
}

// A file of the backtest's folder that cannot be written, `why` as the system says it; the
// folder `folder` is left as it was, or, when there was none, not made.
inline std::string BacktestFileNotWritten(const std::string& file, const std::string& why,
                                          const std::string& folder, bool folder_was_there) {
  return file + ": cannot be written: " + why + "; " + folder +
         (folder_was_there ? " is left as it was" : " is not made");
}

// The backtest's note of a card given again under another file name.
inline std::string CountedOnce(const std::string& copy, const std::string& first) {
  return copy + ": the same card as " + first + "; counted once";
}

// A card named `name` (of the file `file`) that would write into the backtest's folder.
inline std::string WouldWriteIntoTheBacktest(const std::string& file, const std::string& name) {
  return file + ": a card named " + name + " would write into the backtest's folder";
}

// A card whose name is one pacecard keeps for the files it works with beside the folders.
inline std::string NameOfTheRunsOwn(const std::string& file, const std::string& name) {
  return file + ": a card named " + name +
         " would be taken for pacecard's own working files: a card's name may not begin with a "
         "dot, hold .staging- or .aside-, or end in .lock";
}

// A card whose name is longer than its folder's names can hold: `bytes` long, `most` at most.
inline std::string NameTooLong(const std::string& file, size_t bytes, size_t most) {
  return file + ": the card's name is too long: " + std::to_string(bytes) + " bytes, " +
         std::to_string(most) + " at most";
}

// A run that has waited a second for the lock of `folder`, which another run holds.
inline std::string WaitingForAnotherRun(const std::string& folder) {
  return folder + ": waiting for another run of pacecard that is writing it";
}

// The progress line of a finished card (without a terminal); `written`: its folder put in place.
inline std::string CardDoneLine(const std::string& card, int races, int horses, bool written) {
  return card + ": " + std::to_string(races) + " races, " + std::to_string(horses) + " horses" +
         (written ? "" : "; not written");
}

// A program number that no horse of race `race` has; `programs` lists the race's.
inline std::string NoHorseWithProgram(int race, const std::string& program,
                                      const std::string& programs) {
  return "race " + std::to_string(race) + " has no horse with program number " + program +
         " (its program numbers: " + programs + ")";
}

// A program number that names the horses at `posts` (each post and its program number, empty
// for none): one by its program number, another by its post.
inline std::string NamesMoreThanOneHorse(int race, const std::string& program,
                                         const std::vector<std::pair<int, std::string>>& posts) {
  std::string named;
  for (const auto& [post, its_program] : posts) {
    named +=
        (named.empty() ? "" : " and ") + std::string("post ") + std::to_string(post) +
        (its_program.empty() ? " (no program number)" : " (program number " + its_program + ")");
  }
  return "race " + std::to_string(race) + ": " + program + " names more than one horse: " + named;
}

// The page that the browser (xdg-open, the program Windows opens pages with) failed to show.
inline std::string CannotBeOpenedInTheBrowser(const std::string& page) {
  return page + ": cannot be opened in the browser";
}
inline const std::string kOpenAndNoOpen = "--open and --no-open: give one of them";

// ---- Names Windows refuses for a file (what follows the name at fault) ----

inline std::string DeviceName(const std::string& device) {
  return device + " is the name of a device on Windows";
}
inline std::string ForbiddenCharacter(char c) {
  return std::string("a name on Windows cannot hold the character ") + c;
}
inline const std::string kControlCharacterInName =
    "a name on Windows cannot hold a control character";
inline const std::string kNameEndsWithADot = "a name on Windows cannot end with a dot";
inline const std::string kNameEndsWithABlank = "a name on Windows cannot end with a blank";

// pacecard's refusal of a card whose folder this system cannot name (`why`: one of the above).
inline std::string CardFolderCannotBeNamed(const std::string& path, const std::string& name,
                                           const std::string& why) {
  return path + ": the card's folder cannot be named " + name + ": " + why;
}

}  // namespace tests::expected

#endif  // TESTS_EXPECTED_MESSAGES_H_
