#!/usr/bin/env bash
# Release packages into dist/:
# - the Windows zip (handicap-VERSION-windows-x64.zip) and setup program
#   (handicap-VERSION-windows-x64-setup.exe, by Debian's NSIS: tools/windows/handicap.nsi), both of
#   the folder tools/windows/stage.sh writes: the three .exe, linked statically, with PACE.DAT,
#   the sample card, its answer file, README.txt and the manuals as text, in CR LF;
# - the Debian package (handicap_VERSION_amd64.deb from `cmake --install`: the programs in
#   /usr/bin, linked to Debian's shared libraries, their man pages, /usr/share/handicap/PACE.DAT
#   and the sample card, README and NEWS.md in /usr/share/doc/handicap, the type of DRF files
#   for shared-mime-info and a desktop entry that opens them with pacecard; Depends from the
#   libraries they use, by dpkg-shlibdeps), which lintian checks (and desktop-file-validate the
#   desktop entry).
# The zip's cmd.exe instructions are tried under Wine's cmd. Runs only in a git checkout (the
# changelog's date is the last commit's) with the version in CMakeLists.txt. Installs what it
# needs first.
# Usage: tools/package.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
checkout=$(git -C "$top" rev-parse --show-toplevel 2>/dev/null) && [ "$checkout" = "$top" ] &&
  git -C "$top" log -1 --format=%ct >/dev/null 2>&1 || {
  echo "package.sh: $top is not a git checkout with a commit: the packages take their date" \
    "from its last commit; run it in a clone of the repository" >&2
  exit 1
}
version=$(sed -n 's/^project(handicap VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || {
  echo "package.sh: CMakeLists.txt gives no version (project(handicap VERSION X.Y.Z ...))" >&2
  exit 1
}
tools/install_build_tools.sh
jobs=${HANDICAP_JOBS:-$(nproc)}
dist=$top/dist
mkdir -p "$dist"
work=$(mktemp -d "${TMPDIR:-/tmp}/handicap-package-XXXXXX")
trap 'rm -rf "$work"' EXIT

