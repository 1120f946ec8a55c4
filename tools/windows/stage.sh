#!/usr/bin/env bash
# Writes the folder of the Windows release, the same for the zip and the setup program:
# handicap.exe, prnsetup.exe and pacecard.exe (stripped), PACE.DAT, the sample card SMP1231.DRF
# and its answer file demo.answers, README.txt, and the three manuals as plain text
# (NAME-manual.txt, formatted by groff without bold or underline), the texts in CR LF.
# Usage: tools/windows/stage.sh BUILD_DIR FOLDER VERSION
#   BUILD_DIR: a Windows build (its shell/, prnsetup/ and pacecard/ hold the programs)
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: stage.sh BUILD_DIR FOLDER VERSION" >&2; exit 2; }
build=$1 folder=$2 version=$3
top=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$folder"
for program in shell/handicap prnsetup/prnsetup pacecard/pacecard; do
  x86_64-w64-mingw32-strip -o "$folder/$(basename "$program").exe" "$build/$program.exe"
done
cp "$top/pace/PACE.DAT" "$top/sample/SMP1231.DRF" "$top/sample/demo.answers" "$folder/"
sed "s/@VERSION@/$version/; s/\$/\r/" "$top/tools/README-windows.txt" >"$folder/README.txt"
for page in handicap prnsetup pacecard; do
  groff -t -man -Tascii -P -cbou "$top/man/$page.1" | sed 's/$/\r/' >"$folder/$page-manual.txt"
  [ -s "$folder/$page-manual.txt" ] || { echo "stage.sh: groff wrote no $page manual" >&2; exit 1; }
done
