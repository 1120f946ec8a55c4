#!/usr/bin/env python3
"""The Windows programs printing through the Windows spooler, under Wine, into a real CUPS queue.

With LPT1 unset the printer is the Windows default printer: Wine's spooler hands each job to
CUPS. The queue "handicap-raw" that tools/start_print_spooler.sh sets up appends every job's
bytes to a file (the jobs' titles are asked of the scheduler, by IPP); "handicap-refused"
refuses every job. The test makes
handicap-raw the default printer of the build's Wine prefix, and checks that:
  - the dialogue's printer route, prnsetup and `pacecard -p` bring to the queue exactly the bytes
    that LPT1 set to a plain file gets, which for the dialogue is its DOS-file report as a line
    printer prints it (the carriage control of console/line_device.h, worked out here), one job
    per report, titled with the race;
  - LPT1 set to an installed printer's name is that printer, whatever the default is;
  - a refused job and a stopped scheduler (no default printer then) are printer failures that name
    the printer and end the run, every file written before them kept.

Wine takes the default printer from CUPS at every start of a program (CUPS's own default, else its
first queue) and writes it into the prefix's registry (HKCU\\...\\Windows, "Device"), over any
value put there. So the default is set both ways: the registry value is written, and each run is
given CUPS's default for its user (the PRINTER variable); the test then reads the registry value
back. A stopped scheduler is, to the program, a scheduler it cannot reach: the runs of that case
are pointed at a socket where none listens (CUPS_SERVER), which leaves the machine's scheduler to
the other tests.

Every Wine program that starts in a prefix sets its default printer so, and the other tests'
programs start in the build's prefix all the time: the test runs the programs under Wine itself
in a prefix of its own (WINE_PREFIX, made by wineboot when it is not there). The queue is the
machine's, and other runs may print to it meanwhile: a case whose queue got a job that is not the
case's own is tried again, up to five times, then fails.

Usage: wine_spooler_test.py WINE_PREFIX HANDICAP_EXE PRNSETUP_EXE PACECARD_EXE PACE_DAT CARD
Exit status 77 (not run) when the scheduler or the queues are missing and CI is not set; with CI
set that is a failure.
"""

import getpass
import os
import struct
import subprocess
import sys
import tempfile
import time
import urllib.request

QUEUE = "handicap-raw"
REFUSED = "handicap-refused"
DEVICE_PREFIX = f"device for {QUEUE}: handicap-capture:"
WINDOWS_KEY = r"HKCU\Software\Microsoft\Windows NT\CurrentVersion\Windows"
WAIT_SECONDS = 30
# How the titles of the programs' jobs begin.
OUR_TITLES = ("handicap: ", "pacecard: ", "prnsetup: ")

# Answers that bring handicap to PACE (entry P) on the card's first race file, to the printer
# ("n") or to the DOS file (the default), with PACE.DAT, and stop after the race.
DIALOGUE_TO_PRINTER = "SMP1231.DRF\n4\nP\n\nn\n\nN\n"
DIALOGUE_TO_FILE = "SMP1231.DRF\n4\nP\n\n\n\nN\n"


def not_run(why):
    message = f"wine_spooler_test: {why}: start it, as root, with tools/start_print_spooler.sh"
    print(message, file=sys.stderr)
    sys.exit(1 if os.environ.get("CI") else 77)


def command(*arguments, environment=None):
    return subprocess.run(arguments, capture_output=True, text=True,
                          env=dict(os.environ, **dict({"LC_ALL": "C"}, **(environment or {}))))


def queue_file():
    """The file the queue's jobs are appended to."""
    scheduler = command("lpstat", "-r")
    if scheduler.returncode != 0 or scheduler.stdout != "scheduler is running\n":
        not_run("cupsd is not running")
    devices = command("lpstat", "-v", QUEUE)
    if devices.returncode != 0 or not devices.stdout.startswith(DEVICE_PREFIX):
        not_run(f"cupsd has no queue {QUEUE}")
    refused = command("lpstat", "-a", REFUSED)
    if refused.returncode != 0 or "not accepting" not in refused.stdout:
        not_run(f"cupsd has no queue {REFUSED} that refuses jobs")
    return devices.stdout[len(DEVICE_PREFIX):].splitlines()[0]


def ipp_attribute(tag, name, value):
    name, value = name.encode(), value.encode()
    return bytes([tag]) + struct.pack(">H", len(name)) + name + struct.pack(">H", len(value)) + value


