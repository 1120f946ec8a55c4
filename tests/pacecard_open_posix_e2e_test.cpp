// pacecard's page opened in the browser, on Linux: --open runs xdg-open on the page (a single
// card's own page, else the page of the cards), here a recorder of the same name found first on
// PATH; without --open nothing is opened and the folders go where they always went (Linux is never
// the desktop of platform/desktop.h); --no-open and --no-wait are taken, --open with --no-open is
// refused; a browser that fails is a message and exit status 1, the files all written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e_fixtures.h"
#include "tests/expected_messages.h"

namespace tests {
namespace {

const std::string kSampleCard = std::string(SOURCE_DIR) + "/sample/SMP1231.DRF";
const std::string kPaceDat = std::string(SOURCE_DIR) + "/pace/PACE.DAT";

// A folder holding an xdg-open that writes its arguments, one a line, to `record` and exits with
// `status`.
std::string RecorderFolder(const std::string& dir, const std::string& record, int status) {
  const std::string bin = dir + "/bin";
  std::filesystem::create_directories(bin);
  WriteBytes(bin + "/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + record + "'\nexit " +
                                    std::to_string(status) + "\n");
  chmod((bin + "/xdg-open").c_str(), 0755);
  return bin;
}

TEST(PacecardOpen, TheBrowserIsAskedForThePageOnlyWithOpen) {
  struct Case {
    std::vector<std::string> arguments;
    std::string opened;  // what xdg-open was given; empty: it was not run
    std::string page;    // a file the run wrote
  };
  for (const Case& c : {
           Case{{"--open", "SMP1231.DRF"}, "./SMP1231/index.html\n", "SMP1231/SMPR1.PRN"},
           Case{{"--open", "-o", "out", "SMP1231.DRF", "TWO0101.DRF"},
                "out/index.html\n",
                "out/TWO0101/TWOR1.PRN"},
           Case{{"SMP1231.DRF"}, "", "SMP1231/index.html"},
           Case{{"--no-open", "--no-wait", "SMP1231.DRF"}, "", "SMP1231/index.html"},
           Case{{"--open", "-f", "prn", "SMP1231.DRF"}, "", "SMP1231/SMPR1.PRN"},
       }) {
    const std::string dir = NewScratchDirectory("pacecard_open");
    WriteBytes(dir + "/SMP1231.DRF", ReadBytes(kSampleCard));
    WriteBytes(dir + "/TWO0101.DRF", ReadBytes(kSampleCard));
    WriteBytes(dir + "/PACE.DAT", ReadBytes(kPaceDat));
    const std::string record = dir + "/opened.txt";
    const std::string bin = RecorderFolder(dir, record, 0);
    std::vector<std::string> arguments = {"-q"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    ProgramRun run =
        RunProgram(PACECARD_EXE, dir, "", {{"PATH", bin + ":" + std::getenv("PATH")}}, arguments);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(ReadBytes(record), c.opened) << c.arguments[0];
    EXPECT_TRUE(FileExists(dir + "/" + c.page)) << c.page;
  }
}

TEST(PacecardOpen, ABrowserThatFailsIsAMessageAndTheFilesStay) {
  const std::string dir = NewScratchDirectory("pacecard_open_fails");
  WriteBytes(dir + "/SMP1231.DRF", ReadBytes(kSampleCard));
  WriteBytes(dir + "/PACE.DAT", ReadBytes(kPaceDat));
  const std::string bin = RecorderFolder(dir, dir + "/opened.txt", 3);
  ProgramRun run = RunProgram(PACECARD_EXE, dir, "", {{"PATH", bin + ":" + std::getenv("PATH")}},
                              {"-q", "--open", "SMP1231.DRF"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors,
            "pacecard: " + expected::CannotBeOpenedInTheBrowser("./SMP1231/index.html") + "\n");
  EXPECT_TRUE(FileExists(dir + "/SMP1231/index.html"));
  ProgramRun both = RunProgram(PACECARD_EXE, dir, "", {}, {"--open", "--no-open", "SMP1231.DRF"});
  EXPECT_EQ(both.status, 2);
  EXPECT_EQ(both.errors,
            "pacecard: " + expected::kOpenAndNoOpen + "\nRun 'pacecard --help' for the options.\n");
}

}  // namespace
}  // namespace tests
