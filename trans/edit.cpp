// The edit step (see edit.h).
#include "trans/edit.h"

#include "console/fields.h"
#include "console/record.h"

namespace trans {
namespace {

constexpr char kDeleted = 'D';
// Lies outside the line numbers 1 to 4, so one answer field can carry either a deletion or the
// scratch.
constexpr int kScratch = 9;

// An empty answer, like any other text, counts as no, which agrees with the N the prompts show
// after the question.
bool IsYes(const std::string& answer) { return answer == "Y" || answer == "y"; }

void ShowLines(console::Console& console, int npp, const HorseRecord& horse,
               const HorseEdit& edit) {
  for (int i = 1; i <= npp; ++i) {
    console.Line(DisplayRecord1(horse, i, edit.deleted[i - 1] ? kDeleted : ' '));
    console.Line(DisplayRecord2(horse.lines[i - 1]));
  }
}

// The deletion question, asked again whole (empty line and both lines) until the answer is a
// line number 1 to 4 or 9.
int AskLineToDelete(console::Console& console) {
  for (;;) {
    console.EmptyLine();
    console.At(10, "  Enter Past Performance Line to be Deleted;");
    console.Prompt(10, "  Enter 1, 2, 3 or 4 (9 to Scratch This Horse) = ");
    // A blank answer parses as 0 and is refused by the range test; a letter gives no number and is
    // refused by the first test.
    auto n = console::ParseInt(console.Read(1));
    if (n && ((*n >= 1 && *n <= readcdf::kMostLinesPerHorse) || *n == kScratch)) return *n;
  }
}

}  // namespace

// Columns count from 1, and column 1 stays blank because it is the carriage-control character, not
// shown on the screen. The last field starts at 74 with width 2, so the record is 75 characters
// long.
std::string DisplayRecord1(const HorseRecord& horse, int line_number, char mark) {
  const PastLine& line = horse.lines[line_number - 1];
  return console::Record()
      .At(5, console::FormatText(horse.horse_name, 10))
      .At(16, console::FormatInt(line_number, 2))
      .At(19, std::string(1, mark))
      .At(21, console::FormatReal(line.rlgth, 5, 1))
      .At(28, console::FormatReal(line.t1, 6, 2))
      .At(35, console::FormatReal(line.l3, 5, 2))
      .At(41, console::FormatText(line.comment, 25))
      .At(67, console::FormatText(line.track_code, 4))
      .At(72, console::FormatText(line.surface, 1))
      .At(74, console::FormatText(line.track_condition, 2))
      .Take();
}

std::string DisplayRecord2(const PastLine& line) {
  return console::Record()
      .At(9, console::FormatText(line.remark, 30))
      .At(41, "BRIS =")
      .At(47, console::FormatInt(line.bris, 4))
      .At(51, ";")
      .At(53, console::FormatReal(line.percent_early, 5, 2))
      .At(59, "%Early")
      .Take();
}

// DisplayRecord1's columns moved three to the left, with a blank at 16 where the mark would stand
// (19 there) and the BRIS rating added at 75 to 78. A change to one layout usually needs the same
// change in the other.
std::string EchoRecord(const HorseRecord& horse, int line_number) {
  const PastLine& line = horse.lines[line_number - 1];
  return console::Record()
      .At(2, console::FormatText(horse.horse_name, 10))
      .At(13, console::FormatInt(line_number, 2))
      .At(16, " ")
      .At(18, console::FormatReal(line.rlgth, 5, 1))
      .At(25, console::FormatReal(line.t1, 6, 2))
      .At(32, console::FormatReal(line.l3, 5, 2))
      .At(38, console::FormatText(line.comment, 25))
      .At(64, console::FormatText(line.track_code, 4))
      .At(69, console::FormatText(line.surface, 1))
      .At(71, console::FormatText(line.track_condition, 2))
      .At(75, console::FormatInt(line.bris, 4))
      .Take();
}

HorseEdit AskEdit(console::Console& console, int npp, const HorseRecord& horse,
                  std::string_view race_class) {
  console.EmptyLine();
  console.At(20, " Today's Race Conditions: " + console::FormatText(race_class, 16));
  console.At(20, " Race Length: " + console::FormatReal(horse.race_length, 5, 1) + " Furlongs");
  HorseEdit edit;
  console.EmptyLine();
  ShowLines(console, npp, horse, edit);
  console.EmptyLine();
  console.Prompt(2, "    Any Deletions? (Y/N) N");
  if (IsYes(console.Read(1))) {
    for (;;) {
      int n = AskLineToDelete(console);
      if (n == kScratch) {
        // Returns without a further question. Deletions already marked stay in the edit, but
        // WriteAndEcho tests the scratch before it looks at any line.
        edit.scratched = true;
        return edit;
      }
      // Marks add up over the loop and none is taken back; naming the same line twice changes
      // nothing.
      edit.deleted[n - 1] = true;
      ShowLines(console, npp, horse, edit);
      console.EmptyLine();
      console.Prompt(20, "    Any More Deletions? (Y/N) N");
      if (!IsYes(console.Read(1))) break;
    }
  }
  return edit;
}

void WriteAndEcho(console::Console& console, int npp, const HorseRecord& horse,
                  const HorseEdit& edit, RaceFile& race_file) {
  if (edit.scratched) return;
  console.EmptyLine();
  if (!race_file.is_open()) return;
  for (const LineRecord& line : LineRecords(horse, npp, edit)) {
    race_file.Write(line.record);
    console.Line(EchoRecord(horse, line.line_number));
  }
}

}  // namespace trans