def completed_jobs():
    """The queue's completed jobs, {job id: title}, by an IPP Get-Jobs request to the scheduler
    (RFC 8011: a version, the operation, a request id, then tagged attributes)."""
    request = (b"\x02\x00" + struct.pack(">HI", 0x000A, 1) + b"\x01"
               + ipp_attribute(0x47, "attributes-charset", "utf-8")
               + ipp_attribute(0x48, "attributes-natural-language", "en")
               + ipp_attribute(0x45, "printer-uri", f"ipp://localhost/printers/{QUEUE}")
               + ipp_attribute(0x42, "requesting-user-name", getpass.getuser())
               + ipp_attribute(0x44, "which-jobs", "completed")
               + ipp_attribute(0x44, "requested-attributes", "job-id")
               + ipp_attribute(0x44, "", "job-name") + b"\x03")
    # The scheduler answers for the jobs it has loaded: lpstat's listing of the completed jobs has
    # it load those finished since.
    command("lpstat", "-W", "completed", "-o", QUEUE)
    reply = urllib.request.urlopen(urllib.request.Request(
        f"http://localhost:631/printers/{QUEUE}", request, {"Content-Type": "application/ipp"}),
        timeout=10).read()
    assert struct.unpack(">H", reply[2:4])[0] == 0, f"Get-Jobs failed: {reply[:16]!r}"
    jobs, job, at = {}, None, 8
    while at < len(reply) and reply[at] != 0x03:
        tag, at = reply[at], at + 1
        if tag < 0x10:  # a group: the next job's attributes begin with 2
            job = {} if tag == 0x02 else None
            continue
        size = struct.unpack(">H", reply[at:at + 2])[0]
        name, at = reply[at + 2:at + 2 + size].decode(), at + 2 + size
        size = struct.unpack(">H", reply[at:at + 2])[0]
        value, at = reply[at + 2:at + 2 + size], at + 2 + size
        if job is not None and name in ("job-id", "job-name"):
            job[name] = value
            if len(job) == 2:
                jobs[struct.unpack(">i", job["job-id"])[0]] = job["job-name"].decode()
    return jobs


def wait_for_queue():
    give_up = time.monotonic() + WAIT_SECONDS
    while time.monotonic() < give_up:
        jobs = command("lpstat", "-o", QUEUE)
        if jobs.returncode == 0 and jobs.stdout == "":
            return
        time.sleep(0.05)
    sys.exit(f"the queue still holds jobs after {WAIT_SECONDS} s:\n"
             + command("lpstat", "-o", QUEUE, "-p", QUEUE).stdout)


def as_line_printer_prints(report):
    """The bytes a line printer gets for the records of a DOS-file report, then the page eject the
    printer route ends a report with: before a record's text, blank: CR LF when a line is open;
    "0": CR LF CR LF when open, else CR LF; "1": CR LF FF BS SP CR; "+": CR; closed: CR LF."""
    records = report.split(b"\r\n")
    assert records[-1] == b"", "a DOS-file report ends with a line's end"
    printed, line_open = b"", False
    for record in records[:-1] + [b"1"]:
        control, text = record[:1], record[1:]
        if control == b"0":
            printed += b"\r\n\r\n" if line_open else b"\r\n"
        elif control == b"1":
            printed += b"\r\n\f\b \r"
        elif control == b"+":
            printed += b"\r"
        elif line_open:
            printed += b"\r\n"
        printed += text
        line_open = True
    return printed + (b"\r\n" if line_open else b"")


