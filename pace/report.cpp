// The report of a race (see report.h).
#include "pace/report.h"

#include <utility>

#include "pace/report_format.h"

namespace pace {

std::vector<std::string> DetailRecords(const RaceAnalysis& analysis) {
  std::vector<std::string> records;
  records.reserve(2 * analysis.lines.size());
  for (const Line& line : analysis.lines) {
    if (line.new_horse) records.emplace_back();
    records.push_back(DetailLine(line));
  }
  return records;
}

std::vector<std::string> ReportLines(const RaceAnalysis& analysis, const ReportHeader& header) {
  return ReportLines(analysis, header, DetailRecords(analysis));
}

std::vector<std::string> ReportLines(const RaceAnalysis& analysis, const ReportHeader& header,
                                     const std::vector<std::string>& detail_records) {
  console::RecordList report;
  WriteReport(analysis, header, detail_records, report);
  return std::move(report.records());
}

void WriteReport(const RaceAnalysis& analysis, const ReportHeader& header,
                 const std::vector<std::string>& detail_records, console::LineSink& sink) {
  sink.WriteLine(TitleLine(header.drf_file_name));
  sink.WriteLine(CopiedRecord(DetailHeadingLine()));
  sink.WriteLine(CopiedRecord(analysis.race_class));
  for (const std::string& record : detail_records) sink.WriteLine(CopiedRecord(record));

  sink.WriteLine(kEmptyLine);
  sink.WriteLine(RaceLengthLine(analysis.race_length));
  sink.WriteLine(ClassLine(analysis.race_class, header.data_file_name));
  sink.WriteLine(SegmentHeadingLine());
  for (size_t i : analysis.segment_order) sink.WriteLine(SegmentLine(analysis.lines[i]));

  sink.WriteLine(kEmptyLine);
  sink.WriteLine(CountLine(static_cast<int>(analysis.horses.size())));
  sink.WriteLine(kEmptyLine);
  sink.WriteLine(AveragesGroupHeadingLine());
  sink.WriteLine(AveragesHeadingLine());
  for (size_t h : analysis.averages_order) {
    sink.WriteLine(AveragesLine(static_cast<int>(h + 1), analysis.horses[h]));
  }
  sink.WriteLine(kEmptyLine);
  sink.WriteLine(RaceLengthLine(analysis.race_length));
}

}  // namespace pace
