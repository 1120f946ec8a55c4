// The shared fixtures of the end-to-end tests: running a built program in a scratch directory
// (program_run.h), splitting a DRF record into its fields (readcdf/test_drf_record.h, where the
// tests' DRF records come from too), and the texts the programs show and write, worked out from
// the screen conventions and the report's column tables. The end-to-end tests of the dialogue
// and most of pacecard's include it; the expected messages are tests/expected_messages.h.
#ifndef TESTS_E2E_FIXTURES_H_
#define TESTS_E2E_FIXTURES_H_

#include <string>
#include <vector>

#include "readcdf/test_drf_record.h"
#include "tests/program_run.h"

namespace tests {

std::string Blanks(size_t count);
// `text` right- or left-aligned in `width` columns (never cut).
std::string Right(size_t width, const std::string& text);
std::string Right(size_t width, int value);
std::string Left(size_t width, const std::string& text);

// --- The screen ---

// A text at record column 20 as the screen shows it (the carriage-control character is not): 18
// blanks, then the text.
std::string Col20(const std::string& text);
// The same on a new line, after a line that is still open: its CR LF first.
std::string At20(const std::string& text);
// The Shell's menu and choice prompt after the NPP answer.
std::string ShellMenu();
// A race announcement of TRANS and its file-name question, when no line is open before it.
std::string Announcement(const std::string& number_and_length, const std::string& conditions,
                         const std::string& file_name);

// --- Files ---

// The lines of a file whose every line ends with CR LF; a last line without one is returned with
// "<no CR LF>" appended, which fails any comparison.
std::vector<std::string> CrLfLines(const std::string& bytes);
// The lines of a file split at its line feeds; a last line without one is a line too.
std::vector<std::string> LinesOf(const std::string& bytes);
// Lines as a text file stores them: each followed by CR LF.
std::string AsDosFile(const std::vector<std::string>& lines);
// The fields of a line of the vendor's file (test_drf_record.h's SplitDrfFields).
using readcdf::test_drf::SplitDrfFields;
// A race file: today's race length (5 columns), the class (16), the line records.
std::string RaceFile(const std::string& length, const std::string& race_class,
                     const std::vector<std::string>& lines);

// --- The report ---

// The title line for the DRF file name as typed (its first 12 characters).
std::string TitleLine(const std::string& drf_file_name);
// A record of the scratch report file as copied into the report: a blank, then the record
// blank-padded to 139 characters.
std::string Copied(const std::string& record);
extern const std::string kDetailHeading;
extern const std::string kSegmentHeading;
extern const std::string kAveragesGroupHeading;
extern const std::string kAveragesHeading;
// " Today's Race Length = " with the length in 4 columns, " Furlongs".
std::string RaceLengthLine(const std::string& length);
std::string CountLine(int horses);

}  // namespace tests

#endif  // TESTS_E2E_FIXTURES_H_
