#!/usr/bin/env bash
# The setup program under Wine, in a Wine prefix of its own with a display (Xvfb): a silent
# install for the current user (the files, the Start-menu entries, the registry keys of the .DRF
# file type and of the uninstaller), a card opened through the file type's registered command as
# Explorer starts it (a console of its own, the page opened by the program registered for .html
# files: RECORD_PAGE.exe, which writes down the page it was asked for), the dialogue's Start-menu
# entry on the installed data file, a silent uninstall through the uninstaller's registered
# command (nothing left but the user's own files and keys); then the same for every user of the
# machine (/AllUsers) into a card folder that was there. What the opened card left goes to
# ARTIFACTS.
# Not run: a double-click's own lookup of the type (ShellExecute on the card): Wine 8's classes
# root reads only the machine's classes, never the current user's Software\Classes, which the
# setup program writes (restarting wineserver, or keys written by `wine reg`, change nothing).
# The test tries it only where the classes root shows the current user's type.
# Usage: tests/installer_under_wine.sh SETUP.exe REGISTERED_COMMAND.exe RECORD_PAGE.exe SOURCE_DIR
#        VERSION ARTIFACTS
set -euo pipefail
[ $# -eq 6 ] || {
  echo "usage: installer_under_wine.sh SETUP REGISTERED_COMMAND RECORD_PAGE SOURCE_DIR VERSION" \
    "ARTIFACTS" >&2
  exit 2
}
setup=$1 registered=$2 record_page=$3 source=$4 version=$5 artifacts=$6
card=$source/sample/SMP1231.DRF answers=$source/sample/demo.answers
command -v Xvfb >/dev/null || { echo "FAIL: Xvfb is not installed: a console of its own cannot be made" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/handicap-installer-XXXXXX")
export WINEPREFIX=$work/prefix WINEDEBUG=-all LC_ALL=C.UTF-8
xvfb=
cleanup() {
  wineserver -k 2>/dev/null || true
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# A display of its own, the first free one (Xvfb writes its number once it is ready).
Xvfb -displayfd 3 -screen 0 1024x768x24 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 1 50); do [ -s "$work/display" ] && break; sleep 0.2; done
[ -s "$work/display" ] || { echo "FAIL: Xvfb did not start" >&2; exit 1; }
display=$(head -n 1 "$work/display")
export DISPLAY=":$display"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# The command's output, CR LF made LF.
win() { wine "$@" 2>/dev/null | tr -d '\r'; }
# A value of a registry key, as `reg query` shows it ("" when the key or value is missing).
reg_value() {
  local key=$1 name=$2
  if [ "$name" = "(Default)" ]; then
    win reg query "$key" /ve | sed -n 's/^    (Default)    REG_[A-Z_]*    \{0,1\}//p'
  else
    win reg query "$key" /v "$name" | sed -n "s/^    $name    REG_[A-Z_]*    \{0,1\}//p"
  fi
}
key_exists() { wine reg query "$1" >/dev/null 2>&1; }
expect_equal() {
  local what=$1 expected=$2 actual=$3
  [ "$expected" = "$actual" ] || fail "$what: expected [$expected], got [$actual]"
}
# Two lists of lines, the same but for the lines that diff shows.
expect_same_lines() {
  local what=$1 shown
  shown=$(diff <(printf '%s\n' "$2") <(printf '%s\n' "$3")) || fail "$what: $shown"
}
# The tree under a folder of the prefix's C: drive, one path a line, sorted. The uninstaller's
# copy of itself is deleted at the next start of Windows, but the empty folder it ran in
# (Temp\~nsuN.tmp, NSIS's own, asked to be deleted before the copy) stays: left out.
tree() {
  (cd "$WINEPREFIX/drive_c/$1" && find . -mindepth 1 -not -regex '.*/Temp/~nsu[0-9]*\.tmp' |
    LC_ALL=C sort)
}
# The names of the registry's keys (not their values or times), sorted.
registry_keys() { grep -h '^\[' "$WINEPREFIX"/user.reg "$WINEPREFIX"/system.reg | sed 's/\] [0-9]*$/]/' |
  LC_ALL=C sort; }

WINEDEBUG=-all wineboot -i >/dev/null 2>&1
wineserver -w
user=$(win cmd /c echo %USERNAME%)
[ -n "$user" ] || { echo "FAIL: Wine's cmd does not run" >&2; exit 1; }
c=$WINEPREFIX/drive_c
profile="users/$user"
menu_user="$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/handicap"
programs_user="$profile/AppData/Local/Programs/handicap"
classes='HKCU\Software\Classes'
uninstall_user='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\handicap'
uninstall_machine='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\handicap'
installed_files=$(printf './%s\n' PACE.DAT README.txt SMP1231.DRF demo.answers \
  handicap-manual.txt handicap.exe open-card.exe pacecard-manual.txt pacecard.exe \
  prnsetup-manual.txt prnsetup.exe uninstall.exe)
menu_entries=$(printf './%s.lnk\n' "Handicap a card with pacecard" "Printer set-up (prnsetup)" \
  README "Uninstall handicap" "handicap dialogue")
# A shortcut holds its arguments and working folder as UTF-16 text, its target's path in the
# system's code page.
lnk_has() {
  python3 -c 'import sys; d = open(sys.argv[1], "rb").read()
sys.exit(all(sys.argv[2].encode(e) not in d for e in ("utf-16-le", "cp1252")))' "$1" "$2"
}

# Another program's claim on .DRF, which must survive the install and the uninstall.
wine reg add "$classes\\.DRF\\OpenWithProgids" /v other.card /t REG_SZ /d "" /f >/dev/null 2>&1
# The user's browser: the recorder, registered for .html in the current user's classes and, as
# Wine 8's classes root reads only those, in the machine's.
mkdir -p "$c/recorder"
cp "$record_page" "$c/recorder/record_page.exe"
record=$c/recorder/record_page.txt
for root in HKCU HKLM; do
  wine reg add "$root\\Software\\Classes\\.html" /ve /d HandicapTestPage /f >/dev/null 2>&1
  wine reg add "$root\\Software\\Classes\\HandicapTestPage\\shell\\open\\command" /ve \
    /d '"C:\recorder\record_page.exe" "%1"' /f >/dev/null 2>&1
done
# The consoles' settings, which a console window of Wine's writes on its first start (Windows has
# the key from the start).
wine reg add 'HKCU\Console' /f >/dev/null 2>&1
wineserver -w
before_files=$(tree .)
before_keys=$(registry_keys)

# --- For the current user ---
wine "$setup" /S '/Cards=C:\cards' >/dev/null 2>&1 || fail "the silent install ended with status $?"
wineserver -w
instdir="C:\\users\\$user\\AppData\\Local\\Programs\\handicap"
expect_equal "the program folder's files" "$installed_files" "$(tree "$programs_user")"
expect_equal "the Start-menu entries" "$menu_entries" "$(tree "$menu_user")"
[ -d "$c/cards" ] || fail "the card folder C:\\cards was not made"
lnk_has "$c/$menu_user/Handicap a card with pacecard.lnk" "$instdir\\open-card.exe" ||
  fail "the pacecard entry does not start open-card.exe"
cmp -s "$c/$programs_user/SMP1231.DRF" "$card" || fail "the installed sample card differs from the source's"
expect_equal "the file type of .DRF" "handicap.DRF" "$(reg_value "$classes\\.DRF" "(Default)")"
expect_equal "the registered command" "\"$instdir\\pacecard.exe\" \"%1\"" \
  "$(reg_value "$classes\\handicap.DRF\\shell\\open\\command" "(Default)")"
win reg query "$classes\\.DRF\\OpenWithProgids" | grep -q '^    other.card ' ||
  fail "another program's claim on .DRF was lost"
win reg query "$classes\\.DRF\\OpenWithProgids" | grep -q '^    handicap.DRF ' ||
  fail ".DRF's Open with list does not name handicap.DRF"
expect_equal "the uninstaller's name" "handicap $version" "$(reg_value "$uninstall_user" DisplayName)"
expect_equal "the uninstall command" "\"$instdir\\uninstall.exe\" /CurrentUser" \
  "$(reg_value "$uninstall_user" UninstallString)"
expect_equal "the silent uninstall command" "\"$instdir\\uninstall.exe\" /CurrentUser /S" \
  "$(reg_value "$uninstall_user" QuietUninstallString)"
key_exists "$uninstall_machine" && fail "an install for the current user wrote the machine's list"

# A card in a folder with a blank and an accent, opened by the registered command from
# another current folder, as Explorer opens it: the command's "%1" filled in, started in a
# console of its own. pacecard takes it for the desktop: its folders beside the card, the card's
# page opened in the browser, nothing in the current folder.
folder='Courses Élodie'
mkdir -p "$c/$folder" "$c/elsewhere"
cp "$card" "$c/$folder/SMP1231.DRF"
status=0
opened=$(timeout 120 wine "$registered" open .DRF "C:\\$folder\\SMP1231.DRF" 'C:\elsewhere' \
  2>/dev/null | tr -d '\r') || status=$?
expect_equal "the opened card's status" 0 "$status"
expect_equal "the command run" "run: \"$instdir\\pacecard.exe\" \"C:\\$folder\\SMP1231.DRF\"" \
  "$(grep '^run: ' <<<"$opened")"
races=$(cut -d, -f3 "$card" | sort -u | wc -l)
beside="$c/$folder/pacecard/SMP1231"
reports=$(cd "$beside" 2>/dev/null && ls SMPR*.PRN | wc -l) || true
expect_equal "the reports the opened card wrote beside itself" "$races" "$reports"
[ -s "$beside/index.html" ] || fail "the opened card wrote no page beside itself"
expect_equal "what the opened card left in the current folder" "" "$(ls -A "$c/elsewhere")"
# The shell starts the browser and does not wait for it.
for _ in $(seq 1 20); do [ -s "$record" ] && break; sleep 1; done
expect_equal "the page the browser was asked for" "C:\\$folder\\pacecard\\SMP1231\\index.html" \
  "$(cat "$record" 2>/dev/null)"
mkdir -p "$artifacts"
{
  printf '%s\n' "$opened"
  echo "current folder: C:\\elsewhere (left empty: [$(ls -A "$c/elsewhere")])"
  echo "outputs beside the card:"
  (cd "$c" && find "$folder/pacecard" | LC_ALL=C sort | sed 's|^|  C:\\|; s|/|\\|g')
  echo "the browser (recorder) was asked for:"
  sed 's/^/  /' "$record" 2>/dev/null
} >"$artifacts/registered-command-open.txt"
rm -f "$record"
# A double-click's own lookup of the type, where Wine's classes root shows the current user's.
if key_exists 'HKCR\.DRF'; then
  rm -rf "$c/$folder/pacecard"
  (cd "$c/elsewhere" && timeout 120 wine start /wait "C:\\$folder\\SMP1231.DRF" >/dev/null 2>&1) ||
    fail "the double-click on the card ended with status $?"
  [ -s "$beside/index.html" ] || fail "the double-click on the card wrote no page beside it"
  rm -f "$record"
else
  echo "NOT RUN: a double-click's ShellExecute on the card: Wine's classes root does not read" \
    "the current user's Software\\Classes; the registered command was run as Explorer runs it"
fi

# The dialogue's Start-menu entry, as the Start menu starts it: a console in the card folder
# running handicap on the answers of the sample run (the card put there; the data file the one
# installed beside handicap.exe, which the dialogue names on standard error). The
# console's command finds handicap.exe by its PATH, which the entry starts with the program
# folder, so that pacecard and prnsetup can be typed there by name too.
cp "$card" "$answers" "$c/cards/"
dialogue=$(wine "$registered" shortcut "C:\\$(tr / '\\' <<<"$menu_user")\\handicap dialogue.lnk" \
  <"$answers" 2>"$work/dialogue-errors" | tr -d '\r') || fail "the dialogue's entry ended with status $?"
expect_equal "the dialogue's notice of the data file" \
  "PACE.DAT is not in the current folder: using the installed $instdir\\PACE.DAT" \
  "$(tr -d '\r' <"$work/dialogue-errors" | grep -F PACE.DAT)"
expect_equal "the dialogue entry's folder" 'in: C:\cards' "$(grep '^in: ' <<<"$dialogue")"
[ -s "$c/cards/SMPR1.PRN" ] || fail "the dialogue's entry wrote no report into the card folder"
expect_equal "the dialogue entry's command" \
  "command: \"C:\\windows\\system32\\cmd.exe\" /k \"set \"PATH=$instdir;%PATH%\" & handicap.exe\"" \
  "$(grep '^command: ' <<<"$dialogue")"
status=0
win "$registered" uninstall HKCU >/dev/null || status=$?
# The uninstaller runs as a copy of itself in the temporary folder, which ends after the
# command returned; the copy is deleted at the next start of Windows.
wineserver -w
wineboot -r >/dev/null 2>&1
wineserver -w
expect_equal "the uninstall's status" 0 "$status"
user_files=$(printf '%s\n' ./cards "./$folder" ./elsewhere
  tree "$folder" | sed "s|^\./|./$folder/|"
  tree cards | sed 's|^\./|./cards/|'
  tree elsewhere | sed 's|^\./|./elsewhere/|')
expect_same_lines "what the uninstall left beside the user's files" \
  "$(printf '%s\n%s\n' "$before_files" "$user_files" | LC_ALL=C sort)" "$(tree .)"
expect_same_lines "the registry's keys after the uninstall" "$before_keys" "$(registry_keys)"
win reg query "$classes\\.DRF\\OpenWithProgids" | grep -q '^    other.card ' ||
  fail "the uninstall removed another program's claim on .DRF"

# --- For every user, into a card folder that was there (and stays) ---
mkdir -p "$c/shared cards"
before_files=$(tree .)
wine "$setup" /S /AllUsers '/Cards=C:\shared cards' >/dev/null 2>&1 ||
  fail "the silent install for every user ended with status $?"
wineserver -w
instdir='C:\Program Files\handicap'
expect_equal "the machine's program folder's files" "$installed_files" \
  "$(tree "Program Files/handicap")"
expect_equal "the machine's Start-menu entries" "$menu_entries" \
  "$(tree "ProgramData/Microsoft/Windows/Start Menu/Programs/handicap")"
expect_equal "the machine's uninstall command" "\"$instdir\\uninstall.exe\" /AllUsers /S" \
  "$(reg_value "$uninstall_machine" QuietUninstallString)"
key_exists "$uninstall_user" && fail "an install for every user wrote the user's list"
expect_equal "the registered command of the machine's install" "\"$instdir\\pacecard.exe\" \"%1\"" \
  "$(reg_value "$classes\\handicap.DRF\\shell\\open\\command" "(Default)")"
status=0
win "$registered" uninstall HKLM >/dev/null || status=$?
wineserver -w
wineboot -r >/dev/null 2>&1
wineserver -w
expect_equal "the machine's uninstall's status" 0 "$status"
expect_same_lines "what the machine's uninstall left" "$before_files" "$(tree .)"
expect_same_lines "the registry's keys after the machine's uninstall" "$before_keys" "$(registry_keys)"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) of the setup program failed" >&2
  exit 1
fi
echo "the setup program installed, opened a card and uninstalled as expected"
