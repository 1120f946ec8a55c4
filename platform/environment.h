// The environment's variables of the process, for tests: set (to UTF-8 text) or removed, as the
// system does it (environment_posix.cpp, environment_windows.cpp).
#ifndef PLATFORM_ENVIRONMENT_H_
#define PLATFORM_ENVIRONMENT_H_

#include <string>

namespace platform {

void SetVariable(const std::string& name, const std::string& value);
void UnsetVariable(const std::string& name);

}  // namespace platform

#endif  // PLATFORM_ENVIRONMENT_H_
