#!/usr/bin/env bash
# Builds the project twice, plainly and with AddressSanitizer and UndefinedBehaviorSanitizer, and
# runs every test in both builds; then runs each fuzz target for a short time when clang is there.
# Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc)

run_build() {
  local dir=$1
  shift
  cmake -S . -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

run_build build -DHANDICAP_SANITIZE=OFF
run_build build-sanitize -DHANDICAP_SANITIZE=ON

if [ -x tools/run_fuzzers.sh ]; then
  tools/run_fuzzers.sh "${FUZZ_SECONDS:-60}"
fi
