#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) in
# build-fuzz/. Each target first runs its kept crash inputs (fuzz/regressions/) whole, then fuzzes
# for a bounded time on inputs of up to 4 KB, starting from its seeds (fuzz/corpus/) and the kept
# inputs of that size, in a scratch directory (also its TMPDIR) removed after. A crash, a hang
# (10 s) or a sanitizer report fails the run; its input is left in build-fuzz/crashes/ to be kept
# in fuzz/regressions/.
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
  # Kept inputs above the fuzzing size would set every mutation to that size: replayed only.
  if [ -d "fuzz/regressions/$name" ]; then
    find "fuzz/regressions/$name" -type f -size -4097c -exec cp {} "$work/" \;
  fi
  scratch=$(mktemp -d)
  log=build-fuzz/$name.log
  : >"$log"
  # Every kept crash input whole, whatever its size: each must now pass within the time limit.
  regressions=()
  if [ -d "fuzz/regressions/$name" ]; then
    while IFS= read -r -d '' file; do regressions+=("$PWD/$file"); done \
      < <(find "fuzz/regressions/$name" -type f -print0 | sort -z)
  fi
  if [ ${#regressions[@]} -gt 0 ]; then
    echo "replaying ${#regressions[@]} kept inputs of $name"
    if ! (cd "$scratch" && TMPDIR="$scratch" "$OLDPWD/$target" -timeout=10 -rss_limit_mb=2048 \
            "${regressions[@]}" >>"$OLDPWD/$log" 2>&1); then
      echo "$name FAILED on a kept input: see $log" >&2
      tail -n 30 "$log" >&2
      status=1
    fi
  fi
  echo "fuzzing $name for ${seconds}s"
  if ! (cd "$scratch" && TMPDIR="$scratch" "$OLDPWD/$target" -max_total_time="$seconds" \
          -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
          -artifact_prefix="$OLDPWD/build-fuzz/crashes/$name-" "$OLDPWD/$work" \
          >>"$OLDPWD/$log" 2>&1); then
    echo "$name FAILED: see $log" >&2
    tail -n 30 "$log" >&2
    status=1
  fi
  rm -rf "$scratch"
done
exit $status
