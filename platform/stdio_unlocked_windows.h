// Writing a stream that one thread owns: Windows' C library (msvcrt) has no unlocked writes of its
// own for every stream, so these take the stream's lock.
#ifndef PLATFORM_STDIO_UNLOCKED_H_
#define PLATFORM_STDIO_UNLOCKED_H_

#include <cstdio>

namespace platform {

inline int PutUnlocked(int byte, std::FILE* stream) { return std::fputc(byte, stream); }
inline size_t WriteUnlocked(const char* bytes, size_t size, std::FILE* stream) {
  return std::fwrite(bytes, 1, size, stream);
}

}  // namespace platform

#endif  // PLATFORM_STDIO_UNLOCKED_H_
