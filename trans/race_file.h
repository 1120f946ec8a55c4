// The race file as TRANS writes it: the name dialogue and the opening (records 1 and 2), the
// qualification test, and the line records of a horse's qualifying lines. The columns are those of
// race_file_format.h. At most one race file is open at a time; opening the next closes it.
#ifndef TRANS_RACE_FILE_H_
#define TRANS_RACE_FILE_H_

#include <memory>
#include <string>
#include <string_view>

#include "console/console.h"
#include "platform/files.h"
#include "trans/horse_record.h"
#include "trans/race_file_format.h"

namespace trans {

// A line reaches the race file when T1 and T2 are not 0 and RLgth is at least 4.5 furlongs.
bool Qualifies(const PastLine& line);

// The line record of one of the horse's lines.
RaceLine RaceLineOf(const HorseRecord& horse, const PastLine& line);

class RaceFile {
 public:
  // Closes the open race file, if any; proposes the name for `race_number` built from
  // `base_name`, lets the user replace it, creates the file (replacing one of that name) and writes
  // the race length and the conditions text. A file that cannot be created ends the run.
  void Open(console::Console& console, std::string_view base_name, int race_number,
            float race_length, std::string_view conditions);

  bool is_open() const { return file_ != nullptr; }

  // Writes the line record of line `line` of the horse.
  void Write(const HorseRecord& horse, const PastLine& line);
  // Writes the qualifying lines 1 to `npp` of the horse, in order.
  void WriteQualifyingLines(int npp, const HorseRecord& horse);

  void Close();

 private:
  std::unique_ptr<platform::TextFileWriter> file_;
};

}  // namespace trans

#endif  // TRANS_RACE_FILE_H_
