// The edit step: shows a horse's past performance lines with their % Early and lets the user
// delete lines or scratch the horse; the lines that remain are written to the race file and each
// is echoed on the screen. A scratched horse leaves nothing in the race file.
#ifndef TRANS_EDIT_H_
#define TRANS_EDIT_H_

#include <string>
#include <string_view>

#include "console/console.h"
#include "trans/horse_record.h"
#include "trans/race_file.h"
#include "trans/translation.h"

namespace trans {

// The two screen records of line `line_number` in the line display; `mark` is "D" or " ".
std::string DisplayRecord1(const HorseRecord& horse, int line_number, char mark);
std::string DisplayRecord2(const PastLine& line);
// The screen record that echoes a line written to the race file.
std::string EchoRecord(const HorseRecord& horse, int line_number);

// The edit dialogue of one horse; `race_class` is that of the race in hand.
HorseEdit AskEdit(console::Console& console, int npp, const HorseRecord& horse,
                  std::string_view race_class);

// Writes the horse's lines that remain after `edit` and echoes each. When no race file is open the
// lines go nowhere: nothing is written and nothing is echoed.
void WriteAndEcho(console::Console& console, int npp, const HorseRecord& horse,
                  const HorseEdit& edit, RaceFile& race_file);

}  // namespace trans

#endif  // TRANS_EDIT_H_
