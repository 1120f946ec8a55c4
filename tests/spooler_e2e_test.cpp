// Printing through the CUPS spooler: prnsetup and a PACE printer route with LPT1 set to
// "|lp -d handicap-raw -o raw" must bring to the queue's device exactly the bytes that the same
// run writes with LPT1 set to a plain file. tools/start_print_spooler.sh sets up the queue.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/program_run.h"

namespace tests {
namespace {

const std::string kQueue = "handicap-raw";
const std::string kDevicePrefix = "device for " + kQueue + ": handicap-capture:";
const std::chrono::seconds kWait(30);  // for the spooler to print a job

struct CommandResult {
  std::string output;  // standard output and standard error
  int status = -1;
};

CommandResult RunCommand(const std::string& command) {
  CommandResult result;
  std::FILE* pipe = popen(("LC_ALL=C " + command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  char block[4096];
  for (size_t n; (n = std::fread(block, 1, sizeof block, pipe)) > 0;)
    result.output.append(block, n);
  result.status = pclose(pipe);
  return result;
}

// The file the queue's backend appends to, from the queue's device URI; "" with `why` set when
// there is no such queue (no CUPS, no scheduler running, no queue).
std::string QueueOutputFile(std::string& why) {
  CommandResult scheduler = RunCommand("lpstat -r");
  if (scheduler.status != 0 || scheduler.output != "scheduler is running\n") {
    why =
        "cupsd is not available (" + scheduler.output.substr(0, scheduler.output.find('\n')) + ")";
    return "";
  }
  CommandResult devices = RunCommand("lpstat -v " + kQueue);
  if (devices.status != 0 || !devices.output.starts_with(kDevicePrefix)) {
    why = "cupsd has no queue " + kQueue + " (" +
          devices.output.substr(0, devices.output.find('\n')) + ")";
    return "";
  }
  std::string path = devices.output.substr(kDevicePrefix.size());
  return path.substr(0, path.find('\n'));
}

// Waits until the queue holds no job that is not completed: "" then, else the queue's jobs and
// state after `limit`.
std::string JobsLeftAfterWaiting(std::chrono::seconds limit) {
  auto give_up = std::chrono::steady_clock::now() + limit;
  do {
    CommandResult jobs = RunCommand("lpstat -o " + kQueue);
    if (jobs.status == 0 && jobs.output.empty()) return "";
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < give_up);
  return RunCommand("lpstat -o " + kQueue + " -p " + kQueue).output;
}

// Answers that bring handicap to PACE (entry P), accept race 1, route it to the printer, use
// PACE.DAT and stop after the race.
const char kPacePrinterRoute[] = "ABC0501.DRF\n2\nP\n\nn\n\nN\n";
const char kRaceFile[] =
    "  6.0\r\nALW 40000       \r\n"
    "   1  ALPHA        6.0  22.40  45.60  70.80  2.00  1.50   .50  1-WO- 45-   drew clear  "
    " CD   D FT    85\r\n";
const char kPaceDat[] = "  .000\r\n  .000\r\n15.500\r\n  .500\r\n";

// A printing run: its program, its answers, and control bytes of its printer output that a queue
// which filters its jobs would not pass as they are.
struct Job {
  const char* name;
  const char* program;
  std::string answers;
  std::string control;
};

// Runs the job in a fresh directory, with the race file and PACE.DAT that PACE reads, and LPT1 set
// to `printer`.
ProgramRun RunJob(const Job& job, const std::string& printer, std::string& dir) {
  dir = NewScratchDirectory(std::string("spooler_") + job.name);
  WriteBytes(dir + "/ABCR1.TMP", kRaceFile);
  WriteBytes(dir + "/PACE.DAT", kPaceDat);
  return RunProgram(job.program, dir, job.answers, {{"LPT1", printer}});
}

bool InCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && *ci != '\0';
}

TEST(Spooler, JobsReachARawQueueUnchanged) {
  std::string why;
  const std::string output = QueueOutputFile(why);
  if (output.empty()) {
    std::string message =
        why + ": start it and add the queue, as root, with tools/start_print_spooler.sh";
    if (InCi()) FAIL() << message;
    GTEST_SKIP() << message;
  }
  for (const Job& job : {Job{"dot_matrix", PRNSETUP_EXE, "N\n", "\x1b\x0f"},
                         Job{"laser", PRNSETUP_EXE, "\n", "\x1b%-12345X"},
                         Job{"pace", HANDICAP_EXE, kPacePrinterRoute, "\f\b \r"}}) {
    SCOPED_TRACE(job.name);
    std::string dir;
    ProgramRun plain = RunJob(job, "printer.out", dir);
    ASSERT_EQ(plain.status, 0) << plain.errors;
    const std::string want = ReadBytes(dir + "/printer.out");
    ASSERT_NE(want.find(job.control), std::string::npos);

    ASSERT_EQ(JobsLeftAfterWaiting(kWait), "") << "earlier jobs are still queued";
    std::error_code error;
    std::filesystem::resize_file(output, 0, error);
    ASSERT_FALSE(error) << "cannot clear " << output << ": " << error.message();
    ProgramRun spooled = RunJob(job, "|lp -d " + kQueue + " -o raw", dir);
    ASSERT_EQ(spooled.status, 0) << spooled.screen << spooled.errors;
    ASSERT_EQ(JobsLeftAfterWaiting(kWait), "") << "the job was not printed within 30 s";
    EXPECT_EQ(ReadBytes(output), want);
  }
}

}  // namespace
}  // namespace tests
