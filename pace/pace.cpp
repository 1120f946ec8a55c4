// The PACE driver (see pace.h): the race loop and its dialogue, the scratch report file, the
// reading of the race file and the data file, and the report of each race on the printer or in
// a ".PRN" file.
#include "pace/pace.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/fields.h"
#include "console/line_device.h"
#include "pace/analysis.h"
#include "pace/pace_data.h"
#include "pace/report.h"
#include "pace/report_format.h"
#include "platform/base_name.h"
#include "platform/dos_name.h"
#include "platform/file_names.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/program.h"
#include "platform/run_failure.h"
#include "platform/system_files.h"
#include "trans/race_file_format.h"

namespace pace {
namespace {

constexpr int kColumn = 20;

bool IsLoneNo(const std::string& answer) { return answer == "N  " || answer == "n  "; }

// The printer's bytes for the dialogue: a printer that fails ends the run at that very write.
class DialoguePrinter : public console::ByteSink {
 public:
  explicit DialoguePrinter(const std::string& title)
      : printer_(platform::ValueOrEndRun(platform::Printer::Open(title))) {}

  void Write(std::string_view bytes) override {
    printer_->Write(bytes);
    platform::OkOrEndRun(printer_->status());
  }
  void Close() { platform::OkOrEndRun(printer_->Close()); }

 private:
  std::unique_ptr<platform::Printer> printer_;
};

// The report of one race: the printer, where carriage control becomes the printer's bytes, or
// a DOS file that stores every line as written.
class Report {
 public:
  // `file_name` empty: the printer, `printer_title` naming its job.
  Report(const std::string& file_name, const std::string& printer_title) {
    if (file_name.empty()) {
      printer_ = std::make_unique<DialoguePrinter>(printer_title);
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
  std::unique_ptr<DialoguePrinter> printer_;
  std::unique_ptr<console::LineDevice> device_;
  std::unique_ptr<platform::TextFileWriter> file_;
};

class Pace {
 public:
  Pace(console::Console& console, const platform::RunSettings& settings)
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
    if (!to_printer)
      report_name_field = platform::DeriveBaseName(race_file_name) + platform::kReportFileSuffix;

    platform::TextFileWriter scratch(platform::kScratchReportFile);
    scratch.WriteLine(DetailHeadingLine());

    const std::string race_name = platform::TrimTrailingBlanks(race_file_name);
    platform::TextFileReader race_file(race_name,
                                       platform::ReadAtOnce(platform::ReadMode::kLargeBlock));
    const trans::NextRecord next_record = [&race_file](std::string& record) {
      return race_file.ReadLine(record);
    };
    const trans::RaceFileHeader race =
        platform::ValueOrEndRun(trans::ReadRaceFileHeader(next_record, race_name));
    scratch.WriteLine(race.race_class);

    console_.EmptyLine();
    console_.At(kColumn, " Today's Race Class: " + race.race_class);
    console_.EmptyLine();
    console_.EmptyLine();
    console_.Prompt(
        kColumn, std::string(" Use Std. Data File ") + platform::kStandardDataFile + " (Y/N)? Y");
    ReportHeader header{settings_.drf_file_name,
                        console::FormatText(platform::kStandardDataFile, kDataFileNameWidth)};
    const bool alternate = IsLoneNo(console_.Read(3));
    if (alternate) {
      console_.EmptyLine();
      console_.At(kColumn, " Enter Alternate Data File Name?");
      header.data_file_name = console_.Read(kDataFileNameWidth);
    }
    const PaceData data = platform::ValueOrEndRun(
        ReadPaceData(alternate ? header.data_file_name : StandardDataFile()));

    // The last race's lines are read into again: a record read whole sets every field, and one
    // that is not is read again into the cleared values.
    static const trans::RaceLine kCleared;
    size_t lines = 0;
    for (std::string& record = line_record_; next_record(record); ++lines) {
      if (lines == lines_.size()) lines_.emplace_back();
      trans::RaceLine& line = lines_[lines];
      if (!trans::ParseRaceLine(record, line)) {
        line = kCleared;
        trans::ParseRaceLine(record, line);
      }
    }
    lines_.resize(lines);
    race_file.Close();
    const RaceAnalysis analysis = AnalyseRace(lines_, data, race.race_length, race.race_class);
    const std::vector<std::string> detail_records = DetailRecords(analysis);
    for (const std::string& record : detail_records) scratch.WriteLine(record);
    scratch.Close();

    Report report(to_printer ? std::string()
                             : platform::FileNameFromBase(report_name_field.substr(0, 8),
                                                          platform::kReportFileSuffix),
                  "handicap: " + race_name);
    WriteReport(analysis, header, detail_records, report.sink());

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

  // The standard data file: the current directory's, as ever; when it has none, the one installed
  // with the programs (platform/program.h), which the first race that uses it names on standard
  // error. Either way the report names it PACE.DAT.
  std::string StandardDataFile() {
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::exists(platform::PathOf(platform::ResolveExisting(platform::kStandardDataFile)),
                   error)) {
      return platform::kStandardDataFile;
    }
    const std::string installed = platform::InstalledDataFile();
    if (installed.empty()) return platform::kStandardDataFile;
    if (!installed_named_) {
      console::FlushStandardOutput();
      std::fprintf(stderr, "%s is not in the current folder: using the installed %s\n",
                   platform::kStandardDataFile, installed.c_str());
      std::fflush(stderr);
      installed_named_ = true;
    }
    return installed;
  }

  console::Console& console_;
  const platform::RunSettings& settings_;
  bool installed_named_ = false;
  int16_t race_number_ = 1;
  bool number_asked_ = false;
  std::string line_record_;  // read into again, race after race
  std::vector<trans::RaceLine> lines_;
};

}  // namespace

void PACE(console::Console& console, const platform::RunSettings& settings) {
  Pace(console, settings).Run();
}

}  // namespace pace