class Test:
    def __init__(self, arguments):
        (self.prefix, self.handicap, self.prnsetup, self.pacecard, pace_dat, card) = arguments
        self.prefix = os.path.abspath(self.prefix)
        self.wine = {"WINEPREFIX": self.prefix, "WINEDEBUG": "-all", "LC_ALL": "C.UTF-8"}
        if not os.path.exists(os.path.join(self.prefix, "system.reg")):
            subprocess.run(["wineboot", "-i"], env=dict(os.environ, **self.wine),
                           capture_output=True)
            subprocess.run(["wineserver", "-w"], env=dict(os.environ, **self.wine))
            assert os.path.exists(os.path.join(self.prefix, "system.reg")), \
                f"wineboot could not make the Wine prefix {self.prefix}"
        self.pace_dat = open(pace_dat, "rb").read()
        self.card = open(card, "rb").read()
        self.demo_answers = open(os.path.join(os.path.dirname(card), "demo.answers")).read()
        self.output = queue_file()
        self.scratch = tempfile.mkdtemp(prefix="wine_spooler_")
        self.failures = []

    def check(self, condition, what):
        if not condition:
            self.failures.append(what)
            print("FAILED: " + what, file=sys.stderr)

    def folder(self, name):
        """A folder with the card and PACE.DAT, the sample's answers run in it: the card file, the
    race files and the reports on DOS files."""
        path = os.path.join(self.scratch, name)
        os.makedirs(path)
        open(os.path.join(path, "SMP1231.DRF"), "wb").write(self.card)
        open(os.path.join(path, "PACE.DAT"), "wb").write(self.pace_dat)
        read = self.run(self.handicap, path, self.demo_answers, {"LPT1": "unused.out"})
        assert read.returncode == 0, read.stderr
        return path

    def run(self, program, folder, answers="", environment=None, arguments=()):
        environment = dict(environment or {})
        env = {k: v for k, v in os.environ.items() if k not in ("LPT1", "PRINTER", "LPDEST")}
        env.update(self.wine)
        env.update(environment)
        return subprocess.run(["wine", program, *arguments], cwd=folder,
                              input=answers.encode(), capture_output=True, env=env)

    def spooled(self, program, folder, answers="", environment=None, arguments=(), jobs=1):
        """spooled_once, tried again while another run's jobs came to the queue meanwhile."""
        for _ in range(5):
            run, received, titles = self.spooled_once(program, folder, answers, environment,
                                                      arguments, jobs)
            if all(title.startswith(OUR_TITLES) for title in titles.splitlines()):
                return run, received, titles
            print(f"another run printed to {QUEUE} meanwhile ({titles!r}): trying again",
                  file=sys.stderr)
        return run, received, titles

    def spooled_once(self, program, folder, answers, environment, arguments, jobs):
        """The run, the bytes that reached the queue meanwhile, and the titles of its jobs, one a
        line, in the order of the jobs. Wine may hand the last job to the scheduler a moment
        after the program has ended: the `jobs` expected are waited for (with none expected, a
        second, in which a job sent by mistake would show)."""
        wait_for_queue()
        open(self.output, "wb").close()
        before = max(completed_jobs(), default=0)
        run = self.run(program, folder, answers, environment, arguments)
        give_up = time.monotonic() + (WAIT_SECONDS if jobs else 1)
        while True:
            wait_for_queue()
            done = completed_jobs()
            new = [job for job in sorted(done) if job > before]
            if len(new) >= jobs and jobs or time.monotonic() > give_up:
                break
            time.sleep(0.1)
        titles = "".join(done[job] + "\n" for job in new)
        return run, open(self.output, "rb").read(), titles

    def default_printer_in_registry(self):
        query = command("wine", "reg", "query", WINDOWS_KEY, "/v", "Device",
                        environment=self.wine)
        for line in query.stdout.splitlines():
            if line.strip().startswith("Device"):
                return line.split("REG_SZ", 1)[1].strip()
        return ""

    def test_default_printer(self):
        # The registry value as the Windows control panel writes it.
        written = command("wine", "reg", "add", WINDOWS_KEY, "/v", "Device", "/t", "REG_SZ", "/d",
                          f"{QUEUE},winspool,Ne00:", "/f",
                          environment=self.wine)
        assert written.returncode == 0, written.stdout + written.stderr
        default = {"PRINTER": QUEUE}

        # The dialogue: its DOS-file report, the same route to a plain file, and to the printer.
        folder = self.folder("dialogue")
        to_file = self.run(self.handicap, folder, DIALOGUE_TO_FILE)
        assert to_file.returncode == 0, to_file.stderr
        report = open(os.path.join(folder, "SMPR1.PRN"), "rb").read()
        plain = self.run(self.handicap, folder, DIALOGUE_TO_PRINTER, {"LPT1": "printer.out"})
        assert plain.returncode == 0, plain.stderr
        lpt1_file = open(os.path.join(folder, "printer.out"), "rb").read()
        run, received, titles = self.spooled(self.handicap, folder, DIALOGUE_TO_PRINTER, default)
        self.check(run.returncode == 0, f"the dialogue's printer route: {run.stdout[-300:]!r}")
        self.check(self.default_printer_in_registry().startswith(QUEUE + ","),
                   f"the prefix's default printer is {self.default_printer_in_registry()!r}")
        self.check(received == as_line_printer_prints(report),
                   "the queue received the DOS-file report as a line printer prints it")
        self.check(received == lpt1_file, "the queue received what LPT1 as a plain file gets")
        self.check(titles == "handicap: SMPR1.TMP\n", f"the dialogue's job title: {titles!r}")
        self.keep("dialogue", received, report, lpt1_file)

        # prnsetup: the dot-matrix printer's condensed print.
        run, received, titles = self.spooled(self.prnsetup, folder, "N\n", default)
        self.check(run.returncode == 0 and received == b"\x1b\x0f\r\n",
                   f"prnsetup's bytes: {received!r}")
        self.check(titles == "prnsetup: printer set-up\n", f"prnsetup's job title: {titles!r}")

        # pacecard -p: a job per race, in race order, each its report as the plain file gets it.
        plain = self.run(self.pacecard, folder, "", {"LPT1": "pacecard.out"},
                         ["-q", "-p", "-f", "prn", "-o", "plain", "SMP1231.DRF"])
        assert plain.returncode == 0, plain.stderr
        lpt1_file = open(os.path.join(folder, "pacecard.out"), "rb").read()
        run, received, titles = self.spooled(self.pacecard, folder, "", default,
                                             ["-q", "-p", "-f", "prn", "-o", "spooled",
                                              "SMP1231.DRF"], jobs=6)
        self.check(run.returncode == 0, f"pacecard -p: {run.stderr!r}")
        self.check(received == lpt1_file and received.count(b"\f") == 6,
                   "pacecard's six reports reached the queue as the plain file got them")
        self.check(titles == "".join(f"pacecard: SMP1231 race {race}\n" for race in range(1, 7)),
                   f"pacecard's job titles: {titles!r}")

        # LPT1 naming an installed printer: that printer, not the default (which refuses).
        run, received, _ = self.spooled(self.handicap, folder, DIALOGUE_TO_PRINTER,
                                        {"PRINTER": REFUSED, "LPT1": QUEUE})
        self.check(run.returncode == 0 and received == as_line_printer_prints(report),
                   "LPT1 naming the queue printed the report there")
        # A name that no printer has is a file, as before.
        run = self.run(self.prnsetup, folder, "N\n", {"PRINTER": QUEUE, "LPT1": "Office Laser"})
        self.check(run.returncode == 0 and
                   open(os.path.join(folder, "Office Laser"), "rb").read() == b"\x1b\x0f\r\n",
                   "LPT1 naming no printer wrote the file of that name")

    def test_printer_failures(self):
        stopped = {"CUPS_SERVER": os.path.join(self.scratch, "no-scheduler.sock")}
        for name, environment, printer in [
                ("refused", {"PRINTER": REFUSED}, REFUSED + " (the Windows spooler refused the job)"),
                ("named_refused", {"PRINTER": QUEUE, "LPT1": REFUSED},
                 REFUSED + " (the Windows spooler refused the job)"),
                ("stopped", stopped,
                 "the Windows default printer (no printer is set as the default)")]:
            folder = self.folder(name)
            before = {entry: open(os.path.join(folder, entry), "rb").read()
                      for entry in os.listdir(folder)
                      if entry.endswith((".DRF", ".INP", ".TMP", ".PRN", ".DAT"))}
            run, received, titles = self.spooled(self.handicap, folder, DIALOGUE_TO_PRINTER,
                                                 environment, jobs=0)
            screen = run.stdout.decode()
            self.check(run.returncode == 1, f"{name}: the dialogue's exit status {run.returncode}")
            self.check(screen.endswith(" Cannot Open Printer " + printer + "\r\n\r\n")
                       or screen.endswith(" Cannot Open Printer " + printer + "\n\n"),
                       f"{name}: the dialogue ends with {screen[-160:]!r}")
            self.check(received == b"" and titles == "",
                       f"{name}: the queue received {len(received)} bytes, jobs {titles!r}")
            # Every file written before stays; the race's scratch report is there.
            for entry, bytes_before in before.items():
                self.check(open(os.path.join(folder, entry), "rb").read() == bytes_before,
                           f"{name}: {entry} kept")
            self.check(os.path.getsize(os.path.join(folder, "TMPFILE")) > 0, f"{name}: TMPFILE")

            run = self.run(self.pacecard, folder, "", environment, ["-q", "-p", "-o", "out",
                                                                    "SMP1231.DRF"])
            message = "pacecard: " + printer.replace(" (", ": ", 1)[:-1] + "\n"
            self.check(run.returncode == 1 and run.stderr.decode() == message,
                       f"{name}: pacecard -p ended {run.returncode} with {run.stderr!r}")
            reports = [os.path.join(folder, "out", "SMP1231", f"SMPR{race}.PRN")
                       for race in range(1, 7)]
            self.check(all(os.path.getsize(report) > 0 for report in reports),
                       f"{name}: pacecard's reports kept")
        # Once the scheduler answers again, Wine finds its printers again.
        self.run(self.prnsetup, self.scratch, "N\n", {"PRINTER": QUEUE, "LPT1": "after.out"})
        self.check(self.default_printer_in_registry().startswith(QUEUE + ","),
                   "the default printer is back once the scheduler answers")

    def keep(self, name, received, report, lpt1_file):
        """The bytes compared, kept beside the test's scratch folders for whoever looks."""
        for suffix, data in (("queue", received), ("PRN", report), ("lpt1-file", lpt1_file)):
            open(os.path.join(self.scratch, f"{name}.{suffix}"), "wb").write(data)


def main():
    if len(sys.argv) != 7:
        sys.exit(__doc__)
    test = Test(sys.argv[1:])
    test.test_default_printer()
    test.test_printer_failures()
    print(f"the bytes compared are in {test.scratch}")
    if test.failures:
        sys.exit(f"{len(test.failures)} checks failed")
    print("every check passed")


if __name__ == "__main__":
    main()
