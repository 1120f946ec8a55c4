// The PACE driver (see pace.h): the race loop and its dialogue, the scratch report file, the
// reading of the race file and the data file, and the report of each race on the printer or in
// a ".PRN" file.
#include "pace/pace.h"

#include <memory>
#include <optional>
#include <string>

#include "console/fields.h"
#include "console/line_device.h"
#include "console/record.h"
#include "pace/detail_lines.h"
#include "pace/line_table.h"
#include "pace/pace_data.h"
#include "pace/pace_figures.h"
#include "pace/segment_table.h"
#include "platform/dos_name.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/run_failure.h"
#include "shell/base_name.h"
#include "trans/race_file_format.h"

namespace pace {
namespace {

constexpr int kColumn = 20;
constexpr char kScratchFileName[] = "TMPFILE";
constexpr char kStandardDataFile[] = "PACE.DAT";
constexpr int kCopiedRecordWidth = 139;
constexpr int kTitleLineWidth = 103;
constexpr int kTitleDrfNameWidth = 12;

bool IsLoneNo(const std::string& answer) { return answer == "N  " || answer == "n  "; }

[[noreturn]] void FailTooShort(const std::string& name) {
  throw platform::RunFailure(" File " + name + " Is Too Short");
}

// The report of one race: the printer, where carriage control becomes the printer's bytes, or
// a DOS file that stores every line as written.
class Report {
 public:
  // `file_name` empty: the printer.
  explicit Report(const std::string& file_name) {
    if (file_name.empty()) {
      printer_ = std::make_unique<platform::Printer>();
      device_ = std::make_unique<console::LineDevice>(*printer_);
    } else {
      file_ = std::make_unique<platform::TextFileWriter>(file_name);
    }
  }

  console::LineSink& sink() {
    if (device_) return *device_;
    return *file_;
  }

  // On the printer the page eject ends the race's report.
  void Close() {
    if (device_) {
      device_->WriteLine("1");
      device_->Close();
      printer_->Close();
    } else {
      file_->Close();
    }
  }

 private:
  std::unique_ptr<platform::Printer> printer_;
  std::unique_ptr<console::LineDevice> device_;
  std::unique_ptr<platform::TextFileWriter> file_;
};

class Pace {
 public:
  Pace(console::Console& console, const shell::RunSettings& settings)
      : console_(console), settings_(settings) {}

  void Run() {
    console_.EmptyLine();
    console_.At(kColumn, " PACE - Pace Figures of a Race");
    for (;;) {
      if (!RunRace()) return;
    }
  }

