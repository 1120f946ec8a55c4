// Running a built program on Linux: forked, its standard streams the test's files (see
// program_run.h).
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "tests/program_run.h"
#include "tests/program_start.h"

namespace tests {

int ProcessId() { return static_cast<int>(getpid()); }

ProgramRun StartAndWait(const std::string& program, const std::string& directory,
                        const std::string& answers,
                        const std::map<std::string, std::string>& environment,
                        const std::vector<std::string>& arguments, bool read_errors) {
  const std::string in = directory + "/.answers", out = directory + "/.screen",
                    err = read_errors ? directory + "/.errors" : "/dev/null";
  WriteBytes(in, answers);
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    if (chdir(directory.c_str()) != 0) _exit(126);
    for (const auto& [key, value] : environment) {
      if (value.empty()) {
        unsetenv(key.c_str());
      } else {
        setenv(key.c_str(), value.c_str(), 1);
      }
    }
    if (!freopen(in.c_str(), "rb", stdin) || !freopen(out.c_str(), "wb", stdout) ||
        !freopen(err.c_str(), "wb", stderr)) {
      _exit(126);
    }
    alarm(20);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int wait_status = 0;
  waitpid(pid, &wait_status, 0);
  ProgramRun run;
  run.screen = ReadBytes(out);
  if (read_errors) run.errors = ReadBytes(err);
  run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
  std::filesystem::remove(in);
  std::filesystem::remove(out);
  if (read_errors) std::filesystem::remove(err);
  return run;
}

}  // namespace tests
