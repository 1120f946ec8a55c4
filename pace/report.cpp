// The report of a race (see report.h).
#include "pace/report.h"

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
  std::vector<std::string> report;
  report.reserve(detail_records.size() + analysis.lines.size() + analysis.horses.size() + 16);
  report.push_back(TitleLine(header.drf_file_name));
  report.push_back(CopiedRecord(DetailHeadingLine()));
  report.push_back(CopiedRecord(analysis.race_class));
  for (const std::string& record : detail_records) report.push_back(CopiedRecord(record));

  report.push_back(kEmptyLine);
  report.push_back(RaceLengthLine(analysis.race_length));
  report.push_back(ClassLine(analysis.race_class, header.data_file_name));
  report.push_back(SegmentHeadingLine());
  for (size_t i : analysis.segment_order) report.push_back(SegmentLine(analysis.lines[i]));

  report.push_back(kEmptyLine);
  report.push_back(CountLine(static_cast<int>(analysis.horses.size())));
  report.push_back(kEmptyLine);
  report.push_back(AveragesGroupHeadingLine());
  report.push_back(AveragesHeadingLine());
  for (size_t h : analysis.averages_order) {
    report.push_back(AveragesLine(static_cast<int>(h + 1), analysis.horses[h]));
  }
  report.push_back(kEmptyLine);
  report.push_back(RaceLengthLine(analysis.race_length));
  return report;
}

}  // namespace pace
