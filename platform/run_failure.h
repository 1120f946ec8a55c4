// RunFailure: a failure that ends the run. Its message is the text the program shows at column 20
// before it ends with exit status 1 (" Cannot Open File ABC0501.DRF"). Files written so far stay.
#ifndef PLATFORM_RUN_FAILURE_H_
#define PLATFORM_RUN_FAILURE_H_

#include <stdexcept>
#include <string>

namespace platform {

class RunFailure : public std::runtime_error {
 public:
  explicit RunFailure(const std::string& message) : std::runtime_error(message) {}
};

[[noreturn]] inline void FailCannotOpen(const std::string& name) {
  throw RunFailure(" Cannot Open File " + name);
}
[[noreturn]] inline void FailCannotWrite(const std::string& name) {
  throw RunFailure(" Cannot Write File " + name);
}
// A file that ends before the records it must hold.
[[noreturn]] inline void FailTooShort(const std::string& name) {
  throw RunFailure(" File " + name + " Is Too Short");
}

}  // namespace platform

#endif  // PLATFORM_RUN_FAILURE_H_
