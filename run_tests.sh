#!/usr/bin/env bash
# Installs what is missing (tools/install_build_tools.sh), then builds the project three times,
# plainly, with AddressSanitizer and UndefinedBehaviorSanitizer, and for Windows (the MinGW-w64
# cross compiler), warnings as errors, and runs every test in each build: the unit and end-to-end
# tests and a replay of every fuzz seed and kept regression input, the Windows build's under Wine;
# then the test that the Linux and the Windows programs write the same bytes. Deterministic: it
# does not fuzz (that is tools/run_fuzzers.sh). Exits non-zero when anything fails or when no test
# was found. HANDICAP_WINDOWS_EMULATOR replaces Wine's launcher (a broken one must fail the run).
set -euo pipefail
cd "$(dirname "$0")"
tools/install_build_tools.sh
jobs=${HANDICAP_JOBS:-$(nproc)}  # HANDICAP_JOBS: builds and tests at once

run_build() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -DHANDICAP_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$jobs"
}

run_build build -DHANDICAP_SANITIZE=OFF
run_build build-sanitize -DHANDICAP_SANITIZE=ON
run_build build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DHANDICAP_WINDOWS_EMULATOR="${HANDICAP_WINDOWS_EMULATOR:-}"
tests/same_bytes_on_windows.sh build build-windows
