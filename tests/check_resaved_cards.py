"""Cards as a spreadsheet or an editor saves them give the reports of the vendor's file.

Each card given is saved again in each way below and both programs are run on the original and
on the saving, under the same name: handicap's chain (entry R, the whole card, every report as
proposed) and pacecard (every format). Their screens, standard error, exit status and every file
they leave must be the same, byte for byte.

The savings: Python's csv module reading the card and writing it again (as it quotes by default,
and every field quoted); the card's records changed through tests/drf_records.py as a spreadsheet
changes them (every field's padding trimmed, the race and post alone trimmed, every quote dropped,
numbers written without trailing zeros and leading zeros, the empty last field dropped with the
padding and the quotes, as a spreadsheet drops it: a record of 1434 fields in the vendor's own
quoting is a damaged one, and is read as one); the line
ends LF alone and CR alone; a UTF-8 byte order mark before it and a DOS end-of-file byte after
it. With --libreoffice, LibreOffice's own saving instead (headless, the comma-separated filter
both ways); it exits 77 (skipped) when soffice is not installed.

Prints a table of the savings, one row per card and saving: what changed, per program whether
the outputs are the original's, and where not, which files differ. --table FILE also writes it
there. Exit status 1 when any saving gives other outputs.

Usage: check_resaved_cards.py HANDICAP PACECARD PACE_DAT [--libreoffice] [--table FILE] CARD...
"""

import csv
import filecmp
import io
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import drf_records  # noqa: E402

SKIPPED = 77
ENCODING = "latin-1"  # every byte a character: the bytes come back as they were


def lines_of(data):
    """The records of a card's bytes, without their line ends."""
    return [line for line in re.split(rb"\r\n|\n|\r", data) if line]


def with_records(data, change):
    """The card with `change` applied to each record (a drf_records.Record), CR LF line ends."""
    out = []
    for line in lines_of(data):
        record = drf_records.Record.parse(line)
        change(record)
        out.append(record.joined())
    return b"".join(line + b"\r\n" for line in out)


def each_field(change):
    def apply(record):
        for number in range(1, len(record) + 1):
            record[number] = change(record[number])

    return apply


def trimmed(raw):
    return raw.strip(b" ")


def unquoted_raw(raw):
    return raw if b"," in raw else raw.replace(b'"', b"")


NUMBER = re.compile(rb"^ *(-?)0*(\d*)(?:\.(\d*?)0*)? *$")


def number_another_way(raw):
    """15.00 as 15, 7.50 as 7.5, 0920 as 920, " 1" as 1: as a spreadsheet shows a number."""
    match = NUMBER.match(raw.replace(b'"', b"")) if raw else None
    if not match or not (match.group(2) or match.group(3)):
        return raw
    sign, whole, fraction = match.groups()
    written = sign + (whole or b"0")
    return written + (b"." + fraction if fraction else b"")


def race_and_post_trimmed(record):
    record[drf_records.kRaceNumber] = trimmed(record[drf_records.kRaceNumber])
    record[drf_records.kPostPosition] = trimmed(record[drf_records.kPostPosition])


def last_field_dropped(record):
    record.fields.pop()


def python_csv(data, quoting):
    rows = list(csv.reader(io.StringIO(data.decode(ENCODING), newline="")))
    out = io.StringIO(newline="")
    csv.writer(out, quoting=quoting, lineterminator="\r\n").writerows(rows)
    return out.getvalue().encode(ENCODING)


SAVINGS = [
    ("Python csv, its default quoting", "quotes dropped, CR LF",
     lambda d: python_csv(d, csv.QUOTE_MINIMAL)),
    ("Python csv, every field quoted", "numbers quoted",
     lambda d: python_csv(d, csv.QUOTE_ALL)),
    ("every field's padding trimmed", "race ` 1` as `1`, `  4.00` as `4.00`",
     lambda d: with_records(d, each_field(trimmed))),
    ("race and post trimmed", "race ` 1` as `1`, post ` 2` as `2`",
     lambda d: with_records(d, race_and_post_trimmed)),
    ("every quote dropped", "texts bare (those without a comma)",
     lambda d: with_records(d, each_field(unquoted_raw))),
    ("numbers written another way", "`15.00` as `15`, `7.50` as `7.5`, `0920` as `920`",
     lambda d: with_records(d, each_field(number_another_way))),
    ("last field dropped, padding trimmed, quotes dropped", "1434 fields",
     lambda d: with_records(d, lambda r: (last_field_dropped(r), each_field(trimmed)(r),
                                          each_field(unquoted_raw)(r)))),
    ("LF line ends", "CR LF as LF", lambda d: b"\n".join(lines_of(d)) + b"\n"),
    ("CR line ends", "CR LF as CR", lambda d: b"\r".join(lines_of(d)) + b"\r"),
    ("byte order mark and end-of-file byte", "EF BB BF before, 1A after",
     lambda d: b"\xef\xbb\xbf" + d + b"\x1a"),
]


