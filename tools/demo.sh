#!/usr/bin/env bash
# The demo: runs `handicap` on the sample card in a scratch directory (demo-run/) with the answers
# of sample/demo.answers (entry R, 4 past performances, the whole card, no editing, every race
# file accepted, every report to a DOS file), then `pacecard` on the same card (its output in
# demo-run/out/SMP1231/), shows that both wrote the same reports, lists the files and prints the
# first report.
# Usage: tools/demo.sh [build directory]   (default: build)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
run=$top/demo-run
rm -rf "$run"
mkdir -p "$run"
cp "$top/sample/SMP1231.DRF" "$top/pace/PACE.DAT" "$run/"
cd "$run"
status=0
"$build/shell/handicap" < "$top/sample/demo.answers" > screen.txt || status=$?
echo "handicap ended with exit status $status; its screen is in $run/screen.txt"
"$build/pacecard/pacecard" -q -o out SMP1231.DRF || status=$?
same=0
for report in SMPR*.PRN; do
  if cmp -s "$report" "out/SMP1231/$report"; then same=$((same + 1)); else status=1; fi
done
echo "pacecard wrote the same $same reports, with lines.csv, horses.csv, card.json and pages:"
echo "  open $run/out/SMP1231/index.html in a browser, or horses.csv in a spreadsheet"
echo
echo "Files in $run:"
ls -l
echo
first=$(ls SMPR*.PRN 2>/dev/null | sort -V | head -n 1)
if [ -n "$first" ]; then
  echo "The report of race 1 ($run/$first):"
  echo
  tr -d '\r' < "$first"
fi
exit "$status"
