#!/bin/sh
# pacecard.exe started from the desktop, under Wine in a prefix of its own with a display (Xvfb):
# `wine start` gives it a console of its own, as Explorer does. The program that opens .html files
# is record_page.exe, which writes down the page it was asked for. Cases: a card in a folder of a
# blank and an accent, run from another current folder (outputs beside the card, its page opened);
# a file that is not a card (the window stays, with the message and the folder, until a key); no
# card (how to use it, then a key); the same card from a console of cmd.exe (nothing changes: the
# current folder, no page). Screenshots go to ARTIFACTS.
# Then the dialogue in a console: a path typed with an accent, read and shown back as typed.
#   desktop_start_windows.sh PACECARD_EXE CONSOLE_WINDOW_EXE RECORD_PAGE_EXE CARD PACE_DAT WORK ARTIFACTS HANDICAP_EXE
set -u
pacecard=$1 console_window=$2 record_page=$3 card=$4 pace_dat=$5 work=$6 artifacts=$7 handicap=$8
fail() { printf 'FAIL: %s\n' "$*" >&2; cleanup; exit 1; }
cleanup() { wineserver -k 2>/dev/null; [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null; }
command -v Xvfb >/dev/null || fail "Xvfb is not installed: the desktop case cannot run"
rm -rf "$work/files" && mkdir -p "$work/files/bin" "$work/files/Courses Élodie" "$work/files/cwd" "$artifacts"
export WINEPREFIX="$work/prefix" WINEDEBUG=-all
[ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1; wineserver -w
# A display of its own, the first free one (Xvfb writes its number once it is ready).
Xvfb -displayfd 3 -screen 0 1024x768x24 3>"$work/display" >/dev/null 2>&1 & xvfb=$!
for _ in $(seq 1 50); do [ -s "$work/display" ] && break; sleep 0.2; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n 1 "$work/display")"
bin="$work/files/bin"; cards="$work/files/Courses Élodie"; cwd="$work/files/cwd"
cp "$pacecard" "$pace_dat" "$console_window" "$record_page" "$bin/"
cp "$card" "$cards/SMP1231.DRF"; printf 'not a card\n' > "$cards/BAD.DRF"
win() { printf 'Z:%s' "$1" | tr / '\\'; }
handler="\"$(win "$bin/record_page.exe")\" \"%1\""
# The current user's classes, as a user's own choice is kept; Wine 8's classes root reads only the
# machine's, so there too, in this prefix of the test's own.
for root in 'HKCU\Software\Classes' 'HKLM\Software\Classes'; do
  wine reg add "$root\\.html" /ve /d PacecardTestPage /f >/dev/null 2>&1
  wine reg add "$root\\PacecardTestPage\\shell\\open\\command" /ve /d "$handler" /f >/dev/null 2>&1
done
record="$bin/record_page.txt"; rm -f "$record"
cd "$cwd" || fail "no folder $cwd"
# 1. The card dropped: its folders beside it, its page opened.
timeout 60 wine start /wait "$(win "$bin/pacecard.exe")" "$(win "$cards/SMP1231.DRF")"
[ -f "$cards/pacecard/SMP1231/SMPR1.PRN" ] || fail "no report beside the card"
[ -z "$(ls "$cwd")" ] || fail "the current folder got files: $(ls "$cwd")"
expected_page="$(win "$cards/pacecard/SMP1231/index.html")"
for i in $(seq 1 20); do [ -s "$record" ] && break; sleep 1; done  # the shell starts it, not waits
[ "$(cat "$record" 2>/dev/null)" = "$expected_page" ] || fail "the page opened: '$(cat "$record" 2>/dev/null)', not '$expected_page'"
cp "$record" "$artifacts/desktop-record-page.txt"
# 2. A file that is not a card: the window waits for a key, the message and the folder on it.
screen="$bin/screen.txt"
wait_for_screen() {  # $1: text the window must show
  for i in $(seq 1 30); do
    sleep 1
    wine "$bin/console_window.exe" pacecard.exe "$(win "$screen")" && grep -qF "$1" "$screen" && return 0
  done
  return 1
}
wine start "$(win "$bin/pacecard.exe")" "$(win "$cards/BAD.DRF")"
wait_for_screen "Press a key to close this window." || fail "the window of a problem did not wait: $(cat "$screen" 2>/dev/null)"
joined=$(tr -d '\n' < "$screen")  # the window's rows of 80 columns, a long line over several
case "$joined" in *"pacecard: $(win "$cards/BAD.DRF"): not a DRF file"*) ;; *) fail "no message: $joined";; esac
case "$joined" in *"pacecard: the cards' folders are in $(win "$cards/pacecard")Press"*) ;; *) fail "no folder: $joined";; esac
import -window root "$artifacts/desktop-problem-window.png" 2>/dev/null
cp "$screen" "$artifacts/desktop-problem-window.txt"
sleep 2; wine "$bin/console_window.exe" pacecard.exe "$(win "$screen")" || fail "the window closed before a key"
wine "$bin/console_window.exe" pacecard.exe "$(win "$screen")" --key || fail "no key pressed"
sleep 2; wine "$bin/console_window.exe" pacecard.exe "$(win "$screen")" && fail "a key did not close the window"
# 3. No card: how to use it.
wine start "$(win "$bin/pacecard.exe")"
wait_for_screen "Press a key to close this window." || fail "no card: no wait"
grep -qF "drop DRF files on pacecard.exe, or open a .DRF file." "$screen" || fail "no card: $(cat "$screen")"
wine "$bin/console_window.exe" pacecard.exe "$(win "$screen")" --key
# 4. From a console of cmd.exe: the current folder, no page, no wait.
rm -f "$record"; mkdir -p "$work/files/plain"; cp "$card" "$work/files/plain/SMP1231.DRF"
timeout 60 wine start /wait cmd /c "$(win "$bin/pacecard.exe") -q $(win "$work/files/plain/SMP1231.DRF")"
[ -f "$cwd/SMP1231/SMPR1.PRN" ] || fail "from cmd.exe: no report in the current folder"
sleep 3; [ ! -f "$record" ] || fail "from cmd.exe: a page was opened: $(cat "$record")"
# 5. The dialogue in a console: a path typed with an accent is read as typed and shown back as
# such, and the console's code page is put back at the end (console_window's status 3 if not).
cp "$handicap" "$bin/"
wine "$bin/console_window.exe" --run "$(win "$screen")" 'ABÉ0821.DRF\n4\nR\n' "$(win "$bin/handicap.exe")"
status=$?
[ $status = 3 ] && fail "the console's code page was not put back"
[ $status = 0 ] || fail "the dialogue could not be run in a console ($status)"
grep -qF "You Downloaded from BRIS =  ABÉ0821.DRF" "$screen" || fail "the typed path: $(cat "$screen")"
grep -qF " Cannot Open File ABÉ0821.DRF" "$screen" || fail "the path shown back: $(cat "$screen")"
cp "$screen" "$artifacts/desktop-dialogue-typed-path.txt"
cleanup
echo "desktop cases: all passed"
