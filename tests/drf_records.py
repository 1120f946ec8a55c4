"""DRF records for the Python tests and tools: the one place in Python that reads and builds them.

The field numbers come from their one definition, readcdf/drf_format.h: every line
`constexpr int kName = N;` of it becomes a name of this module with the same spelling
(drf_records.kHorseName == 45), so a field is found by the same name in C++ and in Python, and
field(run, line) is drf::Field: the field of past performance line `line` (1 = the most recent)
of the run that starts at `run`.

A record is split into its fields as they stand in the file, a text with its double quotes
(split, spans), and Record reads and writes them by field number, counted from 1 as the header
counts them, and joins them again (joined). Texts and bytes both work: a record of bytes gives
fields of bytes.

Used by tests/pages_browser_test.py, tests/backtest_page_browser_test.py,
tests/check_backtest_archive.py, tools/make_backtest_archive.py and tools/fit_pace_dat.py. The C++
tests' counterpart is readcdf::DrfRecord (readcdf/drf_record.h).
"""

import pathlib
import re

HEADER = pathlib.Path(__file__).resolve().parent.parent / "readcdf" / "drf_format.h"
_CONSTANT = re.compile(r"constexpr int (k\w+) = (\d+);")


def _numbers(text):
    """The numbers of the header's `constexpr int kName = N;` lines. A line that declares such a
    number in any other form stops the import, rather than leave a field unknown here."""
    numbers = {}
    for line in text.splitlines():
        declaration = line.split("//")[0].strip()
        if not declaration.startswith("constexpr int k"):
            continue
        match = _CONSTANT.fullmatch(declaration)
        if not match:
            raise ImportError(f"{HEADER}: not of the form 'constexpr int kName = N;': {line}")
        numbers[match.group(1)] = int(match.group(2))
    return numbers


NUMBERS = _numbers(HEADER.read_text(encoding="utf-8"))  # name -> number, kTrack -> 1, ...
globals().update(NUMBERS)


def field(run, line):
    """The field of past performance line `line` (1 = the most recent) of the run at `run`."""
    return run + line - 1


def _marks(record):
    return ('"', ",") if isinstance(record, str) else (b'"', b",")


def spans(record):
    """The (start, end) of each field of a record without its line end: fields are separated by
    commas, but a field that starts with a double quote runs to the next quote first, so a
    quoted text may hold commas (a quote with no closing one runs to the end)."""
    quote, comma = _marks(record)
    found = []
    start = 0
    size = len(record)
    while True:
        end = start
        if record.startswith(quote, start):
            close = record.find(quote, start + 1)
            end = size if close < 0 else close + 1
        next_comma = record.find(comma, end)
        if next_comma < 0:
            found.append((start, size))
            return found
        found.append((start, next_comma))
        start = next_comma + 1


def split(record):
    """The fields of a record without its line end, as they stand (quotes kept); index 0 is
    field 1."""
    return [record[start:end] for start, end in spans(record)]


def unquoted(raw):
    """A field without its double quotes, when it has them at both ends."""
    quote, _ = _marks(raw)
    return raw[1:-1] if len(raw) >= 2 and raw.startswith(quote) and raw.endswith(quote) else raw


def quoted(text):
    """A text as the vendor writes it in its field: in double quotes."""
    quote, _ = _marks(text)
    return quote + text + quote


class Record:
    """A record's fields as they stand in the file, read and written by field number (1 to
    1435, the numbers of this module); joined() gives the record again, without a line end."""

    def __init__(self, fields):
        self.fields = list(fields)

    @classmethod
    def parse(cls, line):
        """The record of a line of the file, given without its line end."""
        return cls(split(line))

    def __getitem__(self, number):
        return self.fields[number - 1]

    def __setitem__(self, number, as_written):
        self.fields[number - 1] = as_written

    def __len__(self):
        return len(self.fields)

    def copy(self):
        return Record(self.fields)

    def text(self, number):
        """The field's text: without its quotes and without the blanks around it."""
        return unquoted(self[number].strip()).strip()

    def set_text(self, number, text):
        self[number] = quoted(text)

    def joined(self):
        _, comma = _marks(self.fields[0]) if self.fields else (None, ",")
        return comma.join(self.fields)
