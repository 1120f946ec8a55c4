#!/usr/bin/env bash
# Runs two builds of the programs on the same inputs and compares what they leave, byte for byte.
# The runs:
#   - handicap on the sample card with sample/demo.answers; prnsetup with both answers; each
#     program's --help;
#   - on the sample card, every card of CARDS_DIR and every card of the tests: handicap's entry R
#     and pacecard (every format) with 1 to 4 past performance lines, and pacecard's printer
#     route; then pacecard on the sample and CARDS_DIR cards in one run, each format alone, a
#     card that is not there, a data file that is not there and a card named by bytes that are
#     not UTF-8. The cards of the tests are made once by NEW's generator (make_sample_card
#     --test-cards; OLD's when NEW has none) and read by both sides: the coupled-entry card
#     CPL0102.DRF, the backtest's archive and the damaged cards among them;
#   - pacecard's -r, -s and -x on the coupled card (whose program numbers are not its posts),
#     alone and together, on two of its damaged copies, and the names it refuses;
#   - TRANS in the dialogue on the sample and the coupled card: one race named, the whole card
#     and one race with editing (lines deleted, horses scratched with 9), entry T on the card
#     file and entry P on the race files OLD's entry R run left;
#   - pacecard --backtest over the generated archive and over archives of copies of the sample
#     card and of CARDS_DIR's cards (tools/make_backtest_archive.py, when python3 is there);
#   - pacecard on each input of fuzz/corpus/fuzz_drf_scanner/ as a card, and on all in one run.
# Each run's screen, standard error, exit status and files are compared; card.json is compared
# without its format_version line when only the newer build writes one. Prints a line per
# difference and the counts; the exit status is 0 when nothing differs.
# Usage: tools/compare_builds.sh OLD_BUILD NEW_BUILD [CARDS_DIR]
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
old=$(cd "$1" && pwd)
new=$(cd "$2" && pwd)
cards_dir=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
runs=0
files=0
differences=0

# run NAME PROGRAM INPUT_FILE SETUP_FILES... -- ARGUMENTS...: in a fresh directory per build.
run() {
  local name=$1 program=$2 input=$3
  shift 3
  local setup=()
  while [ "$1" != "--" ]; do setup+=("$1"); shift; done
  shift
  for side in old new; do
    local build dir=$work/$side/$name
    [ "$side" = old ] && build=$old || build=$new
    mkdir -p "$dir"
    for f in "${setup[@]}"; do cp "$f" "$dir/"; done
    (cd "$dir" && LPT1="$dir/printer.out" "$build/$program" "$@" < "$input" \
       > "$work/$side/$name.screen" 2> "$work/$side/$name.errors"; echo $? > "$work/$side/$name.status")
  done
  runs=$((runs + 1))
  compare "$name"
}

compare() {
  local name=$1
  for what in screen errors status; do
    if ! cmp -s "$work/old/$name.$what" "$work/new/$name.$what"; then
      echo "DIFFERENT $name: $what"
      diff <(head -c 2000 "$work/old/$name.$what") <(head -c 2000 "$work/new/$name.$what") | head -8
      differences=$((differences + 1))
    fi
  done
  local list
  list=$( (cd "$work/old/$name" && find . -type f; cd "$work/new/$name" && find . -type f) | sort -u)
  while IFS= read -r f; do
    [ -z "$f" ] && continue
    files=$((files + 1))
    local a=$work/old/$name/$f b=$work/new/$name/$f
    if [ "$(basename "$f")" = card.json ] && [ -f "$b" ] && ! grep -q '"format_version"' "$a"; then
      if ! cmp -s "$a" <(grep -v '^ "format_version": 1,$' "$b"); then
        echo "DIFFERENT $name: $f"; differences=$((differences + 1))
      fi
    elif ! cmp -s "$a" "$b"; then
      echo "DIFFERENT $name: $f"; differences=$((differences + 1))
    fi
  done <<< "$list"
}

