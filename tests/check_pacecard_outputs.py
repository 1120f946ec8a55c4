#!/usr/bin/env python3
"""pacecard's spreadsheets and JSON against its reports, read with Python's own csv and json.

Runs pacecard on a card into a scratch folder, then checks that lines.csv and horses.csv have the
documented header rows (and that docs/formats.md lists exactly those columns), that a line
carries its horse's post and program number, that card.json holds the same rows with the same
values (a text as it is, the spreadsheets' apostrophe before a formula aside), and that every
figure the reports print is the spreadsheet's value rounded as the report rounds it: the 32-bit
value rounded half away from zero to the field's decimals, no zero before the point below 1, and
asterisks when it does not fit (an empty cell: a figure that could not be computed).

Usage: check_pacecard_outputs.py PACECARD CARD.DRF PACE.DAT
"""

import csv
import decimal
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile

LINES_HEADER = ("card,race,post,program,horse,line,track,surface,condition,rlgth,t1,t2,t3,l1,l2,"
                "l3,bris,ep,sp,pct_early,s1,s2,s3,s3a,epa,spa,r1,r2,r3,time,bl,line_speed")
HORSES_HEADER = ("card,race,post,program,horse,status,morning_line,run_style,quirin,prime_power,"
                 "lines,avg_s1,avg_s2,avg_s3a,avg_epa,avg_spa,r_s1,r_s2,r_s3a,r_epa,r_spa,"
                 "avg_bris,pct_early,proj_speed,proj_rank,peak_speed,peak_rank")

FORMATS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "docs", "formats.md")

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def float32(text):
    """The 32-bit value a figure's text reads back to, exactly."""
    return struct.unpack("f", struct.pack("f", float(text)))[0]


def fixed(text, width, decimals):
    """A figure as the report writes it in `width` columns with `decimals` decimals."""
    if text == "":
        return "*" * width
    exact = decimal.Decimal(float32(text))
    rounded = exact.copy_abs().quantize(decimal.Decimal(1).scaleb(-decimals),
                                        rounding=decimal.ROUND_HALF_UP)
    digits = f"{rounded:.{decimals}f}"
    if digits.startswith("0") and decimals > 0:
        digits = digits[1:]
    if exact < 0 and rounded != 0:
        digits = "-" + digits
    return digits.rjust(width) if len(digits) <= width else "*" * width


def integer(text, width):
    return text.rjust(width) if len(text) <= width else "*" * width


def columns(line, first, width):
    """Columns `first` to `first + width - 1` of a report line, counted from 1."""
    return line[first - 1:first - 1 + width]


def same_value(csv_text, json_value):
    """A cell and its JSON value: the same text, the spreadsheet's apostrophe before a text that
    would be a formula aside, or the same 32-bit value."""
    if isinstance(json_value, str):
        if json_value[:1] in ("=", "+", "-", "@", "\t", "\r"):
            return csv_text == "'" + json_value
        return csv_text == json_value
    if csv_text == "":
        return json_value is None
    return json_value is not None and float32(csv_text) == float32(repr(json_value))


def line_speed(row, race_length):
    """A line's projected race speed worked out from its EPA and SPA (S3A up to 7.5 furlongs):
    c / D x EPA + (1 - c / D) x late, c the second call's furlongs for today's length D (4 up to
    7.5, 6 to 10, 8 to 12, then 10), in double from the 32-bit figures, rounded to 32 bits."""
    d = float32(race_length)
    c = 10 if d - 12 >= 0 else 8 if d - 10 >= 0 else 6 if d - 7.5 > 0 else 4
    late = row["s3a"] if c == 4 else row["spa"]
    if row["epa"] == "" or late == "":
        return None
    weight = c / d
    return float32(repr(weight * float32(row["epa"]) + (1 - weight) * float32(late)))


