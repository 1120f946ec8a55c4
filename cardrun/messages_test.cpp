// pacecard's messages: each failure worded "FILE: what went wrong", the file named once, whatever
// text the dialogue would have shown for it.
#include "cardrun/messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/expected_messages.h"

namespace cardrun {
namespace {

namespace expected = tests::expected;

using platform::Failure;

TEST(Messages, AFailureIsWordedFromItsFileAndItsAccount) {
  struct Case {
    Failure failure;
    std::string subject, message;
  };
  for (const Case& c : std::vector<Case>{
           {Failure::CannotOpen("X.DRF"), "", expected::CannotBeOpened("X.DRF")},
           {Failure::CannotOpen("NO.DAT"), "the data file",
            expected::CannotBeOpened("NO.DAT", "the data file")},
           {Failure::TooShort("d/P.DAT"), "the data file", "d/P.DAT: the data file is too short"},
           {Failure::CannotRead("X.DRF"), "", "X.DRF: cannot be read"},
           {Failure::CannotWrite("o/A.PRN"), "", "o/A.PRN: cannot be written"},
           {Failure::CannotWrite("o/A.PRN", "No space left on device"), "",
            "o/A.PRN: cannot be written: No space left on device"},
           {Failure::Printer("|lp"), "", "|lp: the printer cannot be opened"},
           {Failure::Printer("Office Laser", "the Windows spooler refused the job"), "",
            "Office Laser: the Windows spooler refused the job"},
           {Failure::NotACard("E.DRF", "empty file: no DRF record"), "",
            "E.DRF: empty file: no DRF record"},
           {Failure::Folder("out/SMP1231", "the card's folder is left as it was"), "",
            "out/SMP1231: the card's folder is left as it was"},
           {{Failure::Kind::kNotACard, "X.DRF", 12, "a record"}, "", "X.DRF line 12: a record"},
       }) {
    EXPECT_EQ(FailureMessage(c.failure, c.subject), c.message);
  }
}

TEST(Messages, ControlBytesAreShownEscaped) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"SMP1231.DRF", "SMP1231.DRF"},
      {std::string("A\0B", 3), "A\\x00B"},
      {"\x1b[2Jcleared", "\\x1b[2Jcleared"},
      {"two\nlines\r\t", "two\\x0alines\\x0d\\x09"},
      {"del\x7f", "del\\x7f"},
      {"caf\xc3\xa9 \\ ~", "caf\xc3\xa9 \\ ~"},  // UTF-8, a backslash and a tilde kept
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(Shown(text), shown);
}

}  // namespace
}  // namespace cardrun
