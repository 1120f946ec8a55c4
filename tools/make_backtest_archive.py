#!/usr/bin/env python3
"""Writes an archive of N cards for the backtest's benchmark, made from a few DRF cards.

Card i of the archive is copy k = i // S of source s = i % S (S sources). Copy 0 is the source
itself. Copy k >= 1 carries its race date (field 2 of every record) k days after the source's
(k * m days when sources share a track code, m chosen so that no two copies of a track meet on
a day), and each horse's most recent past line names the horse's race on copy k - 1: its date
(field 256), the track code (286, field 1 trimmed) and the race number (296, field 3), with that
race's first three finishers (406, 416, 426) and the horse's own finish (616) from one order of
the race's horses: by a hash of the copy number, the track, the race and the name (field 45).
Every horse of a race so gives the same three names, and the winners change from copy to copy.
A horse without a past line keeps its lines empty. Every other byte of a record stays as it is.
The output is the same on every run. Card names are the first three letters of the source's
name and the copy number in four digits (GPX0000.DRF, GPX0001.DRF, ...); sources whose first
three letters are the same take a letter more (GPXA0000.DRF, GPXB0000.DRF).

Usage: tools/make_backtest_archive.py [-n CARDS] OUT [SOURCE.DRF ...]
The sources default to the cards of ../shared/drf when that folder holds any, else to the sample
card sample/SMP1231.DRF. OUT is made; it must not hold anything yet.
"""

import argparse
import datetime
import hashlib
import os
import sys

# The field numbers of readcdf/drf_format.h and the splitting of records: tests/drf_records.py.
TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(TOP, "tests"))
import drf_records as drf  # noqa: E402

# The fields rewritten, counted from 1: race date, then the most recent past line's date, track
# code, race number, first three finishers and the horse's finish.
RACE_DATE = drf.kRaceDate
PAST_DATE = drf.field(drf.kPastRaceDate, 1)
PAST_TRACK = drf.field(drf.kPastTrack, 1)
PAST_RACE = drf.field(drf.kPastRaceNumber, 1)
WINNER = drf.field(drf.kFinisherNames, 1)
SECOND = drf.field(drf.kFinisherNames + drf.kLinesPerRun, 1)
THIRD = drf.field(drf.kFinisherNames + 2 * drf.kLinesPerRun, 1)
FINISH = drf.field(drf.kFinishPosition, 1)
REWRITTEN = (RACE_DATE, PAST_DATE, PAST_TRACK, PAST_RACE, WINNER, SECOND, THIRD, FINISH)
TRACK = drf.kTrack
RACE_NUMBER = drf.kRaceNumber
HORSE_NAME = drf.kHorseName


class ArchiveError(Exception):
    pass


class Record:
    """A source record cut around the fields rewritten: pieces[0] F pieces[1] F ... pieces[8]."""

    def __init__(self, line, where):
        body = line.rstrip(b"\r\n")
        spans = drf.spans(body)
        if len(spans) < FINISH:
            raise ArchiveError(f"{where}: {len(spans)} fields, fewer than {FINISH}")
        field = lambda n: body[spans[n - 1][0]:spans[n - 1][1]]
        self.pieces = []
        at = 0
        for n in REWRITTEN:
            start, end = spans[n - 1]
            self.pieces.append(body[at:start])
            at = end
        self.pieces.append(body[at:] + line[len(body):])
        self.fields = [field(n) for n in REWRITTEN]
        try:
            self.date = datetime.datetime.strptime(drf.unquoted(field(RACE_DATE)).decode("ascii"),
                                                   "%Y%m%d").date()
        except (UnicodeDecodeError, ValueError):
            raise ArchiveError(f"{where}: field {RACE_DATE} is not a date yyyymmdd") from None
        self.track = drf.unquoted(field(TRACK)).strip()
        race = drf.unquoted(field(RACE_NUMBER)).strip()
        self.race = int(race) if race.isdigit() else None
        self.name = drf.unquoted(field(HORSE_NAME))
        # A horse without a past line, or a race without a number, keeps its lines.
        self.has_line = bool(drf.unquoted(field(PAST_DATE)).strip()) and self.race is not None


class Source:
    def __init__(self, path):
        self.path = path
        with open(path, "rb") as f:
            data = f.read()
        lines = data.splitlines(keepends=True)
        self.records = []
        self.blank_lines = {}  # line index -> the line, kept as it is (an empty last line, ...)
        for i, line in enumerate(lines):
            if line.strip(b"\r\n"):
                self.records.append((i, Record(line, f"{path}: line {i + 1}")))
            else:
                self.blank_lines[i] = line
        if not self.records:
            raise ArchiveError(f"{path}: no record")
        self.line_count = len(lines)
        # The races: (date, track, race number) -> the records of its horses, in file order.
        self.races = {}
        for _, record in self.records:
            if record.race is not None:
                self.races.setdefault((record.date, record.track, record.race), []).append(record)


def finish_order(copy, track, race, horses):
    """The race's horses in the order they finished on copy `copy`: by a hash of the copy
    number, the track, the race and the name (the file order among equal hashes)."""
    def key(item):
        i, record = item
        text = b"%d|%s|%d|%s" % (copy, track, race, record.name)
        return hashlib.sha256(text).digest(), i
    return [record for _, record in sorted(enumerate(horses), key=key)]


