// chain_floor: the floor of the whole chain's file work, a benchmark tool and not part of the
// programs. It opens, replaces and reads back the same files, of the same sizes and in the same
// order as one run of `handicap`, and computes nothing.
//
// The plan comes on standard input, one line per file opening of the chain, in the order the
// chain opens them (tools/bench_chain.sh takes it from a traced run of the chain):
//   w SIZE NAME   creates or replaces NAME (truncating it) and writes SIZE bytes into it;
//   r NAME        reads NAME to its end.
// Each file is opened, written or read, and closed before the next line is taken; the bytes
// written are blanks. Reads and writes go in blocks of 64 KB, and a read goes on until the system
// reports the end of the file, as any reader must that is not told the size. The answers the chain
// reads and the screen it writes are not part of the floor. A file that cannot be opened, written
// or read ends the run with a message on standard error and exit status 1.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr size_t kBlock = 64 * 1024;
char block[kBlock];

[[noreturn]] void Fail(const std::string& what, const std::string& name) {
  std::fprintf(stderr, "chain_floor: cannot %s %s: %s\n", what.c_str(), name.c_str(),
               std::strerror(errno));
  std::exit(1);
}

std::string ReadPlan() {
  std::string plan;
  for (;;) {
    ssize_t got = read(0, block, kBlock);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail("read", "the plan");
    if (got == 0) return plan;
    plan.append(block, static_cast<size_t>(got));
  }
}

void Replace(const std::string& name, size_t size) {
  int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) Fail("create", name);
  while (size > 0) {
    ssize_t put = write(fd, block, size < kBlock ? size : kBlock);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) Fail("write", name);
    size -= static_cast<size_t>(put);
  }
  if (close(fd) != 0) Fail("write", name);
}

void ReadBack(const std::string& name) {
  int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail("open", name);
  for (;;) {
    ssize_t got = read(fd, block, kBlock);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail("read", name);
    if (got == 0) break;
  }
  close(fd);
}

}  // namespace

int main() {
  std::string plan = ReadPlan();
  std::memset(block, ' ', kBlock);
  size_t next = 0;
  while (next < plan.size()) {
    size_t end = plan.find('\n', next);
    if (end == std::string::npos) end = plan.size();
    std::string line = plan.substr(next, end - next);
    next = end + 1;
    if (line.size() > 2 && line[0] == 'r' && line[1] == ' ') {
      ReadBack(line.substr(2));
    } else if (line.size() > 2 && line[0] == 'w' && line[1] == ' ') {
      size_t blank = line.find(' ', 2);
      if (blank == std::string::npos) {
        errno = EINVAL;
        Fail("understand", "plan line '" + line + "'");
      }
      Replace(line.substr(blank + 1), std::strtoull(line.c_str() + 2, nullptr, 10));
    } else if (!line.empty()) {
      errno = EINVAL;
      Fail("understand", "plan line '" + line + "'");
    }
  }
  return 0;
}
