// The dialogue's words for each kind of failure.
#include "platform/run_failure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

TEST(DialogueText, EachKindInTheDialoguesWords) {
  struct Case {
    Failure failure;
    std::string want;
  };
  for (const Case& c : std::vector<Case>{
           {Failure::CannotOpen("ABC0501.DRF"), " Cannot Open File ABC0501.DRF"},
           {Failure::CannotRead("ABC0501.DRF"), " Cannot Read File ABC0501.DRF"},
           {Failure::CannotWrite("PGFILE", "No space left on device"), " Cannot Write File PGFILE"},
           {Failure::TooShort("ABCR1.TMP"), " File ABCR1.TMP Is Too Short"},
           {Failure::Printer("|lp -o raw"), " Cannot Open Printer |lp -o raw"},
           {Failure::Printer("Office Laser", "the Windows spooler refused the job"),
            " Cannot Open Printer Office Laser (the Windows spooler refused the job)"},
           {Failure::NotACard("E.DRF", "empty file: no DRF record"),
            " E.DRF: empty file: no DRF record"},
       }) {
    EXPECT_EQ(DialogueText(c.failure), c.want);
    bool ended = false;
    try {
      OkOrEndRun(c.failure);
    } catch (const RunFailure& failure) {
      ended = true;
      EXPECT_EQ(std::string(failure.what()), c.want);
      EXPECT_EQ(failure.failure(), c.failure);
    }
    EXPECT_TRUE(ended) << c.want;
  }
}

}  // namespace
}  // namespace platform