def libreoffice(data, name, work):
    """The card opened by LibreOffice and saved again as comma-separated text."""
    folder = pathlib.Path(tempfile.mkdtemp(dir=work))
    source = folder / (pathlib.Path(name).stem + ".csv")
    source.write_bytes(data)
    text_filter = "Text - txt - csv (StarCalc)"
    subprocess.run(["soffice", "--headless", f"--infilter={text_filter}:44,34,76,1",
                    "--convert-to", f"csv:{text_filter}:44,34,76,1", "--outdir",
                    str(folder / "saved"), str(source)],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   env=dict(os.environ, HOME=str(folder)))
    return (folder / "saved" / source.name).read_bytes()


def run(program, arguments, answers, card_name, data, pace_dat, folder):
    folder.mkdir(parents=True)
    (folder / card_name).write_bytes(data)
    shutil.copy(pace_dat, folder / "PACE.DAT")
    done = subprocess.run([program] + arguments, cwd=folder, input=answers,
                          capture_output=True, env=dict(os.environ, LPT1=str(folder / "lpt1")))
    (folder / card_name).unlink()
    return done.stdout, done.stderr, done.returncode


def differences(a, b):
    """The outputs that differ between two runs: screen, errors, status, then files."""
    found = [what for what, x, y in zip(("screen", "errors", "status"), a[1], b[1]) if x != y]
    compared = filecmp.dircmp(a[0], b[0])

    def walk(cmp, prefix):
        found.extend(prefix + n for n in cmp.left_only + cmp.right_only + cmp.diff_files)
        for n, sub in cmp.subdirs.items():
            walk(sub, prefix + n + "/")

    walk(compared, "")
    return found


def programs_on(card_name, data, handicap, pacecard, pace_dat, folder):
    answers = f"{card_name}\n4\nR\n\nN\n".encode() + b"\n" * 400
    return {
        "handicap": (folder / "h", run(handicap, [], answers, card_name, data, pace_dat,
                                       folder / "h")),
        "pacecard": (folder / "p", run(pacecard, ["-q", "-o", "out", card_name], b"",
                                       card_name, data, pace_dat, folder / "p")),
    }


def main(argv):
    handicap, pacecard, pace_dat = argv[1:4]
    rest = argv[4:]
    use_libreoffice = "--libreoffice" in rest
    table_file = None
    if "--table" in rest:
        table_file = rest[rest.index("--table") + 1]
        del rest[rest.index("--table"):rest.index("--table") + 2]
    cards = [c for c in rest if c != "--libreoffice"]
    if use_libreoffice and shutil.which("soffice") is None:
        print("skipped: soffice (LibreOffice) is not installed")
        return SKIPPED
    savings = ([("LibreOffice", "its CSV filter both ways", None)] if use_libreoffice
               else SAVINGS)
    rows = ["| card | saving | what changed | bytes changed | handicap same | pacecard same | "
            "outputs that differ |", "|---|---|---|---|---|---|---|"]
    failed = 0
    with tempfile.TemporaryDirectory() as work:
        work = pathlib.Path(work)
        for card in cards:
            name = pathlib.Path(card).name
            data = pathlib.Path(card).read_bytes()
            original = programs_on(name, data, handicap, pacecard, pace_dat,
                                   work / name / "original")
            for k, (saving, changed, save) in enumerate(savings):
                saved = libreoffice(data, name, work) if save is None else save(data)
                runs = programs_on(name, saved, handicap, pacecard, pace_dat,
                                   work / name / str(k))
                same = {p: differences(original[p], runs[p]) for p in runs}
                failed += sum(1 for d in same.values() if d)
                shown = "; ".join(f"{p}: {', '.join(d[:6])}" for p, d in same.items() if d)
                rows.append(f"| {name} | {saving} | {changed} | "
                            f"{'yes' if saved != data else 'no'} | "
                            f"{'yes' if not same['handicap'] else 'NO'} | "
                            f"{'yes' if not same['pacecard'] else 'NO'} | {shown or '-'} |")
    table = "\n".join(rows) + "\n"
    print(table)
    if table_file:
        pathlib.Path(table_file).write_text(table)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
