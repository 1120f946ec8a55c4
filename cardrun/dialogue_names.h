// The rules by which the dialogue names a card's files and replaces them, written once for every
// face that runs a card in memory and writes what the dialogue would have left in its directory:
//   - the DRF file's name is the 25-character field the reports carry, as typed (cut or padded);
//   - the data file's name is its 25-character field as well: "PACE.DAT" or the name given;
//   - a race's file is the first three letters of the DRF file's base name, R, the race number
//     and .TMP (SMP1231.DRF, race 6: SMPR6.TMP), and its report the same base name with .PRN;
//   - a race file of a name already given replaces the earlier one, so that of several races of
//     one name (a card that lists a race number twice) the last is worked, in the place of the
//     first.
#ifndef CARDRUN_DIALOGUE_NAMES_H_
#define CARDRUN_DIALOGUE_NAMES_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cardrun {

std::string DrfFileNameField(std::string_view file_name);
std::string DataFileNameField(std::string_view file_name);

// `drf_file_name`: the DRF file's name (or its 25-character field).
std::string RaceFileName(std::string_view drf_file_name, int16_t race_number);
std::string ReportFileName(std::string_view race_file_name);

// Of races whose files are named `race_file_names` in the order they are written, the index of
// the race each kept file holds, in the order the files were first written.
std::vector<size_t> RacesKept(const std::vector<std::string>& race_file_names);

}  // namespace cardrun

#endif  // CARDRUN_DIALOGUE_NAMES_H_
