#!/usr/bin/env python3
"""The Python tests' DRF records (tests/drf_records.py): field numbers read from
readcdf/drf_format.h, records split into their fields and joined again, fields read and written
by number. The expected numbers are the vendor's, as the C++ tests and the archive's tools count
them; the splits are worked out by hand.

Usage: drf_records_test.py
"""

import unittest

import drf_records as drf


class FieldNumbers(unittest.TestCase):
    def test_the_header_gives_the_vendors_numbers(self):
        cases = [("kFieldCount", 1435), ("kLinesPerRun", 10), ("kTrack", 1), ("kRaceDate", 2),
                 ("kRaceNumber", 3), ("kPostPosition", 4), ("kClassification", 11),
                 ("kProgramNumber", 43), ("kHorseName", 45), ("kPastRaceDate", 256),
                 ("kPastTrack", 286), ("kPastRaceNumber", 296), ("kFinisherNames", 406),
                 ("kFinishPosition", 616), ("kFinalTime", 1036), ("kRecordCode", 1434)]
        for name, number in cases:
            with self.subTest(name=name):
                self.assertEqual(getattr(drf, name), number)
                self.assertEqual(drf.NUMBERS[name], number)

    def test_a_line_of_a_run(self):
        cases = [(drf.kPastTrack, 1, 286), (drf.kPastTrack, 10, 295),
                 (drf.kFinisherNames + drf.kLinesPerRun, 1, 416),
                 (drf.kFinisherNames + 2 * drf.kLinesPerRun, 1, 426)]
        for run, line, number in cases:
            with self.subTest(run=run, line=line):
                self.assertEqual(drf.field(run, line), number)

    def test_a_number_in_another_form_stops_the_reading(self):
        for line in ["constexpr int kSum = 1 + 2;", "constexpr int kNext = kTrack + 1;",
                     "constexpr int kSpaced=3;"]:
            with self.subTest(line=line), self.assertRaises(ImportError):
                drf._numbers(line)

    def test_comments_and_other_declarations_are_passed_over(self):
        text = ("// constexpr int kInAComment = 9;\n"
                "constexpr int kRun = 266;  // nine fields\n"
                "constexpr int Field(int run, int line) { return run + line - 1; }\n")
        self.assertEqual(drf._numbers(text), {"kRun": 266})


class Splitting(unittest.TestCase):
    CASES = [
        ("a text with a comma inside, a number, an empty field",
         '"A,B",12,,"x"', ['"A,B"', "12", "", '"x"']),
        ("nothing: one empty field", "", [""]),
        ("an empty last field", "1,", ["1", ""]),
        ("a quote that never closes runs to the end", '1,"open,quote', ["1", '"open,quote']),
        ("text after the closing quote stays in the field", '"a"b,c', ['"a"b', "c"]),
        ("a quote inside a bare field does not quote", 'ab"c,d"', ['ab"c', 'd"']),
        ("bytes give bytes", b'1,"2,3"', [b"1", b'"2,3"']),
    ]

    def test_split(self):
        for what, line, fields in self.CASES:
            with self.subTest(what):
                self.assertEqual(drf.split(line), fields)
                self.assertEqual(drf.Record.parse(line).joined(), line)

    def test_spans_cover_the_fields_and_not_the_commas(self):
        self.assertEqual(drf.spans('"A,B",12,,"x"'), [(0, 5), (6, 8), (9, 9), (10, 13)])


class Records(unittest.TestCase):
    def test_fields_by_number(self):
        record = drf.Record.parse('"SMP","20261231", 1, 2,"QUIET, WILLOW "')
        self.assertEqual(len(record), 5)
        self.assertEqual(record[drf.kTrack], '"SMP"')
        self.assertEqual(record[drf.kPostPosition], " 2")
        self.assertEqual(record.text(5), "QUIET, WILLOW")
        record[drf.kRaceNumber] = " 7"
        record.set_text(drf.kRaceDate, "20270101")
        self.assertEqual(record.joined(), '"SMP","20270101", 7, 2,"QUIET, WILLOW "')

    def test_a_copy_leaves_the_record_as_it_was(self):
        record = drf.Record.parse(b'"SMP",1')
        copy = record.copy()
        copy.set_text(drf.kTrack, b"CPL")
        self.assertEqual((record.joined(), copy.joined()), (b'"SMP",1', b'"CPL",1'))

    def test_quotes(self):
        cases = [('"x"', "x"), ('""', ""), ('"', '"'), ("x", "x"), ('"x', '"x'), (b'"x"', b"x")]
        for raw, text in cases:
            with self.subTest(raw=raw):
                self.assertEqual(drf.unquoted(raw), text)
        self.assertEqual((drf.quoted("x"), drf.quoted(b"")), ('"x"', b'""'))


if __name__ == "__main__":
    unittest.main()
