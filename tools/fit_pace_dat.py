#!/usr/bin/env python3
"""Fits the reference velocity of PACE.DAT to real cards.

PACE replaces a line's first-segment velocity by a reference velocity, reference intercept +
reference slope x today's race length (furlongs), when the line was run more than 2 furlongs
away from today's distance. This script fits that line by least squares to the leaders'
first-segment velocities of the past performance lines in the given DRF files: for every
line, d1 / T1 against its race length RLgth, with the call distances of PACE's figures
(RLgth 7.5 or less: first call 440 yards at the 2-furlong time, else 880 yards at the 4-furlong
time). Only lines that a race file would carry are used: RLgth (yards / 220, one decimal) of at
least 4.5, and times at both calls.

Usage: fit_pace_dat.py [-o PACE.DAT] FILE.DRF...
Writes the four lines of PACE.DAT (values 1 and 2 zero, then intercept and slope, each in the
first 6 columns with 3 decimals, CR LF) to the output file, or to standard output; the fit's
summary goes to standard error.
"""

import argparse
import csv
import decimal
import os
import sys

# The DRF field numbers, from their one definition in readcdf/drf_format.h: tests/drf_records.py.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "tests"))
import drf_records as drf  # noqa: E402

LINES_PER_RECORD = drf.kLinesPerRun
DISTANCE_FIELD = drf.kPastDistance  # yards; a leading minus marks an about distance
TWO_FURLONG_FIELD = drf.kTime2f
FOUR_FURLONG_FIELD = drf.kTime4f
SIX_FURLONG_FIELD = drf.kTime6f
EIGHT_FURLONG_FIELD = drf.kTime8f
TEN_FURLONG_FIELD = drf.kTime10f


def field(record, number, line):
    index = number - 1 + line
    return record[index].strip() if index < len(record) else ""


def number(text):
    try:
        return float(text)
    except ValueError:
        return 0.0


def call_points(rlgth):
    """(d1, field of the first-call time, field of the second-call time) for a race length."""
    if rlgth - 12 >= 0:
        return 880.0, FOUR_FURLONG_FIELD, TEN_FURLONG_FIELD
    if rlgth - 10 >= 0:
        return 880.0, FOUR_FURLONG_FIELD, EIGHT_FURLONG_FIELD
    if rlgth - 7.5 > 0:
        return 880.0, FOUR_FURLONG_FIELD, SIX_FURLONG_FIELD
    return 440.0, TWO_FURLONG_FIELD, FOUR_FURLONG_FIELD


def first_segment_velocities(path):
    """(RLgth, d1 / T1) of every qualifying past performance line of a DRF file."""
    points = []
    with open(path, newline="", encoding="latin-1") as drf:
        for record in csv.reader(drf):
            for line in range(LINES_PER_RECORD):
                yards = abs(number(field(record, DISTANCE_FIELD, line)))
                rlgth = round(yards / 220, 1)
                d1, t1_field, t2_field = call_points(rlgth)
                t1 = number(field(record, t1_field, line))
                t2 = number(field(record, t2_field, line))
                if rlgth >= 4.5 and t1 > 0 and t2 > 0:
                    points.append((rlgth, d1 / t1))
    return points


def least_squares(points):
    n = len(points)
    mean_x = sum(x for x, _ in points) / n
    mean_y = sum(y for _, y in points) / n
    sxx = sum((x - mean_x) ** 2 for x, _ in points)
    sxy = sum((x - mean_x) * (y - mean_y) for x, y in points)
    slope = sxy / sxx
    return mean_y - slope * mean_x, slope


def pace_dat_value(value):
    """A value in 6 columns with 3 decimals, no zero before the point below 1 (.500)."""
    rounded = decimal.Decimal(repr(value)).quantize(decimal.Decimal("0.001"),
                                                    rounding=decimal.ROUND_HALF_UP)
    text = f"{abs(rounded):.3f}"
    if text.startswith("0."):
        text = text[1:]
    if rounded < 0:
        text = "-" + text
    if len(text) > 6:
        raise SystemExit(f"fit_pace_dat: {value} does not fit 6 columns")
    return text.rjust(6)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("-o", "--output", help="the PACE.DAT to write (default: standard output)")
    parser.add_argument("drf_files", nargs="+")
    args = parser.parse_args()

    points = []
    for path in args.drf_files:
        found = first_segment_velocities(path)
        print(f"{path}: {len(found)} lines", file=sys.stderr)
        points += found
    if len(points) < 2 or len({x for x, _ in points}) < 2:
        raise SystemExit("fit_pace_dat: too few lines of different race lengths to fit")
    intercept, slope = least_squares(points)
    print(f"{len(points)} lines, race lengths {min(x for x, _ in points)} to "
          f"{max(x for x, _ in points)} furlongs: velocity = {intercept:.4f} + "
          f"{slope:.4f} x RLgth yards per second", file=sys.stderr)
    print(f"reference intercept {intercept:.3f}, reference slope {slope:.3f}", file=sys.stderr)

    text = "".join(pace_dat_value(v) + "\r\n" for v in (0.0, 0.0, intercept, slope))
    if args.output:
        with open(args.output, "w", newline="") as out:
            out.write(text)
    else:
        sys.stdout.write(text)


if __name__ == "__main__":
    main()
