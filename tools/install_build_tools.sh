#!/usr/bin/env bash
# Installs, from Debian's packages, whatever of the build tools is missing: g++, CMake,
# GoogleTest, clang (for the fuzz targets), clang-format, CLI11 and nlohmann/json (for pacecard),
# Python (for the PACE.DAT fit and the CSV check); the CUPS spooler (cupsd, lpadmin, lp,
# lpstat) that the printing test sends its jobs through; and Chromium with poppler-utils (pdfinfo,
# pdftotext) that the test of pacecard's pages opens and prints them with; LibreOffice's
# spreadsheet without its desktop (libreoffice-calc-nogui) that the test of re-saved cards saves
# them with; the MinGW-w64 cross compiler (posix threads) and its tools, Wine that runs the
# Windows build's tests and Xvfb, the display on which they start programs in consoles of their
# own, NSIS that makes the Windows setup program and groff that sets its manuals as text, and
# lintian and desktop-file-validate that check the .deb and its desktop entry (tools/package.sh);
# Emscripten, node and python3-websocket for the web face and its tests in a browser, and Firefox
# ESR, the second browser the web page is tested in (driven through its own WebDriver BiDi agent).
# Does nothing when all are there.
set -euo pipefail
missing=()
command -v g++ >/dev/null || missing+=(g++)
command -v cmake >/dev/null || missing+=(cmake)
[ -e /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
[ -d /usr/src/googletest/googletest ] || missing+=(googletest)  # built by the cross compiler
command -v clang++ >/dev/null || missing+=(clang)
command -v clang-format >/dev/null || missing+=(clang-format)
[ -e /usr/include/CLI/CLI.hpp ] || missing+=(libcli11-dev)
[ -e /usr/include/nlohmann/json.hpp ] || missing+=(nlohmann-json3-dev)
command -v python3 >/dev/null || missing+=(python3)
command -v x86_64-w64-mingw32-g++-posix >/dev/null || missing+=(g++-mingw-w64-x86-64-posix)
command -v x86_64-w64-mingw32-widl >/dev/null || missing+=(mingw-w64-tools)
command -v wine >/dev/null || missing+=(wine)
[ -x /usr/lib/wine/wine64 ] || missing+=(wine64)
command -v Xvfb >/dev/null || missing+=(xvfb)
command -v makensis >/dev/null || missing+=(nsis)
command -v groff >/dev/null || missing+=(groff-base)
command -v lintian >/dev/null || missing+=(lintian)
command -v desktop-file-validate >/dev/null || missing+=(desktop-file-utils)
command -v zip >/dev/null || missing+=(zip)
command -v dpkg-shlibdeps >/dev/null || missing+=(dpkg-dev)
# The web face: Emscripten (emcmake, em++), node for its optimizer and for the WebAssembly tests
# (Debian's node modules in /usr/share/nodejs), and python3-websocket, through which the test of
# the page drives Chromium.
command -v emcmake >/dev/null || missing+=(emscripten)
command -v node >/dev/null || missing+=(nodejs)
[ -d /usr/share/nodejs/acorn ] || missing+=(node-acorn)
/usr/bin/python3 -c 'import websocket' 2>/dev/null || missing+=(python3-websocket)
# The spooler goes in without its recommended packages: they bring systemd, udev, avahi and
# network printer discovery, none of which a raw queue needs.
spooler=()
[ -x /usr/sbin/cupsd ] || spooler+=(cups-daemon)
{ [ -x /usr/sbin/lpadmin ] && command -v lp >/dev/null && command -v lpstat >/dev/null; } ||
  spooler+=(cups-client)
# The browsers too go in without their recommended packages (udev, upower, Mesa's drivers, a
# notification daemon, the printer set-up dialog, fonts-liberation): headless (Chromium with
# --disable-gpu) they draw with their own libraries, and fontconfig brings the DejaVu fonts the
# pages are set in.
browser=()
{ [ -n "${CHROMIUM:-}" ] || command -v chromium >/dev/null ||
  command -v chromium-browser >/dev/null || command -v google-chrome >/dev/null; } ||
  browser+=(chromium)
{ [ -n "${FIREFOX:-}" ] || command -v firefox-esr >/dev/null; } || browser+=(firefox-esr)
{ command -v pdfinfo >/dev/null && command -v pdftotext >/dev/null; } || browser+=(poppler-utils)
command -v soffice >/dev/null || browser+=(libreoffice-calc-nogui)
optional=("${spooler[@]}" "${browser[@]}")
if [ ${#missing[@]} -gt 0 ] || [ ${#optional[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    if [ ${#missing[@]} -gt 0 ]; then
      echo "missing: ${missing[*]} ${optional[*]} (install them with apt-get as root)" >&2
      exit 1
    fi
    echo "missing: ${optional[*]} (install them with apt-get as root; until then the printing" \
      "test through the spooler, the test of the pages in a browser or of the cards LibreOffice saved" \
      "is skipped)" >&2
    exit 0
  fi
  apt-get update -q
  if [ ${#missing[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
  fi
  if [ ${#optional[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${optional[@]}"
  fi
fi
