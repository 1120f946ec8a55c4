// Writing a stream that one thread owns, without taking its lock: Linux's C library.
#ifndef PLATFORM_STDIO_UNLOCKED_H_
#define PLATFORM_STDIO_UNLOCKED_H_

#include <cstdio>

namespace platform {

inline int PutUnlocked(int byte, std::FILE* stream) { return putc_unlocked(byte, stream); }
inline size_t WriteUnlocked(const char* bytes, size_t size, std::FILE* stream) {
  return fwrite_unlocked(bytes, 1, size, stream);
}

}  // namespace platform

#endif  // PLATFORM_STDIO_UNLOCKED_H_
