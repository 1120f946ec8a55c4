// The system's side of program_run.h (program_run_posix.cpp, program_run_windows.cpp).
#ifndef TESTS_PROGRAM_START_H_
#define TESTS_PROGRAM_START_H_

namespace tests {

// The test process's own number, which keeps its scratch directories apart from another's.
int ProcessId();

}  // namespace tests

#endif  // TESTS_PROGRAM_START_H_