 private:
  // One pass of the race loop; false when the user wants no more races.
  bool RunRace() {
    console_.EmptyLine();
    std::string race_file_name = SettleRaceFileName();
    ++race_number_;

    console_.EmptyLine();
    console_.Prompt(kColumn, " Route Printer Output to a DOS File (Y/N)? Y");
    const bool to_printer = IsLoneNo(console_.Read(3));
    std::string report_name_field;
    if (!to_printer) report_name_field = shell::DeriveBaseName(race_file_name) + ".PRN";

    platform::TextFileWriter scratch(kScratchFileName);
    scratch.WriteLine(DetailHeadingLine());

    RaceValues race;
    std::string race_name = platform::TrimTrailingBlanks(race_file_name);
    platform::TextFileReader race_file(race_name);
    std::string record;
    if (!race_file.ReadLine(record)) FailTooShort(race_name);
    race.race_length = trans::ParseRaceLengthRecord(record);
    if (!race_file.ReadLine(record)) FailTooShort(race_name);
    race.race_class = console::Columns(record, 1, kRaceClassWidth);
    scratch.WriteLine(race.race_class);

    console_.EmptyLine();
    console_.At(kColumn, " Today's Race Class: " + race.race_class);
    console_.EmptyLine();
    console_.EmptyLine();
    console_.Prompt(kColumn, " Use Std. Data File PACE.DAT (Y/N)? Y");
    if (IsLoneNo(console_.Read(3))) {
      console_.EmptyLine();
      console_.At(kColumn, " Enter Alternate Data File Name?");
      race.data_file_name = console_.Read(kDataFileNameWidth);
    } else {
      race.data_file_name = console::FormatText(kStandardDataFile, kDataFileNameWidth);
    }
    race.data = ReadPaceData(race.data_file_name);

    LineTable lines = ReadLines(race_file, scratch);
    race_file.Close();
    scratch.Close();

    Report report(to_printer ? std::string()
                             : platform::FileNameFromBase(report_name_field.substr(0, 8), ".PRN"));
    report.sink().WriteLine(console::Record()
                                .Blanks(4)
                                .Add("Pace Figures and Rankings for DRF File ")
                                .Text(settings_.drf_file_name, kTitleDrfNameWidth)
                                .PadTo(kTitleLineWidth)
                                .str());
    CopyScratchFile(report.sink());
    RunSegmentTable(lines, race, report.sink());

    console_.EmptyLine();
    console_.At(kColumn, " File " + race_file_name + " Finished");
    console_.EmptyLine();
    if (!to_printer) {
      console_.At(kColumn, " Your Output is on File " + report_name_field);
      console_.EmptyLine();
    }
    console_.Prompt(kColumn, " More Races (Y/N)? Y");
    const bool more = !IsLoneNo(console_.Read(3));
    report.Close();
    return more;
  }

  // The proposal dialogue; returns the 12-character race file name.
  std::string SettleRaceFileName() {
    for (;;) {
      std::string proposed = trans::ProposedRaceFileName(settings_.base_name, race_number_);
      console_.EmptyLine();
      console_.Prompt(kColumn, " Handicap Race No. " + console::FormatInt(race_number_, 2) +
                                   "; File " + proposed + "? (Y/N) Y");
      char answer = console_.Read(1)[0];
      console_.EmptyLine();
      if (answer != 'N' && answer != 'n') return proposed;
      if (number_asked_) {
        console_.Prompt(kColumn, " I Give Up! Enter a File Name = ");
        std::string typed = console_.Read(trans::kRaceFileNameWidth);
        number_asked_ = false;
        return typed;
      }
      number_asked_ = true;
      race_number_ = AskRaceNumber();
    }
  }

  int16_t AskRaceNumber() {
    for (;;) {
      console_.Prompt(kColumn, " Enter Race Number = ");
      std::optional<int16_t> number = console::ParseInt(console_.Read(2));
      if (number) return *number;
      console_.At(kColumn, " Please Enter a Number");
    }
  }

  // Reads every line record after record 2, computes its figures and writes its detail line
  // (after an empty record when the line begins another horse).
  LineTable ReadLines(platform::TextFileReader& race_file, platform::TextFileWriter& scratch) {
    LineTable lines;
    int16_t previous_post = 1;
    std::string record;
    while (race_file.ReadLine(record)) {
      Line& line = lines.emplace_back();
      trans::ParseRaceLine(record, line.input);
      if (line.input.post != previous_post) {
        previous_post = line.input.post;
        scratch.WriteLine("");
      }
      ComputePaceFigures(line);
      scratch.WriteLine(DetailLine(line));
    }
    return lines;
  }

  void CopyScratchFile(console::LineSink& report) {
    platform::TextFileReader scratch(kScratchFileName);
    std::string record;
    while (scratch.ReadLine(record)) {
      report.WriteLine(" " + console::FormatText(record, kCopiedRecordWidth));
    }
    scratch.Close();
  }

  console::Console& console_;
  const shell::RunSettings& settings_;
  int16_t race_number_ = 1;
  bool number_asked_ = false;
};

}  // namespace

void PACE(console::Console& console, const shell::RunSettings& settings) {
  Pace(console, settings).Run();
}

}  // namespace pace
