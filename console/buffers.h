// A buffer of bytes left uninitialized, to be filled before it is read: what
// std::make_unique_for_overwrite gives, where the standard library has it, else the same
// default-initialized array by new (a C++ library without it, such as Emscripten's).
#ifndef CONSOLE_BUFFERS_H_
#define CONSOLE_BUFFERS_H_

#include <cstddef>
#include <memory>

namespace console {

inline std::unique_ptr<char[]> UninitializedBytes(size_t size) {
#if defined(__cpp_lib_smart_ptr_for_overwrite)
  return std::make_unique_for_overwrite<char[]>(size);
#else
  return std::unique_ptr<char[]>(new char[size]);
#endif
}

}  // namespace console

#endif  // CONSOLE_BUFFERS_H_
