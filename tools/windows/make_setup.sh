#!/usr/bin/env bash
# Builds the Windows setup program from a folder that tools/windows/stage.sh wrote: open-card.exe
# first (tools/windows/open_card.nsi), then the installer (tools/windows/handicap.nsi), both by
# Debian's makensis, both carrying the programs' icon.
# Usage: tools/windows/make_setup.sh FOLDER VERSION ICON OUTPUT
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: make_setup.sh FOLDER VERSION ICON OUTPUT" >&2; exit 2; }
folder=$1 version=$2 icon=$3 output=$4
here=$(cd "$(dirname "$0")" && pwd)
command -v makensis >/dev/null ||
  { echo "make_setup.sh: makensis not found (Debian's package nsis)" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/handicap-setup-XXXXXX")
trap 'rm -rf "$work"' EXIT
makensis -V2 -WX -DVERSION="$version" -DICON="$icon" -DOUTFILE="$work/open-card.exe" \
  "$here/open_card.nsi" >"$work/open-card.log" || { cat "$work/open-card.log" >&2; exit 1; }
makensis -V2 -WX -DVERSION="$version" -DFOLDER="$folder" -DICON="$icon" \
  -DOPENCARD="$work/open-card.exe" -DOUTFILE="$work/$(basename "$output")" "$here/handicap.nsi" \
  >"$work/setup.log" || { cat "$work/setup.log" >&2; exit 1; }
mv "$work/$(basename "$output")" "$output"
