// The start of a program on Windows (see program.h): binary standard streams, the wide command
// line as UTF-8, wildcards expanded by the program.
#include <windows.h>
// (after windows.h, which it needs)
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "console/system_console.h"
#include "platform/file_names.h"
#include "platform/program.h"
#include "platform/system_files.h"
#include "platform/wide_text.h"

namespace platform {
namespace {

bool HasWildcard(const std::string& argument, size_t last_part) {
  return argument.find_first_of("*?", last_part) != std::string::npos;
}

// The files that `pattern` matches, behind its folder as written; empty when none does.
std::vector<std::string> Matches(const std::string& pattern, size_t last_part) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(WideOf(pattern).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
    names.push_back(pattern.substr(0, last_part) + Utf8Of(found.cFileName));
  } while (FindNextFileW(search, &found));
  FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

void StartProgram() {
  _setmode(0, _O_BINARY);
  _setmode(1, _O_BINARY);
  _setmode(2, _O_BINARY);
  // The console shows the program's UTF-8 as the characters it holds ("C:\\Courses Élodie"),
  // and hands typed lines in UTF-8; its code pages are put back at the end.
  console::system_console::UseTextConsole();
  std::atexit(console::system_console::RestoreTextConsole);
}

void EndProgram() { console::system_console::RestoreTextConsole(); }

unsigned long ProcessId() { return static_cast<unsigned long>(GetCurrentProcessId()); }

std::string InstalledDataFile() {
  const std::filesystem::path program = ProgramFolder();
  if (program.empty()) return {};
  const std::filesystem::path beside = program / kStandardDataFile;
  std::error_code error;
  return std::filesystem::is_regular_file(beside, error) ? TextOf(beside) : std::string();
}

ProgramArguments::ProgramArguments(int argc, char** argv, Wildcards wildcards) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> given;
  if (wide != nullptr) {
    for (int i = 0; i < count; ++i) given.push_back(Utf8Of(wide[i]));
    LocalFree(wide);
  } else {
    given.assign(argv, argv + argc);
  }
  for (size_t i = 0; i < given.size(); ++i) {
    const std::string& argument = given[i];
    const size_t slash = argument.find_last_of("/\\:");
    const size_t last_part = slash == std::string::npos ? 0 : slash + 1;
    if (i > 0 && wildcards == Wildcards::kExpanded && !argument.starts_with("-") &&
        HasWildcard(argument, last_part)) {
      std::vector<std::string> names = Matches(argument, last_part);
      if (!names.empty()) {
        arguments_.insert(arguments_.end(), names.begin(), names.end());
        continue;
      }
    }
    arguments_.push_back(argument);
  }
  for (std::string& argument : arguments_) pointers_.push_back(argument.data());
  pointers_.push_back(nullptr);
}

}  // namespace platform
