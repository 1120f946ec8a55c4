// The first table of the report: a heading line and one detail line per past performance line,
// written to the scratch report file and copied into the report later. A detail line repeats the
// line's data from the race file and adds its early pace, sustained pace and % Early.
//   heading: 124 characters; detail line: 123 characters (layouts in detail_lines.cpp).
#ifndef PACE_DETAIL_LINES_H_
#define PACE_DETAIL_LINES_H_

#include <string>

#include "pace/line_table.h"

namespace pace {

std::string DetailHeadingLine();

// The detail line of `line`, whose pace figures have been computed.
std::string DetailLine(const Line& line);

}  // namespace pace

#endif  // PACE_DETAIL_LINES_H_
