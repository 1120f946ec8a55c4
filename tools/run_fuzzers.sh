#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) in
# build-fuzz/ and runs each for a bounded time, starting from its seeds in fuzz/corpus/. A crash
# fails the run; its input is left in build-fuzz/crashes/ to be kept in fuzz/regressions/.
# Usage: tools/run_fuzzers.sh [seconds per target]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
if ! command -v clang++ >/dev/null; then
  echo "clang++ not found: fuzz targets skipped" >&2
  exit 0
fi
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DHANDICAP_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$(nproc)"
mkdir -p build-fuzz/crashes
status=0
for target in $(find build-fuzz -maxdepth 2 -type f -name 'fuzz_*' -perm -u+x | sort); do
  name=$(basename "$target")
  work=build-fuzz/corpus/$name
  rm -rf "$work"
  mkdir -p "$work"
  if [ -d "fuzz/corpus/$name" ]; then cp -r "fuzz/corpus/$name/." "$work/"; fi
  if [ -d "fuzz/regressions/$name" ]; then cp -r "fuzz/regressions/$name/." "$work/"; fi
  echo "fuzzing $name for ${seconds}s"
  scratch=$(mktemp -d)
  if ! (cd "$scratch" && "$OLDPWD/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
          -artifact_prefix="$OLDPWD/build-fuzz/crashes/$name-" "$OLDPWD/$work" \
          >"$OLDPWD/build-fuzz/$name.log" 2>&1); then
    echo "$name FAILED: see build-fuzz/$name.log" >&2
    tail -n 30 "build-fuzz/$name.log" >&2
    status=1
  fi
  rm -rf "$scratch"
done
exit $status
