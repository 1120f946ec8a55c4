// The report of a race, written from its analysis: the title line, the scratch report file's
// records copied (the detail heading, today's class, and the detail lines with an empty record
// before each horse's), the segment table and the averages table. Every line begins with its
// carriage-control character; the printer's page eject is the router's, not the report's.
#ifndef PACE_REPORT_H_
#define PACE_REPORT_H_

#include <string>
#include <vector>

#include "console/line_device.h"
#include "pace/analysis.h"

namespace pace {

// The names the report shows: fields of 25 characters, as typed.
struct ReportHeader {
  std::string drf_file_name;
  std::string data_file_name;
};

// The records of the scratch report file after its first two (the detail heading and today's
// class): for each line, an empty record when it begins another horse, then its detail line.
std::vector<std::string> DetailRecords(const RaceAnalysis& analysis);

std::vector<std::string> ReportLines(const RaceAnalysis& analysis, const ReportHeader& header);
// The same, from the detail records already made for the scratch report file.
std::vector<std::string> ReportLines(const RaceAnalysis& analysis, const ReportHeader& header,
                                     const std::vector<std::string>& detail_records);
// The same lines written to `sink` as each is made.
void WriteReport(const RaceAnalysis& analysis, const ReportHeader& header,
                 const std::vector<std::string>& detail_records, console::LineSink& sink);

}  // namespace pace

#endif  // PACE_REPORT_H_
