#!/usr/bin/env bash
# The same bytes on Linux and on Windows: runs handicap (the sample card's answer file; the same
# card with every report sent to the printer, LPT1 a plain file) and pacecard (every format, and
# every report printed) with the Linux programs of NATIVE_BUILD and, under Wine, the .exe of
# WINDOWS_BUILD, each in a folder of its own, and compares every file written and the screen byte
# for byte; standard error may differ only in its paths' separators. With ../shared/drf beside the
# source tree, the three real cards go through both programs too (handicap answering every
# question with its default until the answers run out).
# Usage: tests/same_bytes_on_windows.sh NATIVE_BUILD WINDOWS_BUILD
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
native=$(cd "$1" && pwd)
windows=$(cd "$2" && pwd)
wine_run=$windows/wine-run
work=$(mktemp -d "${TMPDIR:-/tmp}/same-bytes-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
compared=0

# run NAME SYSTEM ANSWERS PROGRAM [ARGUMENTS...]: in $work/NAME/SYSTEM, with the card and PACE.DAT.
run() {
  local name=$1 system=$2 answers=$3 card=$4
  shift 4
  local dir=$work/$name/$system
  mkdir -p "$dir"
  cp "$card" "$top/pace/PACE.DAT" "$dir/"
  local status=0
  (cd "$dir" && LPT1=printer.out "$@" <"$answers" >../"$system".screen 2>../"$system".errors) ||
    status=$?
  echo "$status" >"$work/$name/$system.status"
}

# compare NAME: both folders, screens, statuses and messages.
compare() {
  local name=$1 at=$work/$name
  local same=1
  diff -r "$at/linux" "$at/windows" >"$at/diff" || same=0
  cmp -s "$at/linux.screen" "$at/windows.screen" || { same=0; echo "screens differ" >>"$at/diff"; }
  cmp -s "$at/linux.status" "$at/windows.status" || { same=0; echo "exit statuses differ" >>"$at/diff"; }
  tr '\\' / <"$at/windows.errors" | cmp -s "$at/linux.errors" - ||
    { same=0; echo "messages differ" >>"$at/diff"; }
  local files
  files=$(cd "$at/linux" && find . -type f | wc -l)
  if [ "$files" -lt 2 ] || { [ "${name#handicap}" != "$name" ] && [ ! -s "$at/linux.screen" ]; }; then
    same=0
    echo "too little was written to compare" >>"$at/diff"
  fi
  case $name in handicap-printer | pacecard-sample)
    [ -s "$at/linux/printer.out" ] || { same=0; echo "nothing reached the printer" >>"$at/diff"; } ;;
  esac
  if [ "$same" = 1 ]; then
    echo "same bytes: $name ($files files, screen $(wc -c <"$at/linux.screen") bytes, exit status $(cat "$at/linux.status"))"
    compared=$((compared + 1))
  else
    echo "DIFFERENT: $name" >&2
    head -n 20 "$at/diff" >&2
    failures=$((failures + 1))
  fi
}

both() {
  local name=$1 answers=$2 card=$3 program=$4
  shift 4
  run "$name" linux "$answers" "$card" "$native/$program" "$@"
  run "$name" windows "$answers" "$card" "$wine_run" "$windows/$program.exe" "$@"
  compare "$name"
}

sample=$top/sample/SMP1231.DRF
# The sample card with every report to the printer: its six races each answered as
# proposed, N to the DOS file, the standard data file, and more races until the last.
printer_answers=$work/printer.answers
{
  printf 'SMP1231.DRF\n4\nR\n\nN\n\n\n\n\n\n\n'
  for race in 1 2 3 4 5 6; do
    printf '\nN\n\n'
    if [ "$race" = 6 ]; then printf 'N\n'; else printf '\n'; fi
  done
} >"$printer_answers"
both handicap-demo "$top/sample/demo.answers" "$sample" shell/handicap
both handicap-printer "$printer_answers" "$sample" shell/handicap
both pacecard-sample /dev/null "$sample" pacecard/pacecard -q -p -o out -f prn,csv,json,html \
  SMP1231.DRF

drf=$top/../shared/drf
if [ -d "$drf" ]; then
  for card in "$drf"/*.DRF; do
    name=$(basename "$card" .DRF)
    answers=$work/$name.answers
    { printf '%s\n4\nR\n\nN\n' "$(basename "$card")"; printf '\n%.0s' $(seq 600); } >"$answers"
    both "handicap-$name" "$answers" "$card" shell/handicap
    both "pacecard-$name" /dev/null "$card" pacecard/pacecard -q -o out -f prn,csv,json,html \
      "$(basename "$card")"
  done
else
  echo "no ../shared/drf beside the source tree: the real cards are not compared"
fi

echo "$compared runs wrote the same bytes on Linux and under Wine; $failures differed"
[ "$failures" = 0 ] && [ "$compared" -gt 0 ]
