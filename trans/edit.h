// The edit step: shows a horse's past performance lines with their % Early, lets the user delete
// lines or scratch the horse, then writes the remaining qualifying lines to the race file and
// echoes each written line on the screen. A scratched horse leaves nothing in the race file.
#ifndef TRANS_EDIT_H_
#define TRANS_EDIT_H_

#include <string>
#include <string_view>

#include "console/console.h"
#include "trans/horse_record.h"
#include "trans/race_file.h"

namespace trans {

// The two screen records of line `line_number` in the line display; `mark` is "D" or " ".
std::string DisplayRecord1(const HorseRecord& horse, int line_number, char mark);
std::string DisplayRecord2(const PastLine& line);
// The screen record that echoes a line written to the race file.
std::string EchoRecord(const HorseRecord& horse, int line_number);

// `conditions` is the conditions text of the race in hand. When no race file is open the lines
// go nowhere: the dialogue runs, nothing is written and nothing is echoed.
void EditAndWrite(console::Console& console, int npp, const HorseRecord& horse,
                  std::string_view conditions, RaceFile& race_file);

}  // namespace trans

#endif  // TRANS_EDIT_H_
