// The printer "LPT1" (see printer.h): what every system shares; printer_posix.cpp and
// printer_windows.cpp open and close its streams and start the spooler's jobs.
#include "platform/printer.h"

#include "console/console.h"

namespace platform {

Result<std::unique_ptr<Printer>> Printer::Open(const std::string& title) {
  std::unique_ptr<Printer> printer(new Printer());
  printer->target_ = PrinterTarget();
  if (printer->target_[0] == '|') {
    printer->is_command_ = true;
    // The command must not inherit unwritten output of ours, and what it writes on the screen
    // comes after what the dialogue wrote there.
    console::FlushStandardOutput();
    std::fflush(nullptr);
    printer->stream_ = OpenPrinterCommand(printer->target_.substr(1));
  } else {
    Result<std::unique_ptr<SpoolerJob>> job = StartSpoolerJob(printer->target_, title);
    if (!job.ok()) return std::move(job).failure();
    printer->job_ = std::move(*job);
    if (printer->job_ != nullptr) return printer;
    printer->stream_ = OpenPrinterPath(printer->target_);
  }
  if (printer->stream_ == nullptr) return Failure::Printer(printer->target_);
  return printer;
}

Printer::~Printer() {
  if (stream_ == nullptr) return;
  if (is_command_) {
    ClosePrinterCommand(stream_);
  } else {
    std::fclose(stream_);
  }
}

void Printer::Fail() {
  if (stream_ != nullptr) {
    if (is_command_) {
      console::FlushStandardOutput();  // before anything the command writes as it ends
      ClosePrinterCommand(stream_);
    } else {
      std::fclose(stream_);
    }
    stream_ = nullptr;
  }
  status_ = Failure::Printer(target_);
}

void Printer::Write(std::string_view bytes) {
  if (job_ != nullptr) {
    if (Status wrote = job_->Write(bytes); !wrote.ok()) {
      job_.reset();
      status_ = std::move(wrote);
    }
    return;
  }
  if (stream_ == nullptr) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size()) Fail();
}

Status Printer::Close() {
  if (job_ != nullptr) {
    status_ = job_->End();
    job_.reset();
    return status_;
  }
  if (stream_ == nullptr) return status_;
  bool failed = std::fflush(stream_) != 0 || std::ferror(stream_) != 0;
  if (is_command_) {
    console::FlushStandardOutput();  // before anything the command writes as it ends
    failed = !ClosePrinterCommand(stream_) || failed;
  } else {
    failed = std::fclose(stream_) != 0 || failed;
  }
  stream_ = nullptr;
  if (failed) status_ = Failure::Printer(target_);
  return status_;
}

Status PrintLines(const std::vector<std::string>& lines, const std::string& title) {
  Result<std::unique_ptr<Printer>> printer = Printer::Open(title);
  if (!printer.ok()) return std::move(printer).failure();
  console::LineDevice device(**printer);
  for (const std::string& line : lines) {
    device.WriteLine(line);
    if (!(*printer)->status().ok()) return (*printer)->status();
  }
  device.WriteLine("1");
  device.Close();
  return (*printer)->Close();
}

}  // namespace platform