def check_peak_lines(number, race_length, race_lines, horses):
    """Each line's line_speed worked out from its figures, each horse's peak_speed the highest of
    its lines' and its peak_rank 1 plus the number of horses with lines whose peak is higher."""
    peaks = {}
    for row in race_lines:
        want = line_speed(row, race_length)
        got = float32(row["line_speed"]) if row["line_speed"] else None
        check(got == want, f"race {number} post {row['post']} line {row['line']}: line_speed "
                           f"{row['line_speed']!r}, worked out {want!r}")
        if want is not None:
            post = int(row["post"])
            peaks[post] = max(peaks.get(post, want), want)
    with_lines = {int(row["post"]) for row in horses if int(row["lines"]) > 0}
    for row in horses:
        post = int(row["post"])
        if int(row["lines"]) == 0:
            check(row["peak_speed"] == "" and row["peak_rank"] == "",
                  f"race {number} post {post}: a peak line without lines")
            continue
        want = peaks.get(post)
        check((float32(row["peak_speed"]) if row["peak_speed"] else None) == want,
              f"race {number} post {post}: peak_speed {row['peak_speed']!r}, worked out {want!r}")
        above = sum(1 for p in with_lines if p in peaks and (want is None or peaks[p] > want))
        check(row["peak_rank"] == str(1 + above),
              f"race {number} post {post}: peak_rank {row['peak_rank']!r}, worked out {1 + above}")


