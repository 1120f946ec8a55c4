# Toolchain file for the Windows build: 64-bit Windows programs from Debian's MinGW-w64 cross
# compiler (the posix-threads flavour, which has std::thread), every program linked statically,
# so that each .exe imports only Windows' own DLLs (no libstdc++, libgcc or winpthread DLL).
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# The tests run under Wine (cmake/windows.cmake sets the emulator and makes its prefix).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(HANDICAP_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${HANDICAP_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${HANDICAP_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${HANDICAP_MINGW}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${HANDICAP_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
