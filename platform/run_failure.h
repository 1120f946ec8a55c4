// The dialogue's end of a run: a failure (result.h) that ends the dialogue, thrown by the
// dialogue's own steps and caught by its face, which shows its text at column 20 and ends with exit
// status 1 (" Cannot Open File ABC0501.DRF"). Files written so far stay. Nothing below the faces
// but the dialogue's route throws it: every other failure is a returned Result.
#ifndef PLATFORM_RUN_FAILURE_H_
#define PLATFORM_RUN_FAILURE_H_

#include <stdexcept>
#include <string>

#include "platform/result.h"

namespace platform {

// The dialogue's words for a failure: " Cannot Open File NAME", " Cannot Write File NAME",
// " File NAME Is Too Short", " Cannot Open Printer TARGET", " Cannot Read File NAME"; a failure
// of another kind as a blank, its file and its account.
std::string DialogueText(const Failure& failure);

class RunFailure : public std::runtime_error {
 public:
  explicit RunFailure(Failure failure)
      : std::runtime_error(DialogueText(failure)), failure_(std::move(failure)) {}

  const Failure& failure() const { return failure_; }

 private:
  Failure failure_;
};

// Ends the dialogue's run with `failure`.
[[noreturn]] inline void EndRun(Failure failure) { throw RunFailure(std::move(failure)); }

// The value, or the end of the dialogue's run with its failure.
template <typename T>
T ValueOrEndRun(Result<T> result) {
  if (!result.ok()) EndRun(std::move(result).failure());
  return std::move(*result);
}
inline void OkOrEndRun(Status status) {
  if (!status.ok()) EndRun(std::move(status).failure());
}

[[noreturn]] inline void FailCannotOpen(const std::string& name) {
  EndRun(Failure::CannotOpen(name));
}
[[noreturn]] inline void FailCannotWrite(const std::string& name) {
  EndRun(Failure::CannotWrite(name));
}

}  // namespace platform

#endif  // PLATFORM_RUN_FAILURE_H_
