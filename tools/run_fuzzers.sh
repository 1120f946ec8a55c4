#!/usr/bin/env bash
# The fuzzing campaign: builds the fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) in build-fuzz/, replays every kept input of fuzz/regressions/ whole,
# then fuzzes every target at once for SECONDS, each with several worker processes sharing its
# corpus (libFuzzer's -jobs and -workers), starting from its seeds in fuzz/corpus/. Afterwards
# each target's grown corpus is merged with its seeds, minimised, into fuzz/corpus/NAME. A crash,
# a hang (10 s) or a sanitizer report is a finding: its input is left in build-fuzz/crashes/ to be
# kept in fuzz/regressions/NAME, and the script exits non-zero. Prints, per target, the
# executions, the corpus and the findings.
# Usage: tools/run_fuzzers.sh SECONDS [TARGET ...]   (default: every target; FUZZ_WORKERS=N gives
# each target N workers)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: tools/run_fuzzers.sh SECONDS}
command -v clang++ >/dev/null || { echo "run_fuzzers: clang++ is missing" >&2; exit 1; }
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DHANDICAP_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$(nproc)" >/dev/null
rm -rf build-fuzz/crashes build-fuzz/work build-fuzz/*.log
mkdir -p build-fuzz/crashes build-fuzz/work

# Workers per target, by how slow one execution is (a race file may name a post in the
# thousands, and its report then has as many lines; the backtest runs several cards); the largest
# input each may grow to (a DRF record is some 5,500 bytes, so the DRF targets get room for two;
# the compact DRF files of fuzz/compact_drf.h hold many records in three times that room, the
# backtest's cards in six times).
declare -A workers=([fuzz_card_reader]=5 [fuzz_race_file_reader]=6 [fuzz_drf_fields]=1
                    [fuzz_pace_data]=1 [fuzz_drf_scanner]=1 [fuzz_card_problems]=1
                    [fuzz_name_key]=1 [fuzz_backtest]=2)
declare -A max_len=([fuzz_drf_scanner]=12288 [fuzz_drf_fields]=12288 [fuzz_card_problems]=16384
                    [fuzz_backtest]=32768)

shift
targets=$(find build-fuzz -maxdepth 2 -type f -name 'fuzz_*' -perm -u+x | sort)
if [ $# -gt 0 ]; then
  wanted=" $* "
  targets=$(for t in $targets; do if [[ $wanted == *" $(basename "$t") "* ]]; then echo "$t"; fi; done)
fi
if [ -n "${FUZZ_WORKERS:-}" ]; then
  for name in "${!workers[@]}"; do workers[$name]=$FUZZ_WORKERS; done
fi
status=0
for target in $targets; do
  name=$(basename "$target")
  if [ -d "fuzz/regressions/$name" ]; then
    if ! "$target" -timeout=10 -rss_limit_mb=2048 fuzz/regressions/"$name"/* \
        >"build-fuzz/$name.replay.log" 2>&1; then
      echo "$name FAILED on a kept input: see build-fuzz/$name.replay.log" >&2
      status=1
    fi
  fi
done

for target in $targets; do
  name=$(basename "$target")
  work=$PWD/build-fuzz/work/$name
  mkdir -p "$work"
  cp -r "fuzz/corpus/$name/." "$work/"
  n=${workers[$name]:-${FUZZ_WORKERS:-2}}
  # Each target runs in a scratch directory of its own, also its TMPDIR; the workers' logs
  # (fuzz-0.log, ...) are kept.
  scratch=$(mktemp -d)
  (cd "$scratch" && TMPDIR="$scratch" "$OLDPWD/$target" -jobs="$n" -workers="$n" \
      -max_total_time="$seconds" -max_len="${max_len[$name]:-4096}" -timeout=10 \
      -rss_limit_mb=2048 -artifact_prefix="$OLDPWD/build-fuzz/crashes/$name-" "$work" \
      >"$OLDPWD/build-fuzz/$name.log" 2>&1 || true  # a finding is counted from crashes/ below
   for log in fuzz-*.log; do cp "$log" "$OLDPWD/build-fuzz/$name.$log"; done
   rm -rf "$scratch") &
done
wait

printf '%-24s %14s %10s %9s\n' target executions corpus findings
for target in $targets; do
  name=$(basename "$target")
  work=build-fuzz/work/$name
  merged=build-fuzz/work/$name.merged
  rm -rf "$merged" && mkdir -p "$merged"
  "$target" -merge=1 -timeout=10 -rss_limit_mb=2048 -max_len="${max_len[$name]:-4096}" \
    "$merged" "fuzz/corpus/$name" "$work" >"build-fuzz/$name.merge.log" 2>&1
  rm -rf "fuzz/corpus/$name" && mv "$merged" "fuzz/corpus/$name"
  executions=0
  for log in build-fuzz/"$name".fuzz-*.log; do
    last=$(grep -oE '^#[0-9]+' "$log" | tail -n 1 | tr -d '#')
    executions=$((executions + ${last:-0}))
  done
  findings=$(find build-fuzz/crashes -name "$name-*" | wc -l)
  [ "$findings" -eq 0 ] || status=1
  printf '%-24s %14s %10s %9s\n' "$name" "$executions" "$(ls "fuzz/corpus/$name" | wc -l)" \
    "$findings"
done
exit $status
