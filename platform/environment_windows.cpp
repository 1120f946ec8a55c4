// The environment's variables on Windows (see environment.h): the C library's copy, which the
// programs read, and the process's own, which a program started from here inherits.
#include <windows.h>

#include <cstdlib>

#include "platform/environment.h"
#include "platform/wide_text.h"

namespace platform {

void SetVariable(const std::string& name, const std::string& value) {
  _wputenv_s(WideOf(name).c_str(), WideOf(value).c_str());
  SetEnvironmentVariableW(WideOf(name).c_str(), WideOf(value).c_str());
}

void UnsetVariable(const std::string& name) {
  _wputenv_s(WideOf(name).c_str(), L"");
  SetEnvironmentVariableW(WideOf(name).c_str(), nullptr);
}

}  // namespace platform
