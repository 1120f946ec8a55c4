// RunFailure: a failure that ends the run. Its message is the text the dialogue shows at column 20
// before it ends with exit status 1 (" Cannot Open File ABC0501.DRF"); beside it, what failed and
// the file (or printer) at fault, for a program that words its own messages. Files written so far
// stay.
#ifndef PLATFORM_RUN_FAILURE_H_
#define PLATFORM_RUN_FAILURE_H_

#include <stdexcept>
#include <string>
#include <utility>

namespace platform {

class RunFailure : public std::runtime_error {
 public:
  enum class What {
    kOther,        // said by the message alone
    kCannotOpen,   // a file that is not there or cannot be read
    kCannotRead,   // a file that fails as it is read
    kCannotWrite,  // a file that cannot be created or written
    kTooShort,     // a file that ends before the records it must hold
    kCannotOpenPrinter,
  };

  explicit RunFailure(const std::string& message) : std::runtime_error(message) {}
  RunFailure(What what, std::string file, const std::string& message)
      : std::runtime_error(message), what_(what), file_(std::move(file)) {}

  What what_failed() const { return what_; }
  // The file at fault, or the printer; empty for kOther.
  const std::string& file() const { return file_; }

 private:
  What what_ = What::kOther;
  std::string file_;
};

[[noreturn]] inline void FailCannotOpen(const std::string& name) {
  throw RunFailure(RunFailure::What::kCannotOpen, name, " Cannot Open File " + name);
}
[[noreturn]] inline void FailCannotWrite(const std::string& name) {
  throw RunFailure(RunFailure::What::kCannotWrite, name, " Cannot Write File " + name);
}
// A file that ends before the records it must hold.
[[noreturn]] inline void FailTooShort(const std::string& name) {
  throw RunFailure(RunFailure::What::kTooShort, name, " File " + name + " Is Too Short");
}
[[noreturn]] inline void FailCannotOpenPrinter(const std::string& target) {
  throw RunFailure(RunFailure::What::kCannotOpenPrinter, target, " Cannot Open Printer " + target);
}

}  // namespace platform

#endif  // PLATFORM_RUN_FAILURE_H_
