#!/usr/bin/env bash
# Installs, from Debian's packages, whatever of the build tools is missing: g++, CMake,
# GoogleTest, clang (for the fuzz targets), clang-format, CLI11 and nlohmann/json (for pacecard),
# Python (for the PACE.DAT fit and the CSV check); and the CUPS spooler (cupsd, lpadmin, lp,
# lpstat) that the printing test sends its jobs through. Does nothing when all are there.
set -euo pipefail
missing=()
command -v g++ >/dev/null || missing+=(g++)
command -v cmake >/dev/null || missing+=(cmake)
[ -e /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
command -v clang++ >/dev/null || missing+=(clang)
command -v clang-format >/dev/null || missing+=(clang-format)
[ -e /usr/include/CLI/CLI.hpp ] || missing+=(libcli11-dev)
[ -e /usr/include/nlohmann/json.hpp ] || missing+=(nlohmann-json3-dev)
command -v python3 >/dev/null || missing+=(python3)
# The spooler goes in without its recommended packages: they bring systemd, udev, avahi and
# network printer discovery, none of which a raw queue needs.
spooler=()
[ -x /usr/sbin/cupsd ] || spooler+=(cups-daemon)
{ [ -x /usr/sbin/lpadmin ] && command -v lp >/dev/null && command -v lpstat >/dev/null; } ||
  spooler+=(cups-client)
if [ ${#missing[@]} -gt 0 ] || [ ${#spooler[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    if [ ${#missing[@]} -gt 0 ]; then
      echo "missing: ${missing[*]} ${spooler[*]} (install them with apt-get as root)" >&2
      exit 1
    fi
    echo "missing: ${spooler[*]} (install them with apt-get as root; until then the printing" \
      "test through the spooler is skipped)" >&2
    exit 0
  fi
  apt-get update -q
  if [ ${#missing[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
  fi
  if [ ${#spooler[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${spooler[@]}"
  fi
fi