# --- The Windows zip and setup program ---
# The build type of the tested builds (RelWithDebInfo), stripped. The setup program's target
# stages the folder (build-package-windows/setup-folder) that the zip holds too.
cmake -S . -B build-package-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHANDICAP_TESTS=OFF >/dev/null
cmake --build build-package-windows -j "$jobs" --target windows_setup
name=handicap-$version-windows-x64
folder=$work/$name
cp -r build-package-windows/setup-folder "$folder"
# Only Windows' own DLLs.
for exe in "$folder"/*.exe; do
  if x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/.*DLL Name: //p' |
    grep -viE '^((kernel32|msvcrt|user32|shell32|advapi32|ole32)\.dll|winspool\.drv)$'; then
    echo "package.sh: $exe needs a DLL that is not Windows' own" >&2
    exit 1
  fi
done
# README.txt's cmd.exe run, under Wine's cmd, in a copy of the unpacked folder.
trial=$work/trial
cp -r "$folder" "$trial"
prefix=$work/wine-prefix
WINEPREFIX=$prefix WINEDEBUG=-all wineboot -i >/dev/null 2>&1
(cd "$trial" && WINEPREFIX=$prefix WINEDEBUG=-all LC_ALL=C.UTF-8 \
  wine cmd /c "handicap < demo.answers" >screen.txt 2>errors.txt) || {
  echo "package.sh: 'handicap < demo.answers' failed under Wine's cmd:" >&2
  cat "$trial/errors.txt" >&2
  exit 1
}
[ -s "$trial/SMPR6.PRN" ] || { echo "package.sh: the cmd.exe run wrote no reports" >&2; exit 1; }
WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
rm -f "$dist/$name.zip"
(cd "$work" && TZ=UTC zip -q -X -r "$dist/$name.zip" "$name")
echo "wrote $dist/$name.zip"
cp build-package-windows/$name-setup.exe "$dist/"
echo "wrote $dist/$name-setup.exe"

# --- The Debian package ---
# Debian's hardening flags beside the tested build type; pacecard linked to the shared libraries
# as Debian's policy asks.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHANDICAP_TESTS=OFF \
  -DHANDICAP_STATIC_PACECARD=OFF -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build build-package -j "$jobs" --target handicap prnsetup pacecard
stage=$work/deb
DESTDIR=$stage cmake --install build-package --strip >/dev/null
# The packaged Linux programs write the reports the packaged Windows ones wrote under Wine's cmd.
linux_trial=$work/linux-trial
mkdir -p "$linux_trial"
cp pace/PACE.DAT sample/SMP1231.DRF "$linux_trial/"
(cd "$linux_trial" && "$stage/usr/bin/handicap" <"$top/sample/demo.answers" >screen.txt)
for report in "$trial"/SMPR*.PRN; do
  cmp "$report" "$linux_trial/$(basename "$report")" ||
    { echo "package.sh: the packages' reports differ" >&2; exit 1; }
done
cmp -s "$trial/screen.txt" "$linux_trial/screen.txt" ||
  { echo "package.sh: the packages' screens differ" >&2; exit 1; }
gzip -9n "$stage"/usr/share/man/man1/*.1
doc=$stage/usr/share/doc/handicap
mkdir -p "$doc" "$stage/DEBIAN"
# The README and the release notes, compressed as Debian's policy asks of documents over 4 kB.
for text in README.md NEWS.md; do
  cp "$text" "$doc/$text"
  [ "$(stat -c %s "$doc/$text")" -le 4096 ] || gzip -9n "$doc/$text"
done
# DRF files as a type of their own (shared-mime-info; its trigger updates the database), opened
# by pacecard from the file manager, in a terminal, with the card's page in the browser.
mkdir -p "$stage/usr/share/mime/packages" "$stage/usr/share/applications"
cat >"$stage/usr/share/mime/packages/handicap.xml" <<MIME
<?xml version="1.0" encoding="UTF-8"?>
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
  <mime-type type="text/x-drf-card">
    <comment>DRF card of past performances</comment>
    <sub-class-of type="text/csv"/>
    <glob pattern="*.drf"/>
  </mime-type>
</mime-info>
MIME
cat >"$stage/usr/share/applications/handicap-pacecard.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=pacecard
GenericName=Pace handicapper
Comment=Pace reports, spreadsheets and pages of a day's card
Exec=pacecard --open %F
Icon=handicap
Terminal=true
NoDisplay=true
MimeType=text/x-drf-card;
Categories=Utility;
DESKTOP
desktop-file-validate "$stage/usr/share/applications/handicap-pacecard.desktop" || {
  echo "package.sh: the desktop entry is not valid" >&2
  exit 1
}
for size in 48 256; do
  mkdir -p "$stage/usr/share/icons/hicolor/${size}x$size/apps"
  python3 tools/windows/make_icon.py --png "$size" \
    "$stage/usr/share/icons/hicolor/${size}x$size/apps/handicap.png"
done
cat >"$doc/copyright" <<COPYRIGHT
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: handicap
Source: the handicap source tree

Files: *
Copyright: 2026 the handicap authors
License: MIT
 Permission is hereby granted, free of charge, to any person obtaining a copy of this
 software and associated documentation files, to deal in the software without restriction.
COPYRIGHT
{
  echo "handicap ($version) unstable; urgency=medium"
  echo
  echo "  * Release $version: see NEWS.md in the source tree."
  echo
  echo " -- handicap maintainers <handicap@example.org>  $(date -R -u -d @"$(git log -1 --format=%ct)")"
} | gzip -9n >"$doc/changelog.gz"
# dpkg-shlibdeps reads a control file of a source package: a minimal one of its own.
mkdir -p "$work/source/debian"
printf 'Source: handicap\n\nPackage: handicap\nArchitecture: amd64\n' >"$work/source/debian/control"
depends=$(cd "$work/source" && dpkg-shlibdeps -O "$stage"/usr/bin/* | sed -n 's/^shlibs:Depends=//p')
installed=$(du -sk "$stage/usr" | cut -f1)
cat >"$stage/DEBIAN/control" <<CONTROL
Package: handicap
Version: $version
Architecture: amd64
Maintainer: handicap maintainers <handicap@example.org>
Installed-Size: $installed
Depends: $depends
Section: misc
Priority: optional
Description: pace handicapping of a day's card of thoroughbred races
 handicap reads a day's card as the DRF file downloaded from the data
 vendor and writes, race by race, the pace figures, projections and rankings
 of its horses; prnsetup prepares the printer for the report; pacecard works
 any number of cards without a question and writes the same reports with CSV,
 JSON and HTML pages; a DRF file opened from the file manager goes to
 pacecard. The data file PACE.DAT and a sample card are in /usr/share/handicap.
CONTROL
(cd "$stage" && find usr -type f -print0 | sort -z | xargs -0 md5sum >DEBIAN/md5sums)
deb=$dist/handicap_${version}_amd64.deb
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null
echo "wrote $deb (Depends: $depends)"
echo "lintian:"
lintian --fail-on error "$deb" && echo "lintian: no error"