answers=$work/answers
mkdir -p "$answers"
cp "$top/sample/demo.answers" "$answers/demo"
printf 'N\n' > "$answers/dot_matrix"
printf '\n' > "$answers/laser"
: > "$answers/none"

run demo shell/handicap "$answers/demo" "$top/sample/SMP1231.DRF" "$top/pace/PACE.DAT" --
run prnsetup_dot_matrix prnsetup/prnsetup "$answers/dot_matrix" --
run prnsetup_laser prnsetup/prnsetup "$answers/laser" --
for program in shell/handicap prnsetup/prnsetup pacecard/pacecard; do
  run "help_$(basename "$program")" "$program" "$answers/none" -- --help
done

# card_runs PREFIX CARD: entry R of handicap and pacecard with 1 to 4 lines, and pacecard's
# printer route, on CARD; the runs are named PREFIX and the card's name.
card_runs() {
  local card=$2 base npp
  base=$1$(basename "$card" .DRF)
  for npp in 1 2 3 4; do
    # Entry R, the whole card, no editing, every race file and report as proposed, the
    # standard data file; the answers run out after the last race.
    { printf '%s\n%s\nR\n\nN\n' "$(basename "$card")" "$npp"; yes '' | head -n 400; } \
      > "$answers/$base.$npp"
    run "handicap_${base}_$npp" shell/handicap "$answers/$base.$npp" "$card" "$top/pace/PACE.DAT" --
    run "pacecard_${base}_$npp" pacecard/pacecard "$answers/none" "$card" "$top/pace/PACE.DAT" \
      -- -q -n "$npp" -o out "$(basename "$card")"
  done
  run "pacecard_${base}_print" pacecard/pacecard "$answers/none" "$card" "$top/pace/PACE.DAT" \
    -- -q -p -f prn -o out "$(basename "$card")"
}

