// The race file as the TRANS dialogue writes it: the proposed name, which the user may replace,
// the file created with its header records, and the line records of each horse. At most one race
// file is open at a time; opening the next closes it. The records come from translation.h.
#ifndef TRANS_RACE_FILE_H_
#define TRANS_RACE_FILE_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "platform/files.h"

namespace trans {

class RaceFile {
 public:
  // Closes the open race file, if any; proposes the name for `race_number` built from
  // `base_name`, lets the user replace it, creates the file (replacing one of that name) and writes
  // the header records. A file that cannot be created ends the run.
  void Open(console::Console& console, std::string_view base_name, int race_number,
            const std::vector<std::string>& header_records);

  bool is_open() const { return file_ != nullptr; }

  // Writes one record; nothing when no race file is open.
  void Write(std::string_view record);

  void Close();

 private:
  std::unique_ptr<platform::TextFileWriter> file_;
};

}  // namespace trans

#endif  // TRANS_RACE_FILE_H_