def ymd(day):
    return day.strftime("%Y%m%d").encode("ascii")


def copy_bytes(source, copy, stride):
    """The bytes of copy `copy` of a source."""
    shift = datetime.timedelta(days=stride * copy)
    before = datetime.timedelta(days=stride * (copy - 1))
    places = {}  # id of a record -> (its finish, [winner, second, third])
    for (_, track, race), horses in source.races.items():
        order = finish_order(copy - 1, track, race, horses)
        names = [drf.quoted(r.name) for r in order[:3]] + [b""] * (3 - min(3, len(order)))
        for finish, record in enumerate(order, 1):
            places[id(record)] = (finish, names)
    out = [None] * source.line_count
    for i, line in source.blank_lines.items():
        out[i] = line
    for i, record in source.records:
        fields = list(record.fields)
        fields[0] = drf.quoted(ymd(record.date + shift))
        if record.has_line:
            finish, names = places[id(record)]
            fields[1] = drf.quoted(ymd(record.date + before))
            fields[2] = drf.quoted(record.track)
            fields[3] = b"%d" % record.race
            fields[4:7] = names
            fields[7] = drf.quoted(b"%d" % finish)
        pieces = record.pieces
        out[i] = b"".join(
            (pieces[0], fields[0], pieces[1], fields[1], pieces[2], fields[2], pieces[3],
             fields[3], pieces[4], fields[4], pieces[5], fields[5], pieces[6], fields[6],
             pieces[7], fields[7], pieces[8]))
    return b"".join(out)


def choose_stride(sources):
    """The days from copy to copy: the least number m at which the race days of sources that
    share a track code differ modulo m (1 when no two share one), so that no two copies of a
    track meet on a day."""
    by_track = {}
    for s, source in enumerate(sources):
        for date, track, _ in source.races:
            by_track.setdefault(track, set()).add((date.toordinal(), s))
    for track, days in by_track.items():
        for day in {day for day, _ in days}:
            both = sorted({s for d, s in days if d == day})
            if len(both) > 1:
                raise ArchiveError(f"{sources[both[0]].path} and {sources[both[1]].path}: races of "
                                   f"track {track.decode('latin-1')} on the same day")
    stride = 1
    while any(len({(day % stride, s) for day, s in days}) != len({day % stride for day, _ in days})
              for days in by_track.values()):
        stride += 1
    return stride


def card_prefixes(sources):
    stems = [os.path.splitext(os.path.basename(s.path))[0] for s in sources]
    heads = [stem[:3].upper() for stem in stems]
    prefixes = []
    for i, head in enumerate(heads):
        same = [j for j, h in enumerate(heads) if h == head]
        letter = "" if len(same) == 1 else "ABCDEFGHIJKLMNOPQRSTUVWXYZ"[same.index(i):][:1]
        prefixes.append(head + letter)
    if len(set(prefixes)) != len(prefixes):
        raise ArchiveError("more than 26 sources share their first three letters")
    return prefixes


def default_sources(top):
    shared = os.path.join(top, "..", "shared", "drf")
    if os.path.isdir(shared):
        cards = sorted(os.path.join(shared, f) for f in os.listdir(shared)
                       if f.upper().endswith(".DRF"))
        if cards:
            return cards
    return [os.path.join(top, "sample", "SMP1231.DRF")]


def write_archive(out, cards, paths):
    if cards < 1:
        raise ArchiveError(f"-n {cards}: give at least one card")
    if os.path.exists(out) and (not os.path.isdir(out) or os.listdir(out)):
        raise ArchiveError(f"{out}: already there and not an empty folder")
    sources = []
    for path in paths:
        try:
            sources.append(Source(path))
        except OSError as e:
            raise ArchiveError(f"{path}: {e.strerror}") from None
    stride = choose_stride(sources)
    prefixes = card_prefixes(sources)
    os.makedirs(out, exist_ok=True)
    total = 0
    for i in range(cards):
        s, copy = i % len(sources), i // len(sources)
        source = sources[s]
        if copy == 0:
            with open(source.path, "rb") as f:
                data = f.read()
        else:
            data = copy_bytes(source, copy, stride)
        with open(os.path.join(out, f"{prefixes[s]}{copy:04d}.DRF"), "wb") as f:
            f.write(data)
        total += len(data)
    return total, len(sources)


def main():
    parser = argparse.ArgumentParser(
        description="Writes an archive of CARDS cards into OUT: copies of the sources with new "
                    "dates whose past lines name the earlier copies' races and their finishers.")
    parser.add_argument("-n", "--cards", type=int, default=200, help="cards to write (200)")
    parser.add_argument("out", help="the folder to make")
    parser.add_argument("sources", nargs="*",
                        help="DRF cards (default: ../shared/drf/*.DRF, else the sample card)")
    args = parser.parse_args()
    try:
        total, count = write_archive(args.out, args.cards, args.sources or default_sources(TOP))
    except ArchiveError as e:
        sys.exit(f"make_backtest_archive: {e}")
    print(f"{args.cards} cards ({total:,} bytes) from {count} source(s) written in {args.out}")


if __name__ == "__main__":
    main()
