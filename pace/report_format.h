// The report's layout: every line of the three tables, carriage-control character first where the
// line goes to the report itself. The detail heading and detail lines go to the scratch report
// file first and reach the report as copied records (a blank, then the record blank-padded to 139
// columns: 140 in all).
//   title line             103   4 blanks, "Pace Figures and Rankings for DRF File ", 12 of the
//                                DRF file's name
//   detail heading         124   detail line 123
//   race length line        36   " Today's Race Length = ", D in 4 columns, " Furlongs"
//   class line              75   segment heading 128, segment line 127
//   count line              42   averages group heading 82, averages heading 103, line 103
#ifndef PACE_REPORT_FORMAT_H_
#define PACE_REPORT_FORMAT_H_

#include <string>
#include <string_view>

#include "pace/analysis.h"

namespace pace {

constexpr int kTitleLineWidth = 103;
constexpr int kTitleDrfNameWidth = 12;
constexpr int kCopiedRecordWidth = 139;  // after the copied record's carriage-control blank
constexpr int kDataFileNameWidth = 25;

// `drf_file_name` is the 25-character field of the run-wide settings.
std::string TitleLine(std::string_view drf_file_name);
std::string CopiedRecord(std::string_view scratch_record);

std::string DetailHeadingLine();
std::string DetailLine(const Line& line);

// An empty line of the report.
inline constexpr char kEmptyLine[] = " ";
std::string RaceLengthLine(float race_length);
// `data_file_name`: the 25-character field, "PACE.DAT" or the alternate name as typed.
std::string ClassLine(std::string_view race_class, std::string_view data_file_name);
std::string SegmentHeadingLine();
std::string SegmentLine(const Line& line);

std::string CountLine(int horses);
std::string AveragesGroupHeadingLine();
std::string AveragesHeadingLine();
std::string AveragesLine(int post, const HorseAverages& horse);

}  // namespace pace

#endif  // PACE_REPORT_FORMAT_H_
