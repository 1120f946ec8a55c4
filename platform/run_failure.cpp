// The dialogue's words for a failure (see run_failure.h).
#include "platform/run_failure.h"

namespace platform {

std::string DialogueText(const Failure& failure) {
  switch (failure.kind) {
    case Failure::Kind::kCannotOpen:
      return " Cannot Open File " + failure.file;
    case Failure::Kind::kCannotRead:
      return " Cannot Read File " + failure.file;
    case Failure::Kind::kCannotWrite:
      return " Cannot Write File " + failure.file;
    case Failure::Kind::kTooShort:
      return " File " + failure.file + " Is Too Short";
    case Failure::Kind::kPrinter:
      return " Cannot Open Printer " + failure.file +
             (failure.what == Failure::kPrinterCannotBeOpened ? "" : " (" + failure.what + ")");
    case Failure::Kind::kNotACard:
    case Failure::Kind::kFolder:
    case Failure::Kind::kNotOnTheCard:
      break;
  }
  return " " + failure.file + ": " + failure.what;
}

}  // namespace platform
