// capture_bytes FILE: copies its standard input into FILE, byte for byte (created or replaced).
// The printing tests pipe the printer to it, on Windows as on Linux, where no command of the
// system copies its input unchanged.
#include <cstdio>

#include "platform/program.h"

int main(int argc, char** argv) {
  platform::StartProgram();
  platform::ProgramArguments arguments(argc, argv);
  if (arguments.argc() != 2) {
    std::fputs("usage: capture_bytes FILE\n", stderr);
    return 2;
  }
  std::FILE* out = std::fopen(arguments.argv()[1], "wb");
  if (out == nullptr) {
    std::perror(arguments.argv()[1]);
    return 1;
  }
  char block[4096];
  for (size_t got; (got = std::fread(block, 1, sizeof block, stdin)) > 0;) {
    if (std::fwrite(block, 1, got, out) != got) return 1;
  }
  return std::fclose(out) == 0 ? 0 : 1;
}
