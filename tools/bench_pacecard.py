#!/usr/bin/env python3
"""Benchmark of pacecard (not a test): whole processes, paired runs against a plain copy.

On the largest real card of ../shared/drf when present (else the sample card), each run writing
into a fresh output folder (made and removed outside the clock): pacecard -f prn against `cp` of
the card into a fresh folder, pacecard -f prn,csv,json against the same copy, and -f prn,html
against -f prn; runs alternate A B A B and the figure is the median of the pair ratios, with the
medians of each. Then peak memory, and twelve copies of the card (under other names) with -j 4
against -j 1.

Usage: tools/bench_pacecard.py [build directory]   (default: build)
"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

PAIRS = 31


def timed(command, before):
    before()
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start


def paired(a, b, before_a, before_b):
    """Median seconds of A and of B, and the median of the ratios A / B, pair by pair."""
    timed(a, before_a)  # warm-up
    timed(b, before_b)
    ta, tb = [], []
    for _ in range(PAIRS):
        ta.append(timed(a, before_a))
        tb.append(timed(b, before_b))
    return (statistics.median(ta), statistics.median(tb),
            statistics.median(x / y for x, y in zip(ta, tb)))


def main():
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(top, "build"))
    pacecard = os.path.join(build, "pacecard", "pacecard")
    shared = os.path.join(top, "..", "shared", "drf")
    cards = sorted((os.path.join(shared, f) for f in os.listdir(shared) if f.endswith(".DRF")),
                   key=os.path.getsize) if os.path.isdir(shared) else []
    card = cards[-1] if cards else os.path.join(top, "sample", "SMP1231.DRF")
    work = tempfile.mkdtemp()
    try:
        os.chdir(work)
        shutil.copy(card, "CARD.DRF")
        shutil.copy(os.path.join(top, "pace", "PACE.DAT"), "PACE.DAT")

        def fresh(folder):
            def make():
                shutil.rmtree(folder, ignore_errors=True)
                os.mkdir(folder)
            return make

        def pace(formats):
            return [pacecard, "-q", "-f", formats, "-o", "out", "CARD.DRF"]

        copy = ["cp", "CARD.DRF", "copy/"]
        print(f"card: {card} ({os.path.getsize(card):,} bytes), {PAIRS} pairs each")
        for formats in ("prn", "prn,csv,json"):
            a, b, ratio = paired(pace(formats), copy, fresh("out"), fresh("copy"))
            print(f"pacecard -f {formats:<13} {a * 1e3:6.2f} ms   cp {b * 1e3:5.2f} ms   "
                  f"ratio {ratio:.2f}")
        a, b, ratio = paired(pace("prn,html"), pace("prn"), fresh("out"), fresh("out"))
        print(f"pacecard -f prn,html      {a * 1e3:6.2f} ms   -f prn {b * 1e3:5.2f} ms   "
              f"html adds {(ratio - 1) * 100:.0f} % of -f prn")
        fresh("out")()
        peak = subprocess.run(["/usr/bin/time", "-f", "%M"] + pace("prn,csv,json,html"),
                              check=True, stderr=subprocess.PIPE, text=True).stderr.split()[-1]
        print(f"peak memory, all formats: {int(peak) / 1024:.1f} MB")

        names = []
        for i in range(12):
            name = f"C{i:02d}{os.path.basename(card)[3:]}"
            shutil.copy("CARD.DRF", name)
            names.append(name)
        many = lambda jobs: [pacecard, "-q", "-j", str(jobs), "-f", "prn,csv,json", "-o", "out"] + names
        a, b, ratio = paired(many(4), many(1), fresh("out"), fresh("out"))
        print(f"12 cards: -j 4 {a * 1e3:6.1f} ms   -j 1 {b * 1e3:6.1f} ms   ratio {ratio:.2f}")
    finally:
        os.chdir("/")
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