cards=("$top/sample/SMP1231.DRF")
if [ -n "$cards_dir" ] && [ -d "$cards_dir" ]; then
  for card in "$cards_dir"/*.DRF; do cards+=("$card"); done
fi
for card in "${cards[@]}"; do card_runs "" "$card"; done
# Every card in one run, each format alone, and a card that is not there.
all=()
for card in "${cards[@]}"; do all+=("$(basename "$card")"); done
for format in prn csv json html; do
  run "pacecard_all_$format" pacecard/pacecard "$answers/none" "${cards[@]}" "$top/pace/PACE.DAT" \
    -- -q -f "$format" -o out "${all[@]}"
done
run pacecard_missing pacecard/pacecard "$answers/none" "$top/pace/PACE.DAT" -- -q -o out MISSING.DRF
run pacecard_no_data_file pacecard/pacecard "$answers/none" "$top/sample/SMP1231.DRF" \
  -- -q -d NO.DAT -o out SMP1231.DRF
# A card whose file name is not UTF-8 (card.json cannot hold it), with and without card.json.
odd_names=$work/odd_names
mkdir -p "$odd_names"
cp "$top/sample/SMP1231.DRF" "$odd_names/"$'\xff''ABC.DRF'
run pacecard_name_not_utf8 pacecard/pacecard "$answers/none" "$odd_names/"$'\xff''ABC.DRF' \
  "$top/pace/PACE.DAT" -- -o out $'\xff''ABC.DRF'
run pacecard_name_not_utf8_no_json pacecard/pacecard "$answers/none" \
  "$odd_names/"$'\xff''ABC.DRF' "$top/pace/PACE.DAT" -- -q -f prn,csv,html -o out $'\xff''ABC.DRF'

# The cards of the tests, made once by NEW's generator (OLD's when NEW has none), so that both
# sides read the same bytes: the coupled-entry card CPL0102.DRF (program numbers that are not
# posts), the pace shapes, breeds and formula-like names, the backtest's archive, and the damaged
# cards (empty, binary, records short or long of fields, joined, a post twice, race 0). Each
# card gets the runs of the cards above.
generated=$work/generated
mkdir -p "$generated"
generator=$new/tools/make_sample_card
[ -x "$generator" ] || generator=$old/tools/make_sample_card
if [ -x "$generator" ] && "$generator" --test-cards "$generated" > /dev/null; then
  for card in "$generated"/*.DRF; do card_runs gen_ "$card"; done
else
  echo "note: no generator of the test cards in $new/tools or $old/tools; their runs left out" >&2
fi
coupled=$generated/CPL0102.DRF

# pacecard's races, scratches and line deletions on the coupled card, whose program numbers are
# not its posts (1 and 1A, 2B, a horse without one), all formats unless told; then the names
# it must refuse (status 2, the usage error): a program number the race does not have, a post
# that is also another horse's program number, a line 5, a race not on the card, two cards.
# NAME ARGUMENTS... a line; the card is CPL0102.DRF, SHORT.DRF or TWICE.DRF (the coupled card
# damaged) as named.
if [ -f "$coupled" ]; then
  while read -r name arguments; do
    read -r -a arguments <<< "$arguments"
    run "pacecard_options_$name" pacecard/pacecard "$answers/none" "$coupled" \
      "$generated/SHORT.DRF" "$generated/TWICE.DRF" "$top/sample/SMP1231.DRF" \
      "$top/pace/PACE.DAT" -- -q -o out "${arguments[@]}"
  done <<'OPTIONS'
race_1 -r 1 CPL0102.DRF
races_2_4 -r 2 -r 4 CPL0102.DRF
race_3_lines_2_prn_csv -r 3 -n 2 -f prn,csv CPL0102.DRF
scratch -s 1:1A,3 CPL0102.DRF
scratch_two_races -s 1:1 -s 3:2b,1a CPL0102.DRF
delete -x 3:2B:1,2 CPL0102.DRF
delete_every_line -x 1:1A:4 -x 3:1:1,2,3,4 CPL0102.DRF
scratch_delete -s 1:1,5 -x 1:1A:1,3 CPL0102.DRF
scratch_delete_same_horse -s 1:1A -x 1:1A:2 CPL0102.DRF
race_scratch_delete -r 3 -s 3:2B -x 3:1A:2 CPL0102.DRF
races_scratch_delete_lines_3 -r 1 -r 3 -s 1:7 -x 3:2:3 -n 3 CPL0102.DRF
race_scratch_other_race -r 1 -s 3:2 CPL0102.DRF
scratch_delete_print -p -f prn -s 4:2 -x 4:6:1 CPL0102.DRF
scratch_damaged -s 1:1A -x 1:1:2 SHORT.DRF
delete_damaged -r 3 -x 3:2B:1 TWICE.DRF
no_such_program -s 1:8 CPL0102.DRF
no_such_program_delete -x 3:9:1 CPL0102.DRF
two_horses -s 2:3 CPL0102.DRF
line_5 -x 1:1A:5 CPL0102.DRF
no_line -x 1:1A CPL0102.DRF
no_program -s 1 CPL0102.DRF
no_such_race -r 9 CPL0102.DRF
scratch_no_such_race -s 5:1 CPL0102.DRF
two_cards -s 1:1 CPL0102.DRF SMP1231.DRF
OPTIONS
fi

# TRANS's questions in the dialogue, on the sample card and the coupled card: one race named
# (without editing; with a file name typed for it, at 2 lines), the whole card with editing (a
# line deleted, a horse scratched with 9, a refused answer, lines beyond those used, every line,
# a deletion then a scratch), one race with editing; then entry T on the card file and entry P
# on the race files that OLD's entry R run at 4 lines left (PACE to the file, to the printer,
# from a race number). The answers are exact: each run ends with its last race, status 0.
blanks() { local i; for ((i = 0; i < $1; i++)); do printf '\n'; done; }
# PACE's answers for races 1 to N, each as proposed, to the DOS file, the standard data file.
pace_answers() { blanks $((4 * $1 - 1)); printf 'N\n'; }
horses_of_race() { awk -F, -v race="$2" '$3 + 0 == race' "$1" | wc -l; }
races_of() { awk -F, '{ print $3 + 0 }' "$1" | sort -u | wc -l; }

# trans_runs PREFIX CARD: PREFIX as for card_runs, which must have run on CARD.
trans_runs() {
  local card=$2 drf base races horses from
  drf=$(basename "$card")
  base=$(basename "$card" .DRF)
  races=$(races_of "$card")
  horses=$(awk 'END { print NR }' "$card")
  local a=$answers/trans_$base
  { printf '%s\n4\nR\nN\n2\nN\n\n' "$drf"; printf 'N\n2\n\n\n\nN\n'; } > "$a.single_race"
  { printf '%s\n2\nR\nN\n%s\nN\nNo\nONE.TMP\n' "$drf" "$races"
    printf 'N\n%s\nN\nONE.TMP\n\nN\nPACE.DAT\nN\n' "$races"; } > "$a.single_race_typed_name"
  for npp in 4 2; do
    { printf '%s\n%s\nR\n\n\n\n' "$drf" "$npp"
      printf 'Y\n1\n\n'                 # horse 1 of race 1: line 1 deleted
      printf 'Y\n9\n'                   # horse 2: scratched
      printf 'Y\n5\n2\nY\n4\n\n'        # horse 3: 5 refused, lines 2 and 4 deleted
      printf 'y\n1\ny\n2\ny\n3\ny\n4\n\n'  # horse 4: every line deleted
      printf 'Y\n1\nY\n9\n'             # horse 5: a line deleted, then scratched
      blanks $((horses - 5 + races - 1)); pace_answers "$races"; } > "$a.edit_card_$npp"
  done
  { printf '%s\n3\nR\nN\n3\n\n\n' "$drf"
    printf 'Y\n2\nY\n3\n\ny\n9\nn\nY\nx\n1\n\n'
    blanks $(($(horses_of_race "$card" 3) - 4)); printf 'N\n3\n\n\n\nN\n'; } > "$a.edit_race_3"
  for run_name in single_race single_race_typed_name edit_card_4 edit_card_2 edit_race_3; do
    run "trans_${base}_$run_name" shell/handicap "$a.$run_name" "$card" "$top/pace/PACE.DAT" --
  done

  from=$work/old/handicap_$1${base}_4
  local card_file=() race_files=() f
  for f in "$from"/*.INP; do [ -f "$f" ] && card_file+=("$f"); done
  for f in "$from"/*.TMP; do [ -f "$f" ] && race_files+=("$f"); done
  { printf '%s\n4\nT\n\nN\n' "$drf"; blanks "$races"; pace_answers "$races"; } > "$a.entry_T"
  { printf '%s\n4\nT\nN\n2\n\n\nY\n2\n\n' "$drf"; blanks $(($(horses_of_race "$card" 2) - 1))
    printf 'N\n2\n\n\n\nN\n'; } > "$a.entry_T_edit_race_2"
  run "trans_${base}_entry_T" shell/handicap "$a.entry_T" "${card_file[@]}" "$top/pace/PACE.DAT" --
  run "trans_${base}_entry_T_edit_race_2" shell/handicap "$a.entry_T_edit_race_2" \
    "${card_file[@]}" "$top/pace/PACE.DAT" --
  { printf '%s\n4\nP\n' "$drf"; pace_answers "$races"; } > "$a.entry_P"
  { printf '%s\n4\nP\n\nN\n\n\n\nN\n\nN\n' "$drf"; } > "$a.entry_P_printer"
  { printf '%s\n1\nP\nN\n3\n\n\n\n\n\n\n\nN\n' "$drf"; } > "$a.entry_P_race_3"
  for run_name in entry_P entry_P_printer entry_P_race_3; do
    run "trans_${base}_$run_name" shell/handicap "$a.$run_name" "${race_files[@]}" \
      "$top/pace/PACE.DAT" --
  done
}
trans_runs "" "$top/sample/SMP1231.DRF"
[ -f "$coupled" ] && trans_runs gen_ "$coupled"

# --backtest over the generated archive of three cards (at 4 and 2 lines, CSV alone, with the
# progress and notes on standard error at one thread so that their order is fixed, with a
# damaged and an unrelated card, one card alone), a card named BACKTEST (refused), and archives
# made by tools/make_backtest_archive.py (when python3 is there) of copies of the sample card
# and of the cards of CARDS_DIR whose past lines name the earlier copies' races. Each compares
# the cards' folders and out/backtest/ (races.csv, summary.csv, index.html).
if [ -f "$coupled" ]; then
  archive=("$generated/ARC0110.DRF" "$generated/RVB0124.DRF" "$generated/LKS0207.DRF")
  names=(ARC0110.DRF RVB0124.DRF LKS0207.DRF)
  while read -r name arguments; do
    read -r -a arguments <<< "$arguments"
    run "backtest_$name" pacecard/pacecard "$answers/none" "${archive[@]}" "$generated/SHORT.DRF" \
      "$coupled" "$top/pace/PACE.DAT" -- --backtest -o out "${arguments[@]}"
  done <<BACKTESTS
archive -q ${names[*]}
archive_lines_2 -q -n 2 ${names[*]}
archive_csv -q -f csv ${names[*]}
archive_messages -j 1 ${names[*]}
archive_damaged_coupled -q ${names[*]} SHORT.DRF CPL0102.DRF
one_card -q ARC0110.DRF
BACKTESTS
fi
mkdir -p "$work/named"
cp "$top/sample/SMP1231.DRF" "$work/named/BACKTEST.DRF"
run backtest_card_named_backtest pacecard/pacecard "$answers/none" "$work/named/BACKTEST.DRF" \
  "$top/sample/SMP1231.DRF" "$top/pace/PACE.DAT" -- -q --backtest -o out SMP1231.DRF BACKTEST.DRF
if command -v python3 > /dev/null; then
  for archive_of in sample cards; do
    [ "$archive_of" = cards ] && [ "${#cards[@]}" -eq 1 ] && continue
    copies=$work/archive_$archive_of
    if [ "$archive_of" = sample ]; then
      python3 "$top/tools/make_backtest_archive.py" -n 6 "$copies" "$top/sample/SMP1231.DRF"
    else
      python3 "$top/tools/make_backtest_archive.py" -n 6 "$copies" "${cards[@]:1}"
    fi > /dev/null || continue
    copy_names=()
    for card in "$copies"/*.DRF; do copy_names+=("$(basename "$card")"); done
    run "backtest_copies_of_$archive_of" pacecard/pacecard "$answers/none" "$copies"/*.DRF \
      "$top/pace/PACE.DAT" -- -q --backtest -o out "${copy_names[@]}"
  done
else
  echo "note: no python3; the backtests of archives of copies left out" >&2
fi

# pacecard on every input of the DRF scanner's fuzz corpus, each file as a card of its own name
# and .DRF (its first byte, the fuzz target's choice of lines, left in), all formats; then all of
# them in one run. Most are no card at all: the message and status are compared.
corpus=$work/corpus
mkdir -p "$corpus"
for input in "$top"/fuzz/corpus/fuzz_drf_scanner/*; do
  [ -f "$input" ] && cp "$input" "$corpus/$(basename "$input").DRF"
done
corpus_names=()
for card in "$corpus"/*.DRF; do
  [ -f "$card" ] || continue
  corpus_names+=("$(basename "$card")")
  run "fuzz_$(basename "$card" .DRF)" pacecard/pacecard "$answers/none" "$card" \
    "$top/pace/PACE.DAT" -- -q -o out "$(basename "$card")"
done
if [ "${#corpus_names[@]}" -gt 0 ]; then
  run fuzz_all_in_one_run pacecard/pacecard "$answers/none" "$corpus"/*.DRF "$top/pace/PACE.DAT" \
    -- -q -o out "${corpus_names[@]}"
fi

echo "$runs runs, $files files compared, $differences differences"
[ "$differences" -eq 0 ]
