#!/usr/bin/env python3
"""The benchmark archive of the backtest (tools/make_backtest_archive.py), read back: three
copies of the sample card, copy 0 the card itself, copies 1 and 2 a day and two days later, each
horse's most recent past line naming its race of the copy before with one triple of finishers
given by every horse of the race, the horse's own finish in step, every other field as it was.

Usage: check_backtest_archive.py MAKE_BACKTEST_ARCHIVE.py SAMPLE.DRF
"""

import datetime
import os
import shutil
import subprocess
import sys
import tempfile

import drf_records as drf

RACE_DATE = drf.kRaceDate
RACE_NUMBER = drf.kRaceNumber
HORSE_NAME = drf.kHorseName
# Line 1's fields that name the race of the copy before, its first three and the horse's finish.
PAST_DATE = drf.field(drf.kPastRaceDate, 1)
PAST_TRACK = drf.field(drf.kPastTrack, 1)
PAST_RACE = drf.field(drf.kPastRaceNumber, 1)
FINISHERS = tuple(drf.field(drf.kFinisherNames + place * drf.kLinesPerRun, 1) for place in range(3))
FINISH = drf.field(drf.kFinishPosition, 1)
REWRITTEN = {RACE_DATE, PAST_DATE, PAST_TRACK, PAST_RACE, *FINISHERS, FINISH}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def text(raw):
    return raw.strip(b'"').strip().decode("latin-1")


def records(path):
    with open(path, "rb") as f:
        data = f.read()
    check(data.endswith(b"\r\n") and b"\n" not in data.replace(b"\r\n", b""),
          f"{path}: not CR LF lines")
    return [drf.Record.parse(line) for line in data.split(b"\r\n")[:-1]]


def main():
    script, sample = sys.argv[1:3]
    work = tempfile.mkdtemp()
    try:
        out = os.path.join(work, "archive")
        subprocess.run([sys.executable, script, "-n", "3", out, sample], check=True,
                       stdout=subprocess.DEVNULL)
        names = sorted(os.listdir(out))
        if not check(names == ["SMP0000.DRF", "SMP0001.DRF", "SMP0002.DRF"], f"cards {names}"):
            return report()
        with open(sample, "rb") as a, open(os.path.join(out, "SMP0000.DRF"), "rb") as b:
            check(a.read() == b.read(), "copy 0 differs from its source")

        source = records(sample)
        day = datetime.date(2026, 12, 31)
        winners = {}  # copy -> the winners of its races, in race order
        for copy in (1, 2):
            card = records(os.path.join(out, f"SMP{copy:04d}.DRF"))
            check(len(card) == len(source), f"copy {copy}: {len(card)} records")
            date = b'"%s"' % (day + datetime.timedelta(days=copy)).strftime("%Y%m%d").encode()
            before = b'"%s"' % (day + datetime.timedelta(days=copy - 1)).strftime("%Y%m%d").encode()
            races = {}  # race number -> [(name, finish, (winner, second, third))]
            for n, (old, new) in enumerate(zip(source, card), 1):
                where = f"copy {copy} record {n}"
                if not check(len(new) == len(old), f"{where}: {len(new)} fields"):
                    continue
                check(old[RACE_DATE] == b'"20261231"' and new[RACE_DATE] == date,
                      f"{where}: date {new[RACE_DATE]}")
                lined = old[PAST_DATE] != b""
                changed = [i for i in range(1, len(old) + 1) if new[i] != old[i] and
                           (i not in REWRITTEN or (i != RACE_DATE and not lined))]
                check(not changed, f"{where}: fields {changed} changed")
                if not lined:
                    continue
                check((new[PAST_DATE], new[PAST_TRACK], new[PAST_RACE]) ==
                      (before, b'"SMP"', old[RACE_NUMBER].strip()),
                      f"{where}: line 1 names {new[PAST_DATE]}, {new[PAST_TRACK]}, "
                      f"race {new[PAST_RACE]}")
                races.setdefault(int(text(old[RACE_NUMBER])), []).append(
                    (text(old[HORSE_NAME]), text(new[FINISH]),
                     tuple(text(new[f]) for f in FINISHERS)))
            check(sorted(races) == [1, 2, 3, 4, 5, 6], f"copy {copy}: races {sorted(races)}")
            for race, horses in sorted(races.items()):
                where = f"copy {copy} race {race}"
                triples = {triple for _, _, triple in horses}
                if not check(len(triples) == 1, f"{where}: finishers {triples}"):
                    continue
                triple = triples.pop()
                field = {text(r[HORSE_NAME]) for r in source if int(text(r[RACE_NUMBER])) == race}
                check(len(set(triple)) == 3 and set(triple) <= field, f"{where}: {triple}")
                finishes = sorted(int(finish) for _, finish, _ in horses)
                check(len(set(finishes)) == len(finishes) and finishes[-1] <= len(field),
                      f"{where}: finishes {finishes}")
                for name, finish, _ in horses:
                    place = triple.index(name) + 1 if name in triple else None
                    check(place == int(finish) or (place is None and int(finish) > 3),
                          f"{where}: {name} finished {finish} with {triple}")
                winners.setdefault(copy, []).append(triple[0])
        check(winners.get(1) != winners.get(2), f"the same winners on both copies: {winners}")
    finally:
        shutil.rmtree(work)
    return report()


def report():
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print("the archive's copies name the races of the copies before them")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
