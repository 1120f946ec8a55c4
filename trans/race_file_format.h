// Race file layout: the one definition of the file that carries a race from TRANS to PACE.
// Record 1 is today's race length (5 columns, 1 decimal), record 2 today's race class (16
// columns: the conditions text that TRANS shows when it announces the race), and every later
// record a 103-column line record, one per qualifying past performance line. A file that ends
// before record 2 is too short. TRANS writes records with these functions and PACE reads them back
// with them.
#ifndef TRANS_RACE_FILE_FORMAT_H_
#define TRANS_RACE_FILE_FORMAT_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace trans {

constexpr int kRaceClassWidth = 16;
constexpr int kLineRecordWidth = 103;
constexpr int kRaceFileNameWidth = 12;

// One line record. Texts hold exactly their widths.
struct RaceLine {
  int16_t post = 0;
  std::string horse = std::string(10, ' ');
  float rlgth = 0, t1 = 0, t2 = 0, t3 = 0, l1 = 0, l2 = 0, l3 = 0;
  std::string comment = std::string(25, ' ');
  std::string trk = std::string(4, ' ');
  std::string s = std::string(1, ' ');
  std::string cd = std::string(2, ' ');
  int16_t bris = 0;
};

// The proposed name for race `race_number`: the first 3 characters of the base name (whole
// characters of a UTF-8 name, blank-padded to 3; console/characters.h), "R", the number (one
// digit up to 9, two above; asterisks when it does not fit), ".TMP", blank-padded to 12 bytes.
std::string ProposedRaceFileName(std::string_view base_name, int race_number);

// Today's race, as records 1 and 2 hold it.
struct RaceFileHeader {
  float race_length = 0;  // furlongs
  std::string race_class = std::string(kRaceClassWidth, ' ');
};

// Record 1 and its reading (columns 1-5, one implied decimal; not a number reads as 0).
std::string FormatRaceLengthRecord(float race_length);
float ParseRaceLengthRecord(std::string_view record);
// Record 2 and its reading (columns 1-16, blank-padded).
std::string FormatRaceClassRecord(std::string_view race_class);
std::string ParseRaceClassRecord(std::string_view record);

// Gives the next record of a file; false at its end.
using NextRecord = std::function<bool(std::string& record)>;

// Reads records 1 and 2. A file that ends before them is too short (the failure names
// `file_name`).
platform::Result<RaceFileHeader> ReadRaceFileHeader(const NextRecord& next,
                                                    std::string_view file_name);

// A line record. A real that does not fit its columns with its decimals is written with as many
// decimals as fit (the point kept), else asterisks; the BRIS rating is written when it lies in
// -99..999 (the reader takes only columns 101-103), else as four asterisks.
std::string FormatRaceLine(const RaceLine& line);
// Reads a line record into `line`, which holds the cleared values: when a field is not a number,
// it and every later field keep them. Returns false in that case.
bool ParseRaceLine(std::string_view record, RaceLine& line);
// A line record as PACE reads it: into the cleared values.
RaceLine ReadRaceLine(std::string_view record);

// What the race file gives back of what was written to it: the header of today's race of
// `race_length` and `race_class`, and a line, each as writing its records and reading them again
// gives it (a real at its field's decimals, rounded half away from zero, fewer decimals where it
// is too wide, asterisks where even that fails, which read back as 0 with every later field of
// the line cleared; a BRIS rating outside -99 to 999 as 0; -0.001 as +0; texts cut or padded to
// their widths). The card run hands values from TRANS to PACE through these, where the dialogue
// hands them through the race file.
RaceFileHeader RaceFileHeaderAsRead(float race_length, std::string_view race_class);
RaceLine RaceLineAsRead(const RaceLine& line);

}  // namespace trans

#endif  // TRANS_RACE_FILE_FORMAT_H_
