// Running built programs for end-to-end tests (see program_run.h).
#include "tests/program_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tests {
namespace {

// `err`: where standard error goes; read back unless it is /dev/null.
ProgramRun Run(const std::string& program, const std::string& directory, const std::string& answers,
               const std::map<std::string, std::string>& environment,
               const std::vector<std::string>& arguments, const std::string& err) {
  std::string in = directory + "/.answers", out = directory + "/.screen";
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
  run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
  std::filesystem::remove(in);
  std::filesystem::remove(out);
  if (err != "/dev/null") {
    run.errors = ReadBytes(err);
    std::filesystem::remove(err);
  }
  return run;
}

}  // namespace

ProgramRun RunProgram(const std::string& program, const std::string& directory,
                      const std::string& answers,
                      const std::map<std::string, std::string>& environment,
                      const std::vector<std::string>& arguments) {
  return Run(program, directory, answers, environment, arguments, directory + "/.errors");
}

ProgramRun RunProgramErrorsUnread(const std::string& program, const std::string& directory,
                                  const std::string& answers) {
  return Run(program, directory, answers, {}, {}, "/dev/null");
}

std::string ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << bytes;
}

bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

}  // namespace tests
