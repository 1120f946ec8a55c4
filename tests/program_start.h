// The system's side of program_run.h (program_run_posix.cpp, program_run_windows.cpp).
#ifndef TESTS_PROGRAM_START_H_
#define TESTS_PROGRAM_START_H_

#include <map>
#include <string>
#include <vector>

#include "tests/program_run.h"

namespace tests {

// RunProgram's run on this system; with `read_errors` false, standard error goes where nothing
// keeps it (the system's null device) and `errors` stays empty.
ProgramRun StartAndWait(const std::string& program, const std::string& directory,
                        const std::string& answers,
                        const std::map<std::string, std::string>& environment,
                        const std::vector<std::string>& arguments, bool read_errors);

// The test process's own number, which keeps its scratch directories apart from another's.
int ProcessId();

}  // namespace tests

#endif  // TESTS_PROGRAM_START_H_
