// pacecard's messages: each failure worded "FILE: what went wrong", the file named once, whatever
// text the dialogue would have shown for it.
#include "pacecard/messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/expected_messages.h"

namespace pacecard {
namespace {

namespace expected = tests::expected;

using What = platform::RunFailure::What;

TEST(Messages, AFailureIsWordedFromWhatFailedAndItsFile) {
  struct Case {
    platform::RunFailure failure;
    std::string file, subject, message;
  };
  for (const Case& c : std::vector<Case>{
           {platform::RunFailure(What::kCannotOpen, "X.DRF", expected::CannotOpenFile("X.DRF")),
            "X.DRF", "", expected::CannotBeOpened("X.DRF")},
           {platform::RunFailure(What::kCannotOpen, "NO.DAT", expected::CannotOpenFile("NO.DAT")),
            "NO.DAT", "the data file", expected::CannotBeOpened("NO.DAT", "the data file")},
           {platform::RunFailure(What::kTooShort, "d/P.DAT", expected::FileIsTooShort("d/P.DAT")),
            "d/P.DAT", "the data file", "d/P.DAT: the data file is too short"},
           {platform::RunFailure(What::kCannotRead, "X.DRF", " Cannot Read File X.DRF"), "X.DRF",
            "", "X.DRF: cannot be read"},
           {platform::RunFailure(What::kCannotWrite, "o/A.PRN",
                                 expected::CannotWriteFile("o/A.PRN")),
            "X.DRF", "", "o/A.PRN: cannot be written"},
           {platform::RunFailure(What::kCannotOpenPrinter, "|lp",
                                 expected::CannotOpenPrinter("|lp")),
            "X.DRF", "", "|lp: the printer cannot be opened"},
           // A failure that names no file is the file's, its text without the dialogue's blanks.
           {platform::RunFailure(" Something Else "), "X.DRF", "", "X.DRF: something Else"},
       }) {
    EXPECT_EQ(FailureMessage(c.failure, c.file, c.subject), c.message);
  }
}

}  // namespace
}  // namespace pacecard
