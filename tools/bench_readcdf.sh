#!/usr/bin/env bash
# Benchmark (not a test): READCDF's scanner and card writer on the largest DRF card, NPP 4, run as a
# whole process (readcdf_bench), against a plain copy of the same file (cat). Reports the wall time
# of each over a number of runs, their ratio, and, when strace is installed, the read system calls
# of each (buffered reading makes about one call per 4 KB, never one per byte).
#
#   tools/bench_readcdf.sh [BUILD_DIR] [DRF_DIR] [RUNS]
#
# BUILD_DIR holds readcdf/readcdf_bench (default: build); DRF_DIR the DRF files (default:
# ../shared/drf beside the source tree). The files are only read; the outputs go to a scratch
# directory that is removed afterwards.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-$source_dir/build}
drf_dir=${2:-$source_dir/../shared/drf}
runs=${3:-50}
bench=$(cd "$build_dir" && pwd)/readcdf/readcdf_bench

[[ -x $bench ]] || { echo "no $bench: build the readcdf_bench target first" >&2; exit 1; }
drf=$(ls -S "$drf_dir"/*.DRF 2>/dev/null | head -n 1)
[[ -n $drf ]] || { echo "no DRF file in $drf_dir" >&2; exit 1; }
drf=$(cd "$(dirname "$drf")" && pwd)/$(basename "$drf")
bytes=$(stat -c %s "$drf")

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

# Wall time of RUNS runs of a command, in milliseconds.
time_runs() {
  local start end
  start=$(date +%s%N)
  for ((i = 0; i < runs; ++i)); do "$@" > /dev/null; done
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}

copy() { cat "$drf" > COPY.DRF; }

"$bench" "$drf" 4 > /dev/null  # warm the page cache
readcdf_ms=$(time_runs "$bench" "$drf" 4)
copy_ms=$(time_runs copy)
horses=$(($(wc -l < BENCH.INP) / 4))

echo "DRF file: $drf ($bytes bytes, $horses horses), NPP 4, $runs runs each"
echo "readcdf_bench: $readcdf_ms ms in all, $(awk "BEGIN{printf \"%.2f\", $readcdf_ms/$runs}") ms a run"
echo "cat (copy):    $copy_ms ms in all, $(awk "BEGIN{printf \"%.2f\", $copy_ms/$runs}") ms a run"
awk "BEGIN{printf \"ratio readcdf/copy: %.1f\n\", $readcdf_ms/($copy_ms>0?$copy_ms:1)}"

if command -v strace > /dev/null; then
  count_reads() {
    strace -f -c -e trace=read -o STRACE.TXT "$@" > /dev/null
    awk '$NF == "read" {print $4}' STRACE.TXT
  }
  readcdf_reads=$(count_reads "$bench" "$drf" 4)
  copy_reads=$(count_reads cat "$drf")
  echo "read calls, readcdf_bench: $readcdf_reads (DRF file and PGFILE, $((bytes + $(stat -c %s PGFILE))) bytes in all)"
  awk "BEGIN{printf \"  %.3f read calls per KB read\n\", $readcdf_reads/(($bytes + $(stat -c %s PGFILE))/1024)}"
  echo "read calls, cat: $copy_reads"
else
  echo "strace not installed: no read-call count"
fi
