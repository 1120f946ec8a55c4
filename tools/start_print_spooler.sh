#!/usr/bin/env bash
# Gives the printing test a real spooler: starts the CUPS scheduler (cupsd) when it is not
# running and adds the raw queue "handicap-raw", whose device is the backend tools/capture_backend
# (installed as /usr/lib/cups/backend/handicap-capture), with device URI
# handicap-capture:/var/spool/handicap-raw/jobs.out: every job's bytes are appended, unchanged, to
# that file. The test (tests/spooler_e2e_test.cpp) finds the queue by this name and the file from
# the queue's device URI (lpstat -v handicap-raw), so nothing needs exporting. A second queue,
# "handicap-refused", rejects every job (cupsreject): the Windows build's printing test
# (tests/wine_spooler_test.py) sends it the job that the spooler refuses. CI runs this script
# before the tests. Run it as root; running it again does no harm (it re-enables the queue).
# Exits non-zero with a message when cupsd is missing or cannot be started.
# Usage: tools/start_print_spooler.sh
set -euo pipefail
cd "$(dirname "$0")/.."
export LC_ALL=C  # lpstat's answers are read below

queue=handicap-raw
backend=/usr/lib/cups/backend/handicap-capture
output=/var/spool/handicap-raw/jobs.out
uri=handicap-capture:$output

fail() {
  echo "start_print_spooler: $*" >&2
  exit 1
}

[ "$(id -u)" -eq 0 ] || fail "must run as root (it starts cupsd and adds a queue)"
[ -x /usr/sbin/cupsd ] && command -v lpstat >/dev/null && [ -x /usr/sbin/lpadmin ] ||
  fail "CUPS is not installed: run tools/install_build_tools.sh as root"

scheduler_running() { lpstat -r 2>/dev/null | grep -qx 'scheduler is running'; }

if scheduler_running; then
  echo "cupsd is already running"
else
  # No service manager here: cupsd goes into the background by itself once it is ready, and
  # exits non-zero when it cannot start. It must not hold this script's output open.
  status=0
  /usr/sbin/cupsd </dev/null >/dev/null 2>&1 || status=$?
  for _ in $(seq 100); do
    [ "$status" -eq 0 ] || break
    scheduler_running && break
    sleep 0.1
  done
  if ! scheduler_running; then
    /usr/sbin/cupsd -t >&2 || true  # says what is wrong with the configuration, if anything
    tail -n 5 /var/log/cups/error_log >&2 2>/dev/null || true
    fail "cupsd did not start (exit status $status; see /var/log/cups/error_log)"
  fi
  echo "started cupsd"
fi

# The backend must belong to root with mode 0700: CUPS then runs it as root, so it can write the
# output file whoever submitted the job.
if cmp -s tools/capture_backend "$backend"; then
  echo "backend $backend is up to date"
else
  echo "installing backend $backend"
fi
install -m 0700 -o root -g root tools/capture_backend "$backend"

# The output file may be cleared by a test run as any user.
mkdir -p "$(dirname "$output")"
touch "$output"
chmod 0666 "$output"

if [ "$(lpstat -v "$queue" 2>/dev/null)" = "device for $queue: $uri" ]; then
  echo "queue $queue is already there"
else
  echo "adding raw queue $queue (device URI $uri)"
  # A queue without a model is raw as well, should a later CUPS refuse "-m raw".
  lpadmin -p "$queue" -v "$uri" -m raw 2>/dev/null || lpadmin -p "$queue" -v "$uri"
fi
# A backend failure drops the job instead of stopping the queue for the next runs.
lpadmin -p "$queue" -o printer-error-policy=abort-job -o printer-is-shared=false
cupsenable "$queue"
cupsaccept "$queue"

# The queue that refuses every job it is sent, with the reason the test looks for.
refused=handicap-refused
refused_uri=handicap-capture:$(dirname "$output")/refused.out
if [ "$(lpstat -v "$refused" 2>/dev/null)" != "device for $refused: $refused_uri" ]; then
  echo "adding raw queue $refused (device URI $refused_uri), which refuses every job"
  lpadmin -p "$refused" -v "$refused_uri" -m raw 2>/dev/null || lpadmin -p "$refused" -v "$refused_uri"
fi
lpadmin -p "$refused" -o printer-is-shared=false
cupsenable "$refused"
cupsreject -r "refuses every job" "$refused"

lpstat -p "$queue" -v "$queue" -p "$refused" -a "$refused"
echo "jobs sent to $queue are appended to $output; $refused refuses every job"
