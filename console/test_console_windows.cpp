// The keyboard of a scripted console on Windows (see test_console.h): a temporary file, in binary
// mode, removed when it is closed.
#include <windows.h>

#include <cstdio>
#include <string>

#include "console/test_console.h"

namespace console::testing {

std::FILE* OpenAnswers(std::string& answers) {
  wchar_t folder[MAX_PATH + 1];
  wchar_t name[MAX_PATH + 1];
  if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, L"ans", 0, name) == 0) {
    return nullptr;
  }
  std::FILE* file = _wfopen(name, L"w+bD");
  if (file == nullptr) return nullptr;
  std::fwrite(answers.data(), 1, answers.size(), file);
  std::rewind(file);
  return file;
}

}  // namespace console::testing
