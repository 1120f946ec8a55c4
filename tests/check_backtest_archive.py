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


def fields(line):
    """The raw fields of a record, counted from 1 (index 0 unused)."""
    out, at = [None], 0
    while True:
        match = FIELD.match(line, at)
        out.append(match.group())
        at = match.end()
        if at == len(line):
            return out
        assert line[at:at + 1] == b",", f"junk after field {len(out) - 1}"
        at += 1


def text(raw):
    return raw.strip(b'"').strip().decode("latin-1")


def records(path):
    with open(path, "rb") as f:
        data = f.read()
    assert data.endswith(b"\r\n") and b"\n" not in data.replace(b"\r\n", b""), path
    return [fields(line) for line in data.split(b"\r\n")[:-1]]


def main():
    script, sample = sys.argv[1:3]
    work = tempfile.mkdtemp()
    try:
        out = os.path.join(work, "archive")
        subprocess.run([sys.executable, script, "-n", "3", out, sample], check=True,
                       stdout=subprocess.DEVNULL)
        assert sorted(os.listdir(out)) == ["SMP0000.DRF", "SMP0001.DRF", "SMP0002.DRF"], \
            os.listdir(out)
        with open(sample, "rb") as a, open(os.path.join(out, "SMP0000.DRF"), "rb") as b:
            assert a.read() == b.read(), "copy 0 differs from its source"

        source = records(sample)
        day = datetime.date(2026, 12, 31)
        winners = []
        for copy in (1, 2):
            card = records(os.path.join(out, f"SMP{copy:04d}.DRF"))
            assert len(card) == len(source)
            date = (day + datetime.timedelta(days=copy)).strftime("%Y%m%d").encode()
            before = (day + datetime.timedelta(days=copy - 1)).strftime("%Y%m%d").encode()
            races = {}  # race number -> [(name, finish, triple)]
            for n, (old, new) in enumerate(zip(source, card), 1):
                assert len(new) == len(old), f"copy {copy} record {n}: field count"
                assert old[2] == b'"20261231"' and new[2] == b'"' + date + b'"', (copy, n)
                lined = old[256] != b""
                for i in range(1, len(old)):
                    if i not in REWRITTEN or (i != 2 and not lined):
                        assert new[i] == old[i], f"copy {copy} record {n} field {i} changed"
                if not lined:
                    continue
                assert (new[256], new[286], new[296]) == (b'"' + before + b'"', b'"SMP"',
                                                          old[3].strip()), (copy, n)
                races.setdefault(text(old[3]), []).append(
                    (text(old[45]), text(new[616]), tuple(text(new[f])
                                                          for f in (406, 416, 426))))
            assert len(races) == 6, f"copy {copy}: races with lines {sorted(races)}"
            for race, horses in races.items():
                triples = {triple for _, _, triple in horses}
                assert len(triples) == 1, f"copy {copy} race {race}: {triples}"
                triple = triples.pop()
                names = {text(r[45]) for r in source if text(r[3]) == race}
                assert len(set(triple)) == 3 and set(triple) <= names, (copy, race, triple)
                finishes = sorted(int(finish) for _, finish, _ in horses)
                assert len(set(finishes)) == len(finishes) and finishes[-1] <= len(names), \
                    (copy, race, finishes)
                for name, finish, _ in horses:
                    place = triple.index(name) + 1 if name in triple else None
                    assert place == int(finish) or (place is None and int(finish) > 3), \
                        (copy, race, name, finish, triple)
                winners.append(triple[0])
        assert winners[:6] != winners[6:], "the same winners on both copies"
    finally:
        shutil.rmtree(work)
    print("the archive's copies name the races of the copies before them")


if __name__ == "__main__":
    main()
