#include "console/console.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "console/system_console.h"
#include "console/test_console.h"

namespace console {
namespace {

// A console whose keyboard holds `typed`.
class ConsoleTest : public ::testing::Test {
 protected:
  void Type(const std::string& typed) {
    keyboard_ = std::make_unique<testing::ScriptedConsole>(typed);
    console_ = &keyboard_->console();
  }
  const std::string& screen() const { return keyboard_->screen(); }

  std::unique_ptr<testing::ScriptedConsole> keyboard_;
  Console* console_ = nullptr;
};

TEST_F(ConsoleTest, ReadsFixedWidthAnswers) {
  Type("ABC0501.DRF\r\n2\n  R   extra\nR\r");
  EXPECT_EQ(console_->Read(25), "ABC0501.DRF              ");
  EXPECT_EQ(console_->Read(3), "2  ");
  EXPECT_EQ(console_->Read(3), "  R");  // the rest of the line is dropped
  EXPECT_EQ(console_->Read(3), "R  ");  // a last line without LF counts, its CR dropped
  EXPECT_THROW(console_->Read(3), testing::EndOfAnswers);
}

TEST_F(ConsoleTest, AnEmptyLineIsAnAnswerOfBlanksAndOnlyAClosedInputEnds) {
  Type("\n\r\n");
  EXPECT_EQ(console_->Read(2), "  ");
  EXPECT_EQ(console_->Read(1), " ");
  EXPECT_THROW(console_->Read(1), testing::EndOfAnswers);
}

TEST_F(ConsoleTest, StartOfAShellRunGivesTheWorkedScreenBytes) {
  Type("ABC0501.DRF\n2\n");
  console_->EmptyLine();
  console_->At(20, " QELT Shell - Pace Handicapping of a Day's Card");
  console_->At(20, " Enter The Full Name of the *.DRF File That");
  console_->Prompt(20, " You Downloaded from BRIS =  ");
  console_->Read(25);
  console_->EmptyLine();
  console_->Prompt(20, " Enter No. of Past Performances (1 to 4) = ");
  console_->Read(3);
  EXPECT_EQ(screen(),
            "\r\n                   QELT Shell - Pace Handicapping of a Day's Card"
            "\r\n                   Enter The Full Name of the *.DRF File That"
            "\r\n                   You Downloaded from BRIS =  "
            "\r\n                   Enter No. of Past Performances (1 to 4) = ");
}

TEST_F(ConsoleTest, AReadAfterACompletedLineStartsANewLine) {
  Type("ALT.DAT\n");
  console_->EmptyLine();
  console_->At(20, " Enter Alternate Data File Name?");
  EXPECT_EQ(console_->Read(25), "ALT.DAT                  ");
  console_->Close();
  EXPECT_EQ(screen(), "\r\n                   Enter Alternate Data File Name?\r\n");
}

// A screen that keeps its bytes until flushed, as standard output does.
class HeldScreen : public ByteSink {
 public:
  void Write(std::string_view bytes) override { held_ += bytes; }
  void Flush() override {
    shown_ += held_;
    held_.clear();
  }
  const std::string& shown() const { return shown_; }

 private:
  std::string held_;
  std::string shown_;
};

TEST(ConsoleKeyboard, TheQuestionIsShownBeforeAReadWaitsAndNotForAnAnswerAtHand) {
  std::FILE* keyboard = std::tmpfile();
  ASSERT_NE(keyboard, nullptr);
  std::fputs("A\nB\n", keyboard);
  std::fflush(keyboard);
  std::rewind(keyboard);
  HeldScreen screen;
  bool ended = false;
  Console console(screen, keyboard, [&ended] {
    ended = true;
    throw testing::EndOfAnswers();
  });
  console.Prompt(2, "1?");
  EXPECT_EQ(console.Read(1), "A");  // nothing typed yet: the read waits, the prompt is shown
  EXPECT_EQ(screen.shown(), "1?");
  console.Prompt(2, "2?");
  EXPECT_EQ(console.Read(1), "B");  // typed ahead: taken at once, the screen keeps its bytes
  EXPECT_EQ(screen.shown(), "1?");
  console.Prompt(2, "3?");
  EXPECT_THROW(console.Read(1), testing::EndOfAnswers);  // the last read waits, and ends
  EXPECT_TRUE(ended);
  EXPECT_EQ(screen.shown(), "1?2?3?");  // each answer's Enter ended its line
  std::fclose(keyboard);
}

// Standard error of a test run is a file or a pipe: its size is the size an unknown one counts as.
TEST(ErrorTerminalSize, StandardErrorThatIsNoTerminalCountsAs24RowsOf80) {
  if (StandardErrorRewritable()) GTEST_SKIP() << "standard error is a terminal";
  const system_console::TerminalSize size = system_console::ErrorTerminalSize();
  EXPECT_EQ(size.rows, 24);
  EXPECT_EQ(size.columns, 80);
}

}  // namespace
}  // namespace console
