#!/usr/bin/env python3
"""Writes the seeds of the fuzz targets that read compact DRF files (fuzz/compact_drf.h) and of
the name key's, from the generated test cards (make_sample_card --test-cards DIR).

Usage: tools/compact_fuzz_seeds.py CARDS_DIR OUT_DIR
Writes OUT_DIR/fuzz_card_problems/, OUT_DIR/fuzz_backtest/ and OUT_DIR/fuzz_name_key/, one seed
a file named by its SHA-1, as libFuzzer names its corpus files.
"""
import hashlib
import os
import sys

COPY = b"\x1f"
NEXT_CARD = b"\x1e"


# The fields a seed's copies of a record change: the race and the horse (fields 1 to 50), its
# power rating, and its past lines' date, track, race number and first three finishers.
HORSE_FIELDS = set(range(1, 51)) | {250, 251}
PAST_FIELDS = set(range(256, 266)) | set(range(286, 306)) | set(range(406, 436))


def compact(drf, kept, most_records=None):
    """The card's first record, then each other record of as many fields as a copy of the one
    before with the fields of `kept` it changes; a record of other fields as it stands."""
    lines = drf.split(b"\n")
    tail = lines.pop() if lines else b""
    out, before = [], None
    for line in lines[:most_records]:
        fields = line.split(b",")
        if before is None or len(fields) != len(before):
            out.append(line)
            before = fields
            continue
        edits = [b"%d=%s" % (n, fields[n - 1]) for n in sorted(kept)
                 if n < len(fields) and fields[n - 1] != before[n - 1]]
        out.append(COPY + COPY.join(edits))
        for n in kept:
            if n < len(fields):
                before[n - 1] = fields[n - 1]
    return b"\n".join(out) + b"\n" + (tail if most_records is None else b"")


def write(folder, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, hashlib.sha1(data).hexdigest()), "wb") as f:
        f.write(data)


def field(line, n):
    return line.split(b",")[n - 1].strip(b'"')


def main():
    cards, out = sys.argv[1], sys.argv[2]
    read = lambda name: open(os.path.join(cards, name), "rb").read()
    # The damage reporter: each card of the tests, at NPP 4 (first byte 3), and a few cut short.
    for name in sorted(os.listdir(cards)):
        write(os.path.join(out, "fuzz_card_problems"), b"\x03" + compact(read(name), HORSE_FIELDS))
    write(os.path.join(out, "fuzz_card_problems"),
          b"\x00" + compact(read("CPL0102.DRF"), HORSE_FIELDS, 5))
    # The backtest: the archive's three cards cut to their first records (the first races of the
    # earlier card, and the later cards' horses whose lines give their results).
    archive = [read(n) for n in ("ARC0110.DRF", "RVB0124.DRF", "LKS0207.DRF")]
    for most, npp in ((6, b"\x03"), (5, b"\x00"), (3, b"\x01")):
        write(os.path.join(out, "fuzz_backtest"),
              npp + (b"\n" + NEXT_CARD + b"\n").join(compact(c, HORSE_FIELDS | PAST_FIELDS, most)
                                                  for c in archive))
    # The name key: those of the horses' names of the coupled, formula and archive cards, and the names
    # of the archive's finishers (fields 406 to 435) as its past lines write them, that are not
    # capitals and blanks alone, and one in 16 of those that are.
    names = set()
    for name in ("CPL0102.DRF", "FML0103.DRF", "ARC0110.DRF", "RVB0124.DRF", "LKS0207.DRF"):
        for line in read(name).split(b"\n"):
            if line.count(b",") > 50:
                names.add(field(line, 45))
                if name[:3] in ("RVB", "LKS"):
                    names.update(field(line, n) for n in range(406, 436))
    plain = sorted(n for n in names if n.isupper() and n.replace(b" ", b"").isalpha())
    for name in sorted(names - set(plain)) + plain[::16]:  # a few dozen: the fuzzer makes the rest
        write(os.path.join(out, "fuzz_name_key"), name)


if __name__ == "__main__":
    main()
