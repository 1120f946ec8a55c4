#!/usr/bin/env bash
# Benchmark of the whole chain (not a test): `handicap` with entry R, 4 past performances, the
# whole card, no editing, every report to a DOS file, on the largest real card in ../shared/drf
# when present (else the sample card made 20 times as large), as whole processes, against a plain
# copy of the same file. Prints the wall-time ratio, peak memory, read system calls per 4 KB of
# input, and the time for the card made 1, 2, 4 and 8 times as large (each copy of the card gets
# race numbers of its own, so every copy is translated and reported).
# Usage: tools/bench_chain.sh [build directory]   (default: build)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
handicap=$build/shell/handicap
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
runs=10

card=$(ls -S "$top"/../shared/drf/*.DRF 2>/dev/null | head -n 1 || true)
if [ -z "$card" ]; then
  card=$top/sample/SMP1231.DRF
  scale_base=20
else
  scale_base=1
fi

# Writes the card `times` x scale_base copies large, renumbering races, to $2.
make_card() {
  local times=$1 out=$2
  local copies=$((times * scale_base))
  : > "$out"
  local races
  races=$(awk -F, '{print $3+0}' "$card" | sort -n | tail -n 1)
  for ((k = 0; k < copies; k++)); do
    awk -F, -v OFS=, -v add=$((k * races)) '{ $3 = sprintf("%2d", ($3 + add) % 100); print }' \
      "$card" >> "$out"
  done
}

# The answers for a card: name, NPP, R, whole card, no editing, a name per race, each race.
make_answers() {
  local drf=$1 out=$2
  local races
  races=$(awk -F, 'prev != $3 { n++; prev = $3 } END { print n }' "$drf")
  {
    printf '%s\n4\nR\n\nN\n' "$(basename "$drf")"
    for ((r = 0; r < races; r++)); do printf '\n'; done
    for ((r = 1; r <= races; r++)); do
      if [ "$r" -eq "$races" ]; then printf '\n\n\nN\n'; else printf '\n\n\n\n'; fi
    done
  } > "$out"
}

cp "$top/pace/PACE.DAT" "$work/"

# Mean wall time in milliseconds of `runs` runs of a command line, each in a fresh directory that
# holds the card, its answers and PACE.DAT (made before the clock starts): every file the run
# writes is created anew, as on a first run of the day.
mean_ms() {
  local total=0 start end
  for ((i = 0; i < runs; i++)); do
    rm -rf run && mkdir run && cp BENCH.DRF answers PACE.DAT run/
    start=$(date +%s%N)
    (cd run && eval "$1" > /dev/null 2>&1)
    end=$(date +%s%N)
    total=$((total + end - start))
  done
  echo $((total / runs / 1000000))
}

cd "$work"
echo "card: $card (x$scale_base)"
printf '%-8s %10s %12s %10s %12s %12s\n' size bytes handicap_ms copy_ms peak_KB reads_per_4KB
for times in 1 2 4 8; do
  drf=BENCH.DRF
  make_card "$times" "$drf"
  make_answers "$drf" answers
  bytes=$(stat -c %s "$drf")
  t_chain=$(mean_ms "'$handicap' < answers")
  t_copy=$(mean_ms "cp BENCH.DRF COPY.DRF")
  peak=$( { /usr/bin/time -f %M "$handicap" < answers > /dev/null; } 2>&1 | tail -n 1)
  # (the peak and read counts come from runs in the card's own directory)
  strace -f -c -e trace=read -o strace.txt "$handicap" < answers > /dev/null 2>&1 || true
  reads=$(awk '$NF == "read" { print $4 }' strace.txt)
  input=$((bytes + $(stat -c %s PGFILE) + $(cat *.INP *.TMP TMPFILE | wc -c)))
  printf '%-8s %10d %12d %10d %12d %12.2f\n' "x$times" "$bytes" "$t_chain" "$t_copy" "$peak" \
    "$(echo "$reads * 4096 / $input" | bc -l)"
done
