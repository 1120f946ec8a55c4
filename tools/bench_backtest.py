#!/usr/bin/env python3
"""Benchmark of pacecard's backtest (not a test): whole processes over archives of many cards.

Makes two archives with tools/make_backtest_archive.py in a scratch folder (removed at the end),
of 200 and of 2,000 cards, from the real cards of ../shared/drf when present, else the sample
card. Then:
- time: over the 200 cards, pacecard -q -f prn,csv,json,html --backtest against the same run
  without --backtest, runs alternating A B A B after one warm-up of each, each into a fresh
  output folder made and removed outside the clock; the medians of each and the median of the
  pair ratios, against the goal of 1.5;
- peak memory: the largest resident size of one run over 200 cards and one over 2,000, with and
  without --backtest, and the ratio 2,000 / 200, against the goal of 2 (with each run's time).
pacecard runs with its own number of threads: run this on an otherwise quiet machine.

Usage: tools/bench_backtest.py [--pairs N] [--without-backtest] [build directory]
  (default: build, 11 pairs; --without-backtest times and measures the runs without the flag)
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

FORMATS = "prn,csv,json,html"
SIZES = (200, 2000)


def run(command, output, log):
    """Runs a command into a fresh output folder (made outside the clock): its seconds and its
    peak resident size in bytes."""
    shutil.rmtree(output, ignore_errors=True)
    os.mkdir(output)
    actions = [(os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0),
               (os.POSIX_SPAWN_OPEN, 2, log, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)]
    start = time.perf_counter()
    pid = os.posix_spawn(command[0], command, os.environ, file_actions=actions)
    _, status, usage = os.wait4(pid, 0)
    seconds = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        with open(log, errors="replace") as f:
            sys.exit(f"bench_backtest: {' '.join(command[:6])} ... failed "
                     f"({os.waitstatus_to_exitcode(status)}):\n{f.read()[-2000:]}")
    return seconds, usage.ru_maxrss * 1024  # Linux gives kilobytes


def main():
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description="Benchmark of pacecard --backtest (not a test).")
    parser.add_argument("build", nargs="?", default=os.path.join(top, "build"),
                        help="the build directory (build)")
    parser.add_argument("--pairs", type=int, default=11, help="timed pairs of runs (11)")
    parser.add_argument("--without-backtest", action="store_true",
                        help="only the runs without --backtest")
    args = parser.parse_args()
    pacecard = os.path.join(os.path.abspath(args.build), "pacecard", "pacecard")
    if not os.access(pacecard, os.X_OK):
        sys.exit(f"bench_backtest: {pacecard}: no such program (build it first)")
    usage = subprocess.run([pacecard, "--help"], capture_output=True, text=True).stdout
    if not args.without_backtest and "--backtest" not in usage:
        sys.exit(f"bench_backtest: {pacecard} has no --backtest: give --without-backtest")

    work = tempfile.mkdtemp(prefix="bench_backtest.")
    try:
        shutil.copy(os.path.join(top, "pace", "PACE.DAT"), os.path.join(work, "PACE.DAT"))
        os.chdir(work)
        cards = {}
        for size in SIZES:
            folder = os.path.join(work, f"cards{size}")
            subprocess.run([sys.executable, os.path.join(top, "tools", "make_backtest_archive.py"),
                            "-n", str(size), folder], check=True, stdout=subprocess.DEVNULL)
            cards[size] = [os.path.join(folder, f) for f in sorted(os.listdir(folder))]
            total = sum(os.path.getsize(f) for f in cards[size])
            print(f"archive of {size:,} cards: {total:,} bytes")
        load = os.getloadavg()[0]
        print(f"{os.cpu_count()} processors, load average {load:.1f} at the start")

        output, errors = os.path.join(work, "out"), os.path.join(work, "stderr.txt")

        def command(size, backtest):
            return ([pacecard, "-q", "-f", FORMATS] + (["--backtest"] if backtest else []) +
                    ["-o", output] + cards[size])

        kinds = [False] if args.without_backtest else [True, False]
        times = {kind: [] for kind in kinds}
        for kind in kinds:  # warm-up
            run(command(SIZES[0], kind), output, errors)
        for _ in range(args.pairs):
            for kind in kinds:
                times[kind].append(run(command(SIZES[0], kind), output, errors)[0])
        print(f"{SIZES[0]} cards, -f {FORMATS}, {args.pairs} runs each:")
        if args.without_backtest:
            print(f"  without --backtest {statistics.median(times[False]) * 1e3:8.1f} ms")
        else:
            ratio = statistics.median(a / b for a, b in zip(times[True], times[False]))
            print(f"  --backtest {statistics.median(times[True]) * 1e3:8.1f} ms   without "
                  f"{statistics.median(times[False]) * 1e3:8.1f} ms   ratio {ratio:.2f} "
                  f"(goal: at most 1.5, {'met' if ratio <= 1.5 else 'NOT met'})")

        print("peak memory (largest resident size) of one run, and its time:")
        for kind in kinds:
            peaks = []
            for size in SIZES:
                seconds, peak = run(command(size, kind), output, errors)
                peaks.append(peak)
                print(f"  {'--backtest' if kind else 'without --backtest':<18} {size:>5,} cards "
                      f"{peak / 2**20:8.1f} MB {seconds:7.2f} s")
            ratio = peaks[1] / peaks[0]
            print(f"  {'':<18} {SIZES[1]:,} / {SIZES[0]}: {ratio:.2f} "
                  f"(goal: at most 2, {'met' if ratio <= 2 else 'NOT met'})")
    finally:
        os.chdir("/")
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
