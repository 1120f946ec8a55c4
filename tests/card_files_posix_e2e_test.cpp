// Cards that are pipes, on Linux: a named pipe with no writer reads as an empty file at once,
// in both programs; a pipe with a writer (a shell's process substitution, standard input) is
// read as the file it carries.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "tests/e2e_fixtures.h"
#include "tests/expected_messages.h"
#include "tests/program_run.h"

namespace tests {
namespace {

std::string SampleCard() { return ReadBytes(std::string(SOURCE_DIR) + "/sample/SMP1231.DRF"); }

TEST(CardInputPipes, ANamedPipeWithNoWriterIsAnEmptyCardAndNothingWaits) {
  const std::string dir = NewScratchDirectory("card_pipe_no_writer");
  ASSERT_EQ(mkfifo((dir + "/PIPE.DRF").c_str(), 0600), 0);
  WriteBytes(dir + "/PACE.DAT", ReadBytes(std::string(SOURCE_DIR) + "/pace/PACE.DAT"));
  const ProgramRun card = RunProgram(PACECARD_EXE, dir, "", {}, {"-q", "-o", "out", "PIPE.DRF"});
  EXPECT_EQ(card.status, 1);
  EXPECT_EQ(card.errors, "pacecard: PIPE.DRF: " + expected::kEmptyFile + "\n");
  const ProgramRun dialogue = RunProgram(HANDICAP_EXE, dir, "PIPE.DRF\n2\nR\n\nN\n\n\n");
  EXPECT_EQ(dialogue.status, 1);
  EXPECT_EQ(dialogue.errors, "handicap: PIPE.DRF: " + expected::kEmptyFile + "\n");
  EXPECT_EQ(ReadBytes(dir + "/PGFILE"), "");
}

TEST(CardInputPipes, APipeWithAWriterIsReadAsTheFileItCarries) {
  const std::string dir = NewScratchDirectory("card_pipe_writer");
  WriteBytes(dir + "/SMP1231.DRF", SampleCard());
  WriteBytes(dir + "/PACE.DAT", ReadBytes(std::string(SOURCE_DIR) + "/pace/PACE.DAT"));
  std::filesystem::create_directory(dir + "/piped");
  ASSERT_EQ(mkfifo((dir + "/piped/SMP1231.DRF").c_str(), 0600), 0);
  // The writer has the pipe open before pacecard opens it (a reader end held meanwhile lets it
  // open), as a shell's process substitution has; neither end is left open in pacecard.
  const std::string path = dir + "/piped/SMP1231.DRF";
  const int holder = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  std::atomic<bool> opened = false;
  std::thread writer([&] {
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    opened = true;
    const std::string card = SampleCard();
    for (size_t written = 0; descriptor >= 0 && written < card.size();) {
      const ssize_t wrote = ::write(descriptor, card.data() + written, card.size() - written);
      if (wrote <= 0) break;
      written += static_cast<size_t>(wrote);
    }
    if (descriptor >= 0) ::close(descriptor);
  });
  while (!opened) std::this_thread::yield();
  const ProgramRun pipe =
      RunProgram(PACECARD_EXE, dir, "", {}, {"-q", "-f", "prn", "-o", "pipe", "piped/SMP1231.DRF"});
  writer.join();
  ::close(holder);
  ASSERT_EQ(pipe.status, 0) << pipe.errors;
  const ProgramRun file =
      RunProgram(PACECARD_EXE, dir, "", {}, {"-q", "-f", "prn", "-o", "file", "SMP1231.DRF"});
  ASSERT_EQ(file.status, 0) << file.errors;
  const std::map<std::string, std::string> reports = FilesUnder(dir + "/file/SMP1231");
  EXPECT_GT(reports.size(), 1u);
  EXPECT_EQ(FilesUnder(dir + "/pipe/SMP1231"), reports);
}

}  // namespace
}  // namespace tests