def documented_columns(section):
    """The column names that docs/formats.md lists under the heading `section`, in order."""
    names, inside = [], False
    with open(FORMATS, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#"):
                inside = line.strip() == section
            elif inside and line.startswith("| `"):
                names.append(line.split("|")[1].strip().strip("`"))
    return names


def main():
    pacecard, card, pace_dat = sys.argv[1:4]
    work = tempfile.mkdtemp()
    try:
        shutil.copy(card, work)
        shutil.copy(pace_dat, os.path.join(work, "PACE.DAT"))
        name = os.path.splitext(os.path.basename(card))[0]
        subprocess.run([pacecard, "-q", "-f", "prn,csv,json", "-o", "out",
                        os.path.basename(card)], cwd=work, check=True)
        folder = os.path.join(work, "out", name)
        with open(os.path.join(folder, "lines.csv"), newline="", encoding="utf-8") as f:
            header = f.readline().rstrip("\n")
            check(header == LINES_HEADER, "lines.csv header")
            check(documented_columns("### lines.csv") == header.split(","),
                  "docs/formats.md lists the columns of lines.csv")
            f.seek(0)
            lines = list(csv.DictReader(f))
        with open(os.path.join(folder, "horses.csv"), newline="", encoding="utf-8") as f:
            header = f.readline().rstrip("\n")
            check(header == HORSES_HEADER, "horses.csv header")
            check(documented_columns("### horses.csv") == header.split(","),
                  "docs/formats.md lists the columns of horses.csv")
            f.seek(0)
            horses = list(csv.DictReader(f))
        with open(os.path.join(folder, "card.json"), encoding="utf-8") as f:
            json_text = f.read()
        card_json = json.loads(json_text)
        check(card_json["card"]["name"] == name, "card.json name")
        check(card_json.get("format_version") == 1, "card.json format_version 1")
        # The races are laid out apart and put together: the whole reads as one document,
        # indented one blank a level.
        check(json.dumps(card_json, indent=1, ensure_ascii=False) + "\n" == json_text,
              "card.json laid out as one document")

        # A line carries its horse's post and program number, as horses.csv gives them.
        programs = {(row["race"], row["post"]): row["program"] for row in horses}
        for row in lines:
            check(programs.get((row["race"], row["post"])) == row["program"],
                  f"race {row['race']} post {row['post']}: line program {row['program']!r}")

        json_lines = [row for race in card_json["races"] for row in race["lines"]]
        json_horses = [row for race in card_json["races"] for row in race["horses"]]
        check(len(json_lines) == len(lines) > 0, "as many lines in card.json as in lines.csv")
        check(len(json_horses) == len(horses) > 0, "as many horses in card.json as in horses.csv")
        for rows, json_rows in ((lines, json_lines), (horses, json_horses)):
            for row, json_row in zip(rows, json_rows):
                check(list(row) == list(json_row), "the same names in card.json")
                for key, text in row.items():
                    check(same_value(text, json_row[key]),
                          f"card.json {key} {json_row[key]!r} against {text!r}")

        printed = 0
        for race in card_json["races"]:
            number = race["race"]
            race_lines = [row for row in lines if int(row["race"]) == number]
            race_horses = {int(row["post"]): row for row in horses
                           if int(row["race"]) == number and row["status"] == "starter"}
            check_peak_lines(number, race["race_length"], race_lines,
                             [row for row in horses if int(row["race"]) == number])
            with open(os.path.join(folder, f"{name[:3]}R{number}.PRN"), newline="",
                      encoding="latin-1") as f:
                report = f.read().split("\r\n")[:-1]
            # The detail lines, copied after a blank (a report column is the record's column + 1),
            # up to the segment table's empty line; the copied empty records separate horses.
            end = report.index(" ", 3)
            details = [line for line in report[3:end] if line.strip()]
            check(len(details) == len(race_lines), f"race {number}: a detail line per line")
            for line, row in zip(details, race_lines):
                for key, first, width, decimals in (("t1", 16, 6, 2), ("t2", 23, 6, 2),
                                                    ("t3", 30, 6, 2), ("l1", 37, 5, 2),
                                                    ("l2", 43, 5, 2), ("l3", 49, 5, 2),
                                                    ("rlgth", 66, 5, 1), ("ep", 98, 6, 3),
                                                    ("sp", 105, 6, 3), ("pct_early", 112, 6, 2)):
                    check(columns(line, first + 1, width) == fixed(row[key], width, decimals),
                          f"race {number} detail {key}: {columns(line, first + 1, width)!r} "
                          f"against {row[key]}")
                    printed += 1
                check(columns(line, 4, 2) == integer(row["post"], 2), "detail post")
                check(columns(line, 122, 3) == integer(row["bris"], 3), "detail BRIS")
            # The segment table, in its order.
            heading = next(i for i, line in enumerate(report) if line.startswith(" Post   Horse"))
            segment = report[heading + 1:heading + 1 + len(race_lines)]
            for line, index in zip(segment, race["segment_order"]):
                row = race_lines[index]
                for key, first, width, decimals in (("s1", 16, 6, 2), ("s2", 22, 6, 2),
                                                    ("s3a", 28, 6, 2), ("rlgth", 56, 4, 1),
                                                    ("time", 87, 6, 2), ("bl", 94, 5, 2),
                                                    ("epa", 100, 6, 2), ("spa", 107, 6, 2)):
                    check(columns(line, first, width) == fixed(row[key], width, decimals),
                          f"race {number} segment {key}: {columns(line, first, width)!r} "
                          f"against {row[key]}")
                    printed += 1
                for key, first in (("r1", 35), ("r2", 39), ("r3", 43)):
                    check(columns(line, first, 2) == integer(row[key], 2), f"segment {key}")
            # The averages table: a line per post, starters compared with horses.csv.
            heading = next(i for i, line in enumerate(report) if line.startswith(" Post Races"))
            for line in report[heading + 1:]:
                if not line.strip():
                    break
                row = race_horses.get(int(columns(line, 3, 2)))
                if row is None:
                    continue
                for key, first, width, decimals in (("avg_s1", 24, 6, 2), ("avg_s2", 32, 6, 2),
                                                    ("avg_s3a", 40, 6, 2), ("avg_epa", 61, 6, 2),
                                                    ("avg_spa", 74, 6, 2),
                                                    ("pct_early", 96, 6, 2)):
                    check(columns(line, first, width) == fixed(row[key], width, decimals),
                          f"race {number} averages {key}: {columns(line, first, width)!r} "
                          f"against {row[key]}")
                    printed += 1
                for key, first, width in (("lines", 8, 2), ("r_s1", 48, 2), ("r_s2", 52, 2),
                                          ("r_s3a", 56, 2), ("r_epa", 69, 2), ("r_spa", 83, 2),
                                          ("avg_bris", 89, 3)):
                    check(columns(line, first, width) == integer(row[key], width),
                          f"race {number} averages {key}")
        # Ten figures of each detail line and eight of each segment line, and the averages.
        check(printed > 18 * len(lines) > 0, f"only {printed} figures compared")
    finally:
        shutil.rmtree(work)
    for failure in failures[:20]:
        print(failure, file=sys.stderr)
    print(f"{len(failures)} differences", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
