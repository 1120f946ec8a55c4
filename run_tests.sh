#!/usr/bin/env bash
# Installs what is missing (tools/install_build_tools.sh), then builds the project three times,
# plainly, with AddressSanitizer and UndefinedBehaviorSanitizer, and for Windows (the MinGW-w64
# cross compiler), warnings as errors, and runs every test in each build: the unit and end-to-end
# tests and a replay of every fuzz seed and kept regression input, the Windows build's under Wine;
# then the test that the Linux and the Windows programs write the same bytes; then the web face
# (WebAssembly by Emscripten), its unit tests under node and its page in headless Chromium and
# headless Firefox ESR. Deterministic: it
# does not fuzz (that is tools/run_fuzzers.sh). Exits non-zero when anything fails or when no test
# was found. HANDICAP_WINDOWS_EMULATOR replaces Wine's launcher (a broken one must fail the run).
# Under Wine a test that fails is run once more, and both runs are shown: Wine, rarely, ends a
# program as it starts (status 1 within a few hundredths of a second, nothing printed; seen once
# in over ten thousand runs). A fault of the programs fails twice, and the native builds, which
# run the same tests, run each once.
set -euo pipefail
cd "$(dirname "$0")"
tools/install_build_tools.sh
jobs=${HANDICAP_JOBS:-$(nproc)}  # HANDICAP_JOBS: builds and tests at once

run_build() {
  local dir=$1 runs=$2
  shift 2
  cmake -S . -B "$dir" -DHANDICAP_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$jobs" \
    --repeat "until-pass:$runs"
}

run_build build 1 -DHANDICAP_SANITIZE=OFF
run_build build-sanitize 1 -DHANDICAP_SANITIZE=ON
run_build build-windows 2 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DHANDICAP_WINDOWS_EMULATOR="${HANDICAP_WINDOWS_EMULATOR:-}"
tests/same_bytes_on_windows.sh build build-windows
# The web face: the WebAssembly build (its tests under node), then its page in headless Chromium
# against the native pacecard's files.
run_build build-web 1 -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
/usr/bin/python3 tests/web_page_browser_test.py build-web/web/handicap.html build/pacecard/pacecard \
  . build/test_cards build-web/tests/artifacts
# The same page in Firefox ESR; without Firefox it says it skipped (77) and the run goes on.
/usr/bin/python3 tests/web_page_firefox_test.py build-web/web/handicap.html build/pacecard/pacecard \
  . build/test_cards build-web/tests/artifacts || [ $? -eq 77 ]
