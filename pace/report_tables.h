// The report's three tables, each described once as data: for every column, its heading as the
// report's heading line prints it and where, the value, its width and decimals, the blanks before
// it in the report's line and what follows it. The text report (report_format.cpp) lays out its
// heading lines and table lines from these, and the pages their tables, so that the two cannot
// part. The page heads a column by its report heading without the blanks around it, unless the
// column gives a page heading of its own.
//   detail table    a past performance line and its pace figures (EP, SP, % Early)
//   segment table   a line's figures carried over to today's race length, in segment order
//   averages table  a post position's averages and ranks, in projected-speed order
#ifndef PACE_REPORT_TABLES_H_
#define PACE_REPORT_TABLES_H_

#include <span>
#include <string_view>

#include "pace/analysis.h"

namespace pace {

// A value of a column: a whole number, a figure (printed with the column's decimals) or a text,
// as the column's kind says.
struct Cell {
  long integer = 0;
  float figure = 0;
  std::string_view text;

  static Cell Integer(long value) { return {value, 0, {}}; }
  static Cell Figure(float value) { return {0, value, {}}; }
  static Cell Text(std::string_view value) { return {0, 0, value}; }
};

// A row of the averages table: a post position and its averages.
struct PostAverages {
  int post = 0;
  const HorseAverages* horse = nullptr;
};

template <typename Row>
struct Column {
  enum class Kind { kInteger, kFigure, kText, kHorse };  // kHorse: the horse's name, a text

  Kind kind;
  int heading_at;                      // the heading's first column in the heading line, 1 first
  const char* heading;                 // as the heading line prints it, its blanks included
  int blanks;                          // before the value in the table's line
  int width;                           // of the value
  int decimals;                        // of a figure
  const char* unit;                    // printed after the value: "" or " %"
  Cell (*value)(const Row& row);       //
  const char* page_heading = nullptr;  // when the page heads it otherwise

  bool is_text() const { return kind == Kind::kText || kind == Kind::kHorse; }
};

std::span<const Column<Line>> DetailColumns();
std::span<const Column<Line>> SegmentColumns();
std::span<const Column<PostAverages>> AveragesColumns();

}  // namespace pace

#endif  // PACE_REPORT_TABLES_H_
