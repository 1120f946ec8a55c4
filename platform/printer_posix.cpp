// The printer's streams on Linux (see printer.h): a command run by the shell with its standard
// input a pipe of ours, a path opened for appending, created when missing unless it is under
// /dev; no spooler's job of its own. Beside a command, a watch keeps the pipe's other end: once the
// command has ended it reads what the command left unread, so that a command that ends without
// reading all its input is a failure, and so that no write waits for ever on a pipe nobody reads.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>

#include "platform/printer.h"

extern char** environ;

namespace platform {
namespace {

// A command's process and the watch on its input.
struct Command {
  pid_t pid = -1;
  int status = -1;    // its exit status, once it ended
  size_t unread = 0;  // the bytes it left in its input
  std::thread watch;
};

std::mutex commands_mutex;
std::map<std::FILE*, Command*> commands;  // by the stream into the command's input

// Waits for the command to end, then reads its input's pipe to its end: the bytes the command
// did not read. The pipe ends once the stream is closed.
void Watch(Command& command, int input) {
  int status = 0;
  while (waitpid(command.pid, &status, 0) < 0 && errno == EINTR) {
  }
  command.status = status;
  char bytes[4096];
  for (;;) {
    const ssize_t got = read(input, bytes, sizeof bytes);
    if (got > 0) {
      command.unread += static_cast<size_t>(got);
    } else if (got == 0 || errno != EINTR) {
      break;
    }
  }
  close(input);
}

}  // namespace

const char kDefaultPrinter[] = "/dev/lp0";

std::string PrinterTarget() {
  const char* value = std::getenv("LPT1");
  if (value == nullptr || *value == '\0') return kDefaultPrinter;
  return value;
}

std::FILE* OpenPrinterCommand(const std::string& command) {
  int pipe_ends[2];
  if (pipe2(pipe_ends, O_CLOEXEC) != 0) return nullptr;
  const pid_t pid = fork();
  if (pid == 0) {
    // The child: the pipe's reading end as its standard input (dup2 keeps it across exec).
    if (dup2(pipe_ends[0], STDIN_FILENO) < 0) _exit(127);
    const char* arguments[] = {"sh", "-c", command.c_str(), nullptr};
    execve("/bin/sh", const_cast<char* const*>(arguments), environ);
    _exit(127);
  }
  if (pid < 0) {
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    return nullptr;
  }
  std::FILE* stream = fdopen(pipe_ends[1], "w");
  if (stream == nullptr) {
    close(pipe_ends[1]);
    close(pipe_ends[0]);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return nullptr;
  }
  auto* started = new Command();
  started->pid = pid;
  started->watch = std::thread(Watch, std::ref(*started), pipe_ends[0]);
  std::lock_guard<std::mutex> lock(commands_mutex);
  commands[stream] = started;
  return stream;
}

std::FILE* OpenPrinterPath(const std::string& path) {
  const bool device = path.rfind("/dev/", 0) == 0;
  const int flags = O_WRONLY | O_APPEND | O_CLOEXEC | (device ? 0 : O_CREAT);
  const int fd = open(path.c_str(), flags, 0666);
  if (fd < 0) return nullptr;
  std::FILE* stream = fdopen(fd, "ab");
  if (stream == nullptr) ::close(fd);
  return stream;
}

// Linux's spooler is reached through a command: LPT1 names no printer of its own.
Result<std::unique_ptr<SpoolerJob>> StartSpoolerJob(const std::string&, const std::string&) {
  return std::unique_ptr<SpoolerJob>();
}

bool ClosePrinterCommand(std::FILE* stream) {
  Command* command = nullptr;
  {
    std::lock_guard<std::mutex> lock(commands_mutex);
    const auto found = commands.find(stream);
    if (found == commands.end()) return false;
    command = found->second;
    commands.erase(found);
  }
  const bool closed = std::fclose(stream) == 0;  // the command sees the end of its input
  command->watch.join();
  const bool ended_well = closed && WIFEXITED(command->status) &&
                          WEXITSTATUS(command->status) == 0 && command->unread == 0;
  delete command;
  return ended_well;
}

}  // namespace platform
