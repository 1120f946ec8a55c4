#!/usr/bin/env bash
# Benchmark of the whole chain (not a test): `handicap` with entry R, 4 past performances, the
# whole card, no editing, every race file accepted and every report to a DOS file, run as a user
# re-runs a card: in a folder that already holds the files of the run before, so every file is
# replaced. It is timed against its floor, tools/chain_floor, which opens, replaces and reads back
# the same files of the same sizes in the same order and computes nothing (its plan is taken from
# a traced run of the chain), and against `cp` of the card into the same folder.
#
# Prints the median wall time of each, the median of the chain/floor ratios of the pairs (runs
# alternate chain, floor, cp), peak memory (/usr/bin/time -f %M), and the system calls of one run
# of the chain and of the floor (strace -f -c): in all, per file opened, and by kind.
#
# The card is the largest DRF file in ../shared/drf beside the source tree or in /work/shared/drf;
# without either, the sample card made twice as large (12 races, each copy with race numbers of
# its own).
#
# Usage: tools/bench_chain.sh [build directory]   (default: build; PAIRS=N for N pairs, default 15)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
handicap=$build/shell/handicap
floor=$build/tools/chain_floor
pairs=${PAIRS:-15}

for tool in "$handicap" "$floor"; do
  [[ -x $tool ]] || { echo "no $tool: build the project first" >&2; exit 1; }
done
command -v strace > /dev/null || { echo "strace is needed (the floor's plan and the counts)" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "/usr/bin/time is needed (peak memory)" >&2; exit 1; }
((pairs >= 11)) || { echo "PAIRS must be 11 or more" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

card=
for dir in "$top/../shared/drf" /work/shared/drf; do
  card=$(ls -S "$dir"/*.DRF 2> /dev/null | head -n 1 || true)
  [[ -n $card ]] && break
done
if [[ -n $card ]]; then
  card_name=$(basename "$card")
  cp "$card" "$work/$card_name"
else
  echo "no real cards in $top/../shared/drf or /work/shared/drf: the sample card, twice over"
  card=$top/sample/SMP1231.DRF
  card_name=SMP1231.DRF
  races=$(awk -F, '{print $3+0}' "$card" | sort -n | tail -n 1)
  for ((k = 0; k < 2; k++)); do
    awk -F, -v OFS=, -v add=$((k * races)) '{ $3 = sprintf("%2d", $3 + add); print }' "$card"
  done > "$work/$card_name"
fi
cp "$top/pace/PACE.DAT" "$work/"
cd "$work"

# The answers: name, NPP, R, whole card, no editing, each race file accepted, then each race
# reported to a DOS file with PACE.DAT, "N" at the last "More Races".
races=$(awk -F, 'prev != $3 { n++; prev = $3 } END { print n }' "$card_name")
{
  printf '%s\n4\nR\n\nN\n' "$card_name"
  for ((r = 0; r < races; r++)); do printf '\n'; done
  for ((r = 1; r <= races; r++)); do
    if ((r == races)); then printf '\n\n\nN\n'; else printf '\n\n\n\n'; fi
  done
} > answers

run_chain() { "$handicap" < answers > /dev/null; }
run_floor() { "$floor" < plan > /dev/null; }
run_copy() { cp "$card_name" COPY.DRF; }

# The first run makes the files that every later run replaces.
run_chain || { echo "handicap failed on $card_name" >&2; exit 1; }

# The floor's plan: every file the chain opens (not the system's libraries), in order, with the
# bytes written into it.
strace -f -qq -e trace=openat,write,close -o trace.txt "$handicap" < answers > /dev/null
awk '
  match($0, /openat\(AT_FDCWD, "[^"]*", [A-Z_|]*/) {
    split(substr($0, RSTART, RLENGTH), part, "\"")
    if (part[2] ~ /^\/(etc|lib|lib64|usr|proc|sys)\//) next
    if ($NF < 0) next
    n++; name[n] = part[2]; written[n] = ($0 ~ /O_WRONLY|O_RDWR/); bytes[n] = 0; open_as[$NF] = n
    next
  }
  match($0, /write\([0-9]+,/) {
    fd = substr($0, RSTART + 6, RLENGTH - 7)
    if (fd in open_as) bytes[open_as[fd]] += $NF
    next
  }
  match($0, /close\([0-9]+\)/) { delete open_as[substr($0, RSTART + 6, RLENGTH - 7)] }
  END { for (i = 1; i <= n; i++) print(written[i] ? "w " bytes[i] " " name[i] : "r " name[i]) }
' trace.txt > plan
files=$(wc -l < plan)
run_floor || { echo "chain_floor failed" >&2; exit 1; }
run_copy

# Microseconds of one run of a function.
micros() {
  local start=${EPOCHREALTIME/./}
  "$@"
  echo $((${EPOCHREALTIME/./} - start))
}

: > times
for ((i = 0; i < pairs + 1; i++)); do  # the first round warms up and is not counted
  t_chain=$(micros run_chain)
  t_floor=$(micros run_floor)
  t_copy=$(micros run_copy)
  ((i > 0)) && echo "$t_chain $t_floor $t_copy" >> times
done

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
chain_ms=$(awk '{ print $1 / 1000 }' times | median)
floor_ms=$(awk '{ print $2 / 1000 }' times | median)
copy_ms=$(awk '{ print $3 / 1000 }' times | median)
ratio=$(awk '{ print $1 / $2 }' times | median)
copy_ratio=$(awk '{ print $1 / $3 }' times | median)
floor_copy_ratio=$(awk '{ print $2 / $3 }' times | median)

peak_chain=$({ /usr/bin/time -f %M "$handicap" < answers > /dev/null; } 2>&1 | tail -n 1)
peak_floor=$({ /usr/bin/time -f %M "$floor" < plan > /dev/null; } 2>&1 | tail -n 1)

# System calls of one run: "total" and one line per kind, from strace's summary table.
calls() {
  strace -f -c -o calls.txt "$@" > /dev/null
  awk 'NF >= 5 && $4 ~ /^[0-9]+$/ { print $NF, $4 }' calls.txt
}
calls "$handicap" < answers > chain_calls
calls "$floor" < plan > floor_calls
count_of() { awk -v k="$1" '$1 == k { print $2; found = 1 } END { if (!found) print 0 }' "$2"; }

echo "card: $card_name ($(stat -c %s "$card_name") bytes, $races races), $pairs pairs, $(nproc) processors"
echo "files the chain opens: $files ($(grep -c '^w' plan) written, $(grep -c '^r' plan) read)"
printf '%-22s %10s %10s %10s\n' "" chain floor cp
printf '%-22s %10.2f %10.2f %10.2f\n' "median wall ms" "$chain_ms" "$floor_ms" "$copy_ms"
printf '%-22s %10d %10d\n' "peak memory KB" "$peak_chain" "$peak_floor"
for kind in total openat close read write newfstatat lseek; do
  printf '%-22s %10d %10d\n' "calls: $kind" "$(count_of "$kind" chain_calls)" \
    "$(count_of "$kind" floor_calls)"
done
printf '%-22s %10.2f %10.2f\n' "calls per file opened" \
  "$(echo "$(count_of total chain_calls) / $files" | bc -l)" \
  "$(echo "$(count_of total floor_calls) / $files" | bc -l)"
printf 'median ratio chain/floor: %.2f   chain/cp: %.2f   floor/cp: %.2f\n' "$ratio" \
  "$copy_ratio" "$floor_copy_ratio"
