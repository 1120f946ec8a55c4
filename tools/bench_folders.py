#!/usr/bin/env python3
"""Benchmark of pacecard's card folders (not a test): does a card's set-up grow with DIR?

200 cards (copies of the sample card under other names) written by one run into an output folder
that holds no other file (A), and into one that holds 100,000 other files (B), each run with
-f prn so that the folders' set-up, not the writing of pages, is what is timed. Twice: new cards
(before each run, outside the clock, A removed, and B's 200 card folders and their locks removed,
the other files kept), then the same cards again (the folders and locks of the run before kept,
as when a day's cards are run again). Runs alternate A B A B; the figures are the medians of each
and the median of the pair ratios B / A, which the goal holds within 1.5.

Usage: tools/bench_folders.py [build directory] [pairs]   (default: build, 7)
"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

CARDS = 200
OTHERS = 100_000


def main():
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(top, "build"))
    pairs = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    pacecard = os.path.join(build, "pacecard", "pacecard")
    work = tempfile.mkdtemp(prefix="bench_folders.")  # on a disk, not memory, where /tmp is
    try:
        os.chdir(work)
        shutil.copy(os.path.join(top, "pace", "PACE.DAT"), "PACE.DAT")
        cards = []
        for k in range(CARDS):
            name = "C%03d.DRF" % k
            shutil.copy(os.path.join(top, "sample", "SMP1231.DRF"), name)
            cards.append(name)
        os.mkdir("crowded")
        for k in range(OTHERS):
            with open(os.path.join("crowded", "other%06d.txt" % k), "w"):
                pass

        def empty():
            shutil.rmtree("empty", ignore_errors=True)

        def crowded():
            for card in cards:
                stem = card[:-4]
                shutil.rmtree(os.path.join("crowded", stem), ignore_errors=True)
                lock = os.path.join("crowded", "." + stem + ".lock")
                if os.path.exists(lock):
                    os.remove(lock)

        def again():
            pass  # the folders and locks of the run before kept: the cards run again

        def timed(out, before):
            before()
            start = time.perf_counter()
            subprocess.run([pacecard, "-q", "-f", "prn", "-o", out] + cards, check=True,
                           stdout=subprocess.DEVNULL)
            return time.perf_counter() - start

        print("%s: %d cards, -f prn, %d pairs" % (pacecard, CARDS, pairs))
        for what, a, b in (("new cards", empty, crowded), ("the same cards again", again, again)):
            timed("empty", a)  # warm-up, and the run before for "again"
            timed("crowded", b)
            ta, tb = [], []
            for _ in range(pairs):
                ta.append(timed("empty", a))
                tb.append(timed("crowded", b))
            ma, mb = statistics.median(ta), statistics.median(tb)
            ratio = statistics.median(y / x for x, y in zip(ta, tb))
            print("%s:" % what)
            print("  into a folder of no other file:  %.3f s (median)" % ma)
            print("  into a folder of %d files:  %.3f s (median)" % (OTHERS, mb))
            print("  ratio (median of pairs):         %.2f  (goal: at most 1.5)" % ratio)
    finally:
        os.chdir("/")
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
