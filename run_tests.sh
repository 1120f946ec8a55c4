#!/usr/bin/env bash
# Installs what is missing (tools/install_build_tools.sh), then builds the project twice, plainly
# and with AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors, and runs every test
# in both builds: the unit and end-to-end tests, and a replay of every fuzz seed and kept
# regression input. Deterministic: it does not fuzz (that is tools/run_fuzzers.sh). Exits non-zero
# when anything fails or when no test was found.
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
