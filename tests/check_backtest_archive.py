#!/usr/bin/env python3
"""The benchmark archive of the backtest (tools/make_backtest_archive.py), read back: three
copies of the sample card, copy 0 the card itself, copies 1 and 2 a day and two days later, each
horse's most recent past line naming its race of the copy before with one triple of finishers
given by every horse of the race, the horse's own finish in step, every other field as it was.

Usage: check_backtest_archive.py MAKE_BACKTEST_ARCHIVE.py SAMPLE.DRF
"""

import datetime
import os
import re
import shutil
import subprocess
import sys
import tempfile

FIELD = re.compile(rb'"[^"]*"|[^,]*')  # a quoted text (commas and all) or a bare value
REWRITTEN = {2, 256, 286, 296, 406, 416, 426, 616}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def fields(line):
    """The raw fields of a record, counted from 1 (index 0 unused)."""
    out, at = [None], 0
    while True:
        match = FIELD.match(line, at)
        out.append(match.group())
        at = match.end()
        if at == len(line) or line[at:at + 1] != b",":
            return out
        at += 1


def text(raw):
    return raw.strip(b'"').strip().decode("latin-1")


def records(path):
    with open(path, "rb") as f:
        data = f.read()
    check(data.endswith(b"\r\n") and b"\n" not in data.replace(b"\r\n", b""),
          f"{path}: not CR LF lines")
    return [fields(line) for line in data.split(b"\r\n")[:-1]]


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
                if not check(len(new) == len(old), f"{where}: {len(new) - 1} fields"):
                    continue
                check(old[2] == b'"20261231"' and new[2] == date, f"{where}: date {new[2]}")
                lined = old[256] != b""
                changed = [i for i in range(1, len(old)) if new[i] != old[i] and
                           (i not in REWRITTEN or (i != 2 and not lined))]
                check(not changed, f"{where}: fields {changed} changed")
                if not lined:
                    continue
                check((new[256], new[286], new[296]) == (before, b'"SMP"', old[3].strip()),
                      f"{where}: line 1 names {new[256]}, {new[286]}, race {new[296]}")
                races.setdefault(int(text(old[3])), []).append(
                    (text(old[45]), text(new[616]), tuple(text(new[f]) for f in (406, 416, 426))))
            check(sorted(races) == [1, 2, 3, 4, 5, 6], f"copy {copy}: races {sorted(races)}")
            for race, horses in sorted(races.items()):
                where = f"copy {copy} race {race}"
                triples = {triple for _, _, triple in horses}
                if not check(len(triples) == 1, f"{where}: finishers {triples}"):
                    continue
                triple = triples.pop()
                field = {text(r[45]) for r in source if int(text(r[3])) == race}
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
