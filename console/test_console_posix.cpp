// The keyboard of a scripted console on Linux (see test_console.h).
#include <cstdio>

#include "console/test_console.h"

namespace console::testing {

std::FILE* OpenAnswers(std::string& answers) {
  return answers.empty() ? std::tmpfile() : fmemopen(answers.data(), answers.size(), "r");
}

}  // namespace console::testing
