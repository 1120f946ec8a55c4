// The card faces' messages (see messages.h).
#include "cardrun/messages.h"

namespace cardrun {

std::string FailureMessage(const platform::Failure& failure, const std::string& subject) {
  std::string message = failure.file;
  if (failure.line > 0) message += " line " + std::to_string(failure.line);
  return message + ": " + (subject.empty() ? "" : subject + " ") + failure.what;
}

}  // namespace cardrun
