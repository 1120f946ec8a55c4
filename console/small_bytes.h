// Copies and fills of a few bytes, as the fields of a record are: up to 16 bytes they are done
// with two overlapping fixed-size moves, which the compiler turns into plain loads and stores
// instead of a call into the C library. Neither ever touches a byte outside the n given.
#ifndef CONSOLE_SMALL_BYTES_H_
#define CONSOLE_SMALL_BYTES_H_

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace console {

// Copies n bytes from `from` to `to`; the two ranges do not overlap.
inline void CopyBytes(char* to, const char* from, size_t n) {
  if (n >= 8 && n <= 16) {
    uint64_t head, tail;
    std::memcpy(&head, from, 8);
    std::memcpy(&tail, from + n - 8, 8);
    std::memcpy(to, &head, 8);
    std::memcpy(to + n - 8, &tail, 8);
  } else if (n >= 4 && n < 8) {
    uint32_t head, tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + n - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + n - 4, &tail, 4);
  } else if (n > 0 && n < 4) {
    to[0] = from[0];
    to[n / 2] = from[n / 2];
    to[n - 1] = from[n - 1];
  } else if (n > 16) {
    std::memcpy(to, from, n);
  }
}

// Fills n bytes at `to` with blanks.
inline void FillBlanks(char* to, size_t n) {
  constexpr uint64_t kEightBlanks = 0x2020202020202020ULL;
  if (n >= 8 && n <= 16) {
    std::memcpy(to, &kEightBlanks, 8);
    std::memcpy(to + n - 8, &kEightBlanks, 8);
  } else if (n >= 4 && n < 8) {
    std::memcpy(to, &kEightBlanks, 4);
    std::memcpy(to + n - 4, &kEightBlanks, 4);
  } else if (n > 0 && n < 4) {
    to[0] = ' ';
    to[n / 2] = ' ';
    to[n - 1] = ' ';
  } else if (n > 16) {
    std::memset(to, ' ', n);
  }
}

}  // namespace console

#endif  // CONSOLE_SMALL_BYTES_H_
