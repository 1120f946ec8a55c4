// The report's lines (see report_format.h); the tables' lines from their columns (report_tables.h).
#include "pace/report_format.h"

#include "console/record.h"
#include "pace/report_tables.h"

namespace pace {
namespace {

// A table's heading line: each column's heading where the column puts it.
template <typename Row>
std::string HeadingLine(std::span<const Column<Row>> columns) {
  console::Record record;
  // Headings stand at absolute columns, independent of the values' widths: changing a width or a
  // blank count in a column table moves the values but leaves the headings where they are.
  for (const Column<Row>& column : columns) record.At(column.heading_at, column.heading);
  return record.Take();
}

// A table's line of `row`: each column's value after its blanks, in its width, then its unit.
template <typename Row>
std::string TableLine(std::span<const Column<Row>> columns, const Row& row) {
  console::Record record;
  for (const Column<Row>& column : columns) {
    // A value's place is the sum of the blanks, widths and units before it. In the detail line
    // Post takes 2 blanks and 2 digits, so after its 1 blank the horse's name begins at character
    // 6.
    record.Blanks(column.blanks);
    const Cell cell = column.value(row);
    // The kind decides which member of the cell is printed, so a column's value function must fill
    // that same member; the others stay 0 or empty.
    switch (column.kind) {
      case Column<Row>::Kind::kInteger:
        record.Int(cell.integer, column.width);
        break;
      case Column<Row>::Kind::kFigure:
        record.Real(cell.figure, column.width, column.decimals);
        break;
      case Column<Row>::Kind::kText:
      case Column<Row>::Kind::kHorse:
        record.Text(cell.text, column.width);
        break;
    }
    record.Add(column.unit);
  }
  return record.Take();
}

}  // namespace

std::string TitleLine(std::string_view drf_file_name) {
  return console::Record()
      .Blanks(4)
      .Add("Pace Figures and Rankings for DRF File ")
      .Text(drf_file_name, kTitleDrfNameWidth)
      .PadTo(kTitleLineWidth)
      .Take();
}

std::string CopiedRecord(std::string_view scratch_record) {
  // The leading blank shifts the record by one: EP, at characters 98 to 103 of a detail line,
  // stands at 99 to 104 of the report.
  return console::Record().Blanks(1).Text(scratch_record, kCopiedRecordWidth).Take();
}

std::string DetailHeadingLine() { return HeadingLine(DetailColumns()); }

std::string DetailLine(const Line& line) { return TableLine(DetailColumns(), line); }

std::string RaceLengthLine(float race_length) {
  return console::Record()
      .Add(" Today's Race Length = ")
      .Real(race_length, 4, 1)
      .Add(" Furlongs")
      .Take();
}

std::string ClassLine(std::string_view race_class, std::string_view data_file_name) {
  return console::Record()
      .Add(" Class Is: ")
      .Text(race_class, trans::kRaceClassWidth)
      .Blanks(6)
      .Add(" ; Data File Is: ")
      .Text(data_file_name, kDataFileNameWidth)
      .Take();
}

std::string SegmentHeadingLine() { return HeadingLine(SegmentColumns()); }

std::string SegmentLine(const Line& line) { return TableLine(SegmentColumns(), line); }

std::string CountLine(int horses) {
  return console::Record()
      .Blanks(1)
      .Int(horses, 2)
      .Add(" Horses;  ****** AVERAGES FOLLOW ******")
      .Take();
}

std::string AveragesGroupHeadingLine() {
  // These positions are not taken from the averages columns; moving the two Speed headings, now at
  // 62 and 75, means changing them here too.
  return console::Record().At(62, "Early").At(74, "Sustained").Take();
}

std::string AveragesHeadingLine() { return HeadingLine(AveragesColumns()); }

std::string AveragesLine(int post, const HorseAverages& horse) {
  return TableLine(AveragesColumns(), PostAverages{post, &horse});
}

}  // namespace pace
