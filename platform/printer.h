// The printer "LPT1". The environment variable LPT1 says where printer bytes go: a path (a device
// such as /dev/usb/lp0, or a plain file), opened for appending, a plain file being created when
// missing and a path under /dev never; or, when the value begins with "|", a command that receives
// the bytes on its standard input ("|lp -o raw"). Unset or empty: /dev/lp0. A printer that cannot
// be opened or written (a command that exits early or fails included) fails with its target
// (result.h; the dialogue says " Cannot Open Printer " and the target).
//
// On Windows (printer_windows.cpp), unset or empty, the printer is the Windows default printer,
// reached through the spooler: each time the printer is opened is one raw job of exactly the bytes
// written, under the title the caller gives (the race). A value equal to the name of an installed
// printer ("Office Laser") is that printer, through the spooler in the same way; any other value
// is read as on Linux: a path that may name a device (LPT1, PRN, COM1, a shared printer
// \\SERVER\PRINTER) or a file, or a command run by the command interpreter, its input in binary
// mode. No default printer, or a spooler that refuses the job, is a printer failure naming the
// printer and saying why. The bytes are never changed on the way.
#ifndef PLATFORM_PRINTER_H_
#define PLATFORM_PRINTER_H_

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/line_device.h"
#include "platform/result.h"

namespace platform {

// The printer when LPT1 is unset, as the usage names it: "/dev/lp0" on Linux, "the Windows default
// printer" on Windows.
extern const char kDefaultPrinter[];

// The LPT1 setting, or its default.
std::string PrinterTarget();

// This system's side of the printer (printer_posix.cpp, printer_windows.cpp): the command after
// the "|" started with its standard input a stream of ours, a path opened for appending, and a
// command's stream closed, true when the command ended well. Null when it cannot be opened.
std::FILE* OpenPrinterCommand(const std::string& command);
std::FILE* OpenPrinterPath(const std::string& path);
bool ClosePrinterCommand(std::FILE* stream);

// A raw job of the system's spooler: the bytes written reach the printer unchanged. Its failures
// name the printer and say why. A job destroyed before it is ended is ended (what was written is
// printed), as a stream closed is sent.
class SpoolerJob {
 public:
  virtual ~SpoolerJob() = default;
  virtual Status Write(std::string_view bytes) = 0;
  // Hands the job to the spooler, which prints it.
  virtual Status End() = 0;
};

// The job titled `title` for the printer of the system's spooler that `target` (PrinterTarget())
// names; null when `target` names none (a path or a device, for OpenPrinterPath). On Linux always
// null: its spooler is reached through a command ("|lp -o raw").
Result<std::unique_ptr<SpoolerJob>> StartSpoolerJob(const std::string& target,
                                                    const std::string& title);

class Printer : public console::ByteSink {
 public:
  // Opens the printer named by PrinterTarget(); `title` names the job where the printer is a
  // spooler's ("handicap: ABCR1.TMP").
  static Result<std::unique_ptr<Printer>> Open(const std::string& title);
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;
  ~Printer() override;

  // Once a write has failed the printer is closed, nothing more is sent, and status() says so.
  void Write(std::string_view bytes) override;
  const Status& status() const { return status_; }
  // Sends what is buffered and closes; a command's failure shows here.
  Status Close();

 private:
  Printer() = default;
  void Fail();

  std::string target_;
  std::FILE* stream_ = nullptr;
  std::unique_ptr<SpoolerJob> job_;
  bool is_command_ = false;
  Status status_;
};

// The lines of a report sent to the printer as the dialogue's printer route sends them, then a
// page eject: the printer opened (a job titled `title`), written and closed.
Status PrintLines(const std::vector<std::string>& lines, const std::string& title);

}  // namespace platform

#endif  // PLATFORM_PRINTER_H_
