#!/usr/bin/python3
"""The web page (dist/handicap-VERSION.html, built as build-web/web/handicap.html) in headless
Chromium, opened from file:// with no network, driven through the DevTools protocol
(python3-websocket): every file the page makes for a card, and its messages and status, against
what the native pacecard writes for the same card with the same lines, scratches and deletions.

The cards: the sample card at 1 to 4 lines and with scratches and deletions, every generated card
of the tests (coupled entries, damaged, not a card, empty), and the real cards of ../shared/drf
where they are. Then the page's own controls: a horse tapped on a race page is scratched and a
past line tapped is deleted (the files then equal pacecard's with -s and -x), reset gives the
card's files again, the card and its edits come back when the page is opened again (the
browser's storage) and not after "Forget", and screenshots at 1280 and 390 pixels before and after the scratch are kept
in ARTIFACTS. Each figure of the comparison is printed, and the timings per card.

Made for a phone: every tappable thing (the bar's controls and file list, the edits listed, a
race page's horses and past lines, the pages' links) measured at 390 and 1280 pixels, none under
44 pixels high or wide; and every race page of the sample card and of the real cards, shown in
the frame at 390 pixels, scrolls no wider than the screen, nor does the page, with every cell of
the race at a glance in view.

The backtest: the archive of the generated cards (ARC0110 and its later cards), a benchmark
archive made from the sample card, and the real cards, each with a copy of its first card under
the name a browser gives a second download ("NAME (1).DRF"), run in the page against
`pacecard --backtest` on the same cards at the same lines: every file and message the same; then
the same cards chosen in the file control and the Backtest button tapped: the frame shows the
backtest's page as pacecard writes it, the messages are pacecard's, and the zip saved holds
pacecard's folder. Cards whose names pacecard refuses (its own leftovers' and locks' names, a card
named backtest in a backtest) give pacecard's message and exit status, in the page's run and on
the page; so does a file larger than any card, of which the page reads no more than the cap and a
byte.

Then the web folder (handicap-web/ beside PAGE) served on 127.0.0.1: its service worker takes the
page, and with the server stopped the page opens again and makes the sample card's files.

Usage: web_page_browser_test.py PAGE PACECARD SOURCE_DIR TEST_CARDS ARTIFACTS
Exits 1 on any difference, 77 (skipped) without Chromium or python3-websocket unless CI is set.
"""
import base64
import functools
import http.server
import threading
import zipfile
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.request

try:
    import websocket
except ImportError:
    websocket = None

SKIP = 77


def skip(why):
    print(f"web_page_browser_test: skipped: {why}")
    sys.exit(1 if os.environ.get("CI") else SKIP)


def find_chromium():
    for name in (os.environ.get("CHROMIUM"), "chromium", "chromium-browser", "google-chrome"):
        if name and shutil.which(name):
            return shutil.which(name)
    return None


class Browser:
    """Headless Chromium with one page, driven by the DevTools protocol."""

    def __init__(self, executable, work):
        self.profile = tempfile.mkdtemp(dir=work, prefix="profile-")
        self.process = subprocess.Popen(
            [executable, "--headless", "--disable-gpu", "--no-sandbox", "--no-first-run",
             "--disable-background-networking", "--disable-component-update",
             "--remote-debugging-port=0", "--remote-allow-origins=*",
             f"--user-data-dir={self.profile}", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        for _ in range(300):
            if os.path.exists(port_file) and open(port_file).read().count("\n") >= 1:
                break
            time.sleep(0.1)
        else:
            self.close()
            raise RuntimeError("Chromium did not start its DevTools server")
        port = open(port_file).read().split("\n")[0]
        targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list"))
        page = next(t for t in targets if t["type"] == "page")
        self.socket = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=300,
                                                  suppress_origin=True)
        self.next_id = 0

    def call(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message["result"]

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, awaitPromise=True,
                           returnByValue=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"in the page: {json.dumps(result['exceptionDetails'])[:2000]}")
        return result["result"].get("value")

    def close(self):
        self.process.kill()
        self.process.wait()


def wait_for_page(browser):
    """Until the page (navigated to or reloaded) has its engine started."""
    time.sleep(0.3)
    for _ in range(300):
        try:
            if browser.evaluate("typeof handicap") == "object":
                break
        except RuntimeError:
            pass  # the page's context changed meanwhile
        time.sleep(0.1)
    browser.evaluate("handicap.ready.then(() => true)")


def tree(folder):
    files = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            files[os.path.relpath(path, folder).replace(os.sep, "/")] = open(path, "rb").read()
    return files


def native(pacecard, source_dir, card, work, npp, scratches, deletions):
    """pacecard's files, status and messages for the card, run as a user runs it beside it."""
    options = ["-n", str(npp)]
    for value in scratches:
        options += ["-s", value]
    for value in deletions:
        options += ["-x", value]
    with open(card, "rb") as bytes_of:
        return native_cards(pacecard, source_dir, {os.path.basename(card): bytes_of.read()}, work,
                            options)


# The end of a script that runs the engine: its `result` handed back with its files in base64.
RESULT_BACK = """
  const ms = performance.now() - started;
  const files = {};
  for (const [path, data] of result.files) {
    let text = '';
    for (let i = 0; i < data.length; i += 8192) text += String.fromCharCode(...data.subarray(i, i + 8192));
    files[path] = btoa(text);
  }
  return {status: result.status, messages: result.messages, files, ms};
})()
"""

RUN_IN_PAGE = """
(async () => {
  await handicap.ready;
  const bytes = Uint8Array.from(atob(%(bytes)s), (c) => c.charCodeAt(0));
  const started = performance.now();
  const result = handicap.run(%(name)s, bytes, %(npp)d, %(scratches)s, %(deletions)s);
""" + RESULT_BACK


def in_page(browser, card, npp, scratches, deletions):
    bytes64 = base64.b64encode(open(card, "rb").read()).decode()
    value = browser.evaluate(RUN_IN_PAGE % {
        "bytes": json.dumps(bytes64), "name": json.dumps(os.path.basename(card)), "npp": npp,
        "scratches": json.dumps(scratches), "deletions": json.dumps(deletions)})
    files = {path: base64.b64decode(data) for path, data in value["files"].items()}
    messages = [line for line in value["messages"].splitlines()]
    return value["status"], messages, files, value["ms"] / 1000


class Tally:
    def __init__(self):
        self.runs = self.files = self.bytes = 0
        self.faults = []

    def compare(self, label, page, native_run):
        status, messages, files, _ = page
        n_status, n_messages, n_files, _ = native_run
        self.runs += 1
        if status != n_status:
            self.faults.append(f"{label}: status {status}, pacecard's {n_status}")
        if messages != n_messages:
            self.faults.append(f"{label}: messages {messages}, pacecard's {n_messages}")
        if sorted(files) != sorted(n_files):
            self.faults.append(f"{label}: files {sorted(set(files) ^ set(n_files))} only on one side")
        for path in sorted(set(files) & set(n_files)):
            self.files += 1
            self.bytes += len(files[path])
            if files[path] != n_files[path]:
                self.faults.append(f"{label}: {path} differs from pacecard's")


def native_cards(pacecard, source_dir, cards, work, options):
    """pacecard's files, status and messages for `cards` ({name: bytes}, in that order) given by
    their names in a folder of their own, with `options` before them."""
    run = tempfile.mkdtemp(dir=work, prefix="native-")
    shutil.copy(os.path.join(source_dir, "pace", "PACE.DAT"), run)
    for name, data in cards.items():
        with open(os.path.join(run, name), "wb") as out:
            out.write(data)
    command = [pacecard, "-q", "-j1", "-o", "out", *options, *cards]
    started = time.perf_counter()
    done = subprocess.run(command, cwd=run, capture_output=True)
    seconds = time.perf_counter() - started
    messages = [line for line in done.stderr.decode("utf-8", "replace").splitlines()
                if line.startswith("pacecard: ")]
    out = os.path.join(run, "out")
    files = tree(out) if os.path.isdir(out) else {}
    shutil.rmtree(run)
    return done.returncode, messages, files, seconds


BACKTEST_IN_PAGE = """
(async () => {
  await handicap.ready;
  const cards = %(cards)s.map(([name, data]) =>
    ({name, bytes: Uint8Array.from(atob(data), (c) => c.charCodeAt(0))}));
  const started = performance.now();
  const result = handicap.backtest(cards, %(npp)d);
""" + RESULT_BACK


def backtest_in_page(browser, cards, npp):
    value = browser.evaluate(BACKTEST_IN_PAGE % {
        "cards": json.dumps([[name, base64.b64encode(data).decode()] for name, data in cards.items()]),
        "npp": npp})
    files = {path: base64.b64decode(data) for path, data in value["files"].items()}
    return value["status"], value["messages"].splitlines(), files, value["ms"] / 1000


def second_download(name):
    """The name a browser gives a file downloaded a second time: "NAME (1).DRF"."""
    stem, extension = os.path.splitext(name)
    return f"{stem} (1){extension}"


def backtest_archives(source_dir, test_cards, work):
    """The archives backtested, each {name: bytes} with its first card again under a second
    download's name, last."""
    def read(folder, names):
        return {name: open(os.path.join(folder, name), "rb").read() for name in names}
    archives = [("the generated archive",
                 read(test_cards, ["ARC0110.DRF", "RVB0124.DRF", "LKS0207.DRF"]))]
    made = os.path.join(work, "sample-archive")
    subprocess.run([sys.executable, os.path.join(source_dir, "tools", "make_backtest_archive.py"),
                    "-n", "4", made, os.path.join(source_dir, "sample", "SMP1231.DRF")],
                   check=True, stdout=subprocess.DEVNULL)
    archives.append(("the sample's archive", read(made, sorted(os.listdir(made)))))
    real = os.path.join(source_dir, "..", "shared", "drf")
    if os.path.isdir(real):
        names = sorted(n for n in os.listdir(real) if n.upper().endswith(".DRF"))
        if len(names) > 0:
            archives.append(("the real cards", read(real, names)))
    for _, cards in archives:
        first = next(iter(cards))
        cards[second_download(first)] = cards[first]
    return archives


def choose_files(browser, paths):
    """The files chosen in the page's file control, as a user chooses them."""
    document = browser.call("DOM.getDocument")
    node = browser.call("DOM.querySelector", nodeId=document["root"]["nodeId"], selector="#files")
    browser.call("DOM.setFileInputFiles", nodeId=node["nodeId"], files=paths)


def click(browser, element_id):
    """A click on the page's own control `element_id`, where a user's finger lands."""
    box = browser.evaluate(f"""(() => {{
      const r = document.getElementById({json.dumps(element_id)}).getBoundingClientRect();
      return {{x: r.left + r.width / 2, y: r.top + r.height / 2, shown: r.width > 0}};
    }})()""")
    if not box["shown"]:
        return False
    for kind in ("mousePressed", "mouseReleased"):
        browser.call("Input.dispatchMouseEvent", type=kind, x=box["x"], y=box["y"],
                     button="left", clickCount=1)
    return True


def wait_for(browser, expression, seconds=120):
    for _ in range(int(seconds * 10)):
        if browser.evaluate(expression):
            return True
        time.sleep(0.1)
    return False


def backtest_cases(browser, pacecard, source_dir, test_cards, work, artifacts, tally, timings):
    """The backtest of several cards in the page against pacecard --backtest's."""
    archives = backtest_archives(source_dir, test_cards, work)
    for label, cards in archives:
        for npp in (4, 2):
            ours = backtest_in_page(browser, cards, npp)
            theirs = native_cards(pacecard, source_dir, cards, work, ["-n", str(npp), "--backtest"])
            tally.compare(f"{label} --backtest -n {npp}", ours, theirs)
            timings.append((f"{label} --backtest -n {npp}", ours[3], theirs[3], len(ours[2])))
            copy = second_download(next(iter(cards)))
            note = f"pacecard: backtest: {copy}: the same card as {next(iter(cards))}; counted once"
            if note not in ours[1]:
                tally.faults.append(f"{label} --backtest: no note of {copy} counted once")
            if not any(path.startswith("backtest/") for path in ours[2]):
                tally.faults.append(f"{label} --backtest: no backtest folder")

    # The page's own controls on the generated archive: the files chosen, Backtest tapped.
    label, cards = archives[0]
    chosen = os.path.join(work, "chosen")
    os.makedirs(chosen)
    for name, data in cards.items():
        with open(os.path.join(chosen, name), "wb") as out:
            out.write(data)
    browser.evaluate("handicap.forget()")
    browser.evaluate("handicap.setLines(2)")
    first = os.path.join(chosen, next(iter(cards)))
    choose_files(browser, [first])
    if not wait_for(browser, "handicap.state().cards.length === 1"):
        tally.faults.append("the backtest's first card: the file control did not open it")
        return
    if not browser.evaluate("document.getElementById('backtest').hidden"):
        tally.faults.append("the Backtest button is shown with one card open")
    choose_files(browser, [os.path.join(chosen, name) for name in cards])
    if not wait_for(browser, f"handicap.state().cards.length === {len(cards)}"):
        tally.faults.append("the backtest's cards: the file control did not open them")
        return
    if not click(browser, "backtest"):
        tally.faults.append("the Backtest button is not shown with several cards open")
        return
    wait_for(browser, "handicap.state().backtest && handicap.state().shown === 'backtest/index.html'")
    theirs = native_cards(pacecard, source_dir, cards, work, ["-n", "2", "--backtest"])
    tally.compare(f"{label}, Backtest tapped (-n 2)", page_files(browser), theirs)
    shown = browser.evaluate("document.getElementById('view').srcdoc")
    if shown != theirs[2]["backtest/index.html"].decode("utf-8"):
        tally.faults.append("the frame does not show the backtest's page as pacecard writes it")
    said = browser.evaluate("document.getElementById('messages').textContent").splitlines()
    if said != theirs[1]:
        tally.faults.append(f"the page says {said}, pacecard {theirs[1]}")
    frame_text = browser.evaluate("document.getElementById('view').contentDocument.body.innerText")
    print(f"the backtest's page in the frame, tapped: {frame_text.splitlines()[0] if frame_text else ''}")
    for width in (1280, 390):
        screenshot(browser, width, os.path.join(artifacts, f"web-backtest-{width}.png"))
    browser.call("Emulation.setDeviceMetricsOverride", width=1280, height=900,
                 deviceScaleFactor=1, mobile=False)
    # The zip, saved by its control as a user saves it.
    downloads = os.path.join(work, "downloads")
    os.makedirs(downloads)
    browser.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads)
    click(browser, "zip")
    zipped = os.path.join(downloads, "backtest.zip")
    for _ in range(200):
        if os.path.exists(zipped) and not any(n.endswith(".crdownload") for n in os.listdir(downloads)):
            break
        time.sleep(0.1)
    else:
        tally.faults.append("the backtest's zip was not saved")
        return
    with zipfile.ZipFile(zipped) as archive:
        entries = {name: archive.read(name) for name in archive.namelist()}
    wanted = {path: data for path, data in theirs[2].items()
              if not path.split("/")[-1].startswith(".")}
    tally.runs += 1
    if sorted(entries) != sorted(wanted):
        tally.faults.append(f"the backtest's zip: {sorted(set(entries) ^ set(wanted))} only on one side")
    for path in sorted(set(entries) & set(wanted)):
        tally.files += 1
        tally.bytes += len(entries[path])
        if entries[path] != wanted[path]:
            tally.faults.append(f"the backtest's zip: {path} differs from pacecard's")
    print(f"the backtest's zip: {len(entries)} files, pacecard's folder has {len(wanted)} "
          "(its locks left out)")
    # A race's link on the backtest's page leads to the card's race page, as pacecard wrote it.
    link = browser.evaluate("""(() => {
      const a = document.getElementById('view').contentDocument.querySelector('a[href^="../"]');
      if (!a) return null;
      const href = a.getAttribute('href');
      a.click();
      return href;
    })()""")
    target = link[3:] if link else None
    tally.runs += 1
    if not link or not wait_for(browser, f"handicap.state().shown === {json.dumps(target)}", 10):
        tally.faults.append(f"the backtest's page: its race link {link} did not show the race")
    elif browser.evaluate("document.getElementById('view').srcdoc") != theirs[2][target].decode():
        tally.faults.append(f"the backtest's race link: {target} is not shown as pacecard wrote it")
    else:
        print(f"the backtest's race link {link} showed {target}")
    # The page opened again shows the backtest as it stood.
    browser.call("Page.reload")
    wait_for_page(browser)
    wait_for(browser, "handicap.state().backtest")
    tally.compare(f"{label}, the backtest reloaded (-n 2)", page_files(browser), theirs)


# Names pacecard refuses for a card's folder, each (the cards, whether backtested), and one it
# takes: a card named backtest when no backtest is asked for and none stands in the folder.
REFUSED_NAMES = [
    ([".SMP1231.DRF"], False),
    (["SMP1231.staging-1.DRF"], False),
    (["SMP1231.Aside-2.DRF"], False),
    (["SMP1231.lock.DRF"], False),
    (["SMP1231.LOCK.DRF"], False),
    (["S" * 240 + ".DRF"], False),
    (["SMP1231.DRF", "backtest.DRF"], True),
    (["SMP1231.DRF", "BackTest.DRF"], True),
    (["BACKTEST.DRF"], False),
]


def refused_name_cases(browser, pacecard, source_dir, test_cards, work, artifacts, tally, timings):
    """Cards whose names pacecard refuses: the page's run and the page itself say pacecard's
    message, with its exit status."""
    sample = open(os.path.join(source_dir, "sample", "SMP1231.DRF"), "rb").read()
    folder = os.path.join(work, "names")
    os.makedirs(folder)
    for names, backtested in REFUSED_NAMES:
        cards = {name: sample for name in names}
        label = ("--backtest " if backtested else "") + " ".join(n[:40] for n in names)
        options = ["-n", "4"] + (["--backtest"] if backtested else [])
        theirs = native_cards(pacecard, source_dir, cards, work, options)
        if names != ["BACKTEST.DRF"] and theirs[0] != 2:
            tally.faults.append(f"{label}: pacecard took the name (status {theirs[0]}): the case "
                                "tests nothing")
        if backtested:
            ours = backtest_in_page(browser, cards, 4)
        else:
            path = os.path.join(work, names[0])
            with open(path, "wb") as out:
                out.write(sample)
            ours = in_page(browser, path, 4, [], [])
        tally.compare(f"refused name {label}", ours, theirs)
        # On the page: the cards chosen in its file control, the backtest tapped where asked.
        for name in names:
            with open(os.path.join(folder, name), "wb") as out:
                out.write(sample)
        browser.evaluate("handicap.forget()")
        choose_files(browser, [os.path.join(folder, name) for name in names])
        if not wait_for(browser, f"handicap.state().cards.length === {len(names)}"):
            tally.faults.append(f"refused name {label}: the file control did not open it")
            continue
        if backtested:
            click(browser, "backtest")
            wait_for(browser, "handicap.state().backtest")
        page = browser.evaluate("""({status: handicap.state().status,
            said: document.getElementById('messages').textContent,
            hidden: document.getElementById('messages').hidden})""")
        tally.runs += 1
        if page["status"] != theirs[0] or page["said"].splitlines() != theirs[1]:
            tally.faults.append(f"refused name {label}: the page says {page['said']!r} (status "
                                f"{page['status']}), pacecard {theirs[1]} (status {theirs[0]})")
        if theirs[1] and page["hidden"]:
            tally.faults.append(f"refused name {label}: the page's message is hidden")
        for name in names:
            os.remove(os.path.join(folder, name))
    browser.evaluate("handicap.forget()")


def larger_than_any_card_case(browser, pacecard, source_dir, test_cards, work, artifacts, tally,
                              timings):
    """A file larger than any card (600 MiB, sparse), chosen in the page's file control: the page
    says pacecard's message with its exit status, having read no more of it than the cap (512 MiB)
    and a byte."""
    name = "HUGE.DRF"
    theirs_dir = tempfile.mkdtemp(dir=work, prefix="native-")
    shutil.copy(os.path.join(source_dir, "pace", "PACE.DAT"), theirs_dir)
    path = os.path.join(theirs_dir, name)
    with open(path, "wb") as out:
        out.truncate(600 * 1024 * 1024)
    done = subprocess.run([pacecard, "-q", "-j1", "-o", "out", name], cwd=theirs_dir,
                          capture_output=True)
    messages = [line for line in done.stderr.decode("utf-8", "replace").splitlines()
                if line.startswith("pacecard: ")]
    expected = ["pacecard: HUGE.DRF: larger than any card (512 MiB at most)"]
    tally.runs += 1
    if messages != expected:
        tally.faults.append(f"{name}: pacecard says {messages}, not {expected}")
    browser.evaluate("handicap.forget()")
    choose_files(browser, [path])
    if not wait_for(browser, "handicap.state().cards.length === 1"):
        tally.faults.append(f"{name}: the file control did not open it")
    else:
        page = browser.evaluate("""({status: handicap.state().status,
            said: document.getElementById('messages').textContent,
            size: handicap.state().cards[0].bytes.length})""")
        said = page["said"].splitlines()
        # Beside pacecard's words, the page may say only that it cannot keep the card.
        kept = [line for line in said if not line.startswith("The browser cannot keep these cards")]
        if page["status"] != done.returncode or kept != messages:
            tally.faults.append(f"{name}: the page says {page['said']!r} (status {page['status']}), "
                                f"pacecard {messages} (status {done.returncode})")
        if page["size"] != 512 * 1024 * 1024 + 1:
            tally.faults.append(f"{name}: the page read {page['size']} bytes of it")
    browser.evaluate("handicap.forget()")
    shutil.rmtree(theirs_dir)


def tap(browser, selector, index=0):
    """A tap on a row of the page shown in the frame, where a user's finger would land."""
    box = browser.evaluate(f"""(() => {{
      const view = document.getElementById('view');
      const row = view.contentDocument.querySelectorAll({json.dumps(selector)})[{index}];
      row.scrollIntoView({{block: 'center'}});
      const r = row.getBoundingClientRect(), v = view.getBoundingClientRect();
      return {{x: v.left + r.left + Math.min(r.width / 2, 20), y: v.top + r.top + r.height / 2,
               post: row.cells[0].textContent.trim()}};
    }})()""")
    for kind in ("mousePressed", "mouseReleased"):
        browser.call("Input.dispatchMouseEvent", type=kind, x=box["x"], y=box["y"],
                     button="left", clickCount=1)
    time.sleep(0.3)
    return box["post"]


def page_files(browser):
    value = browser.evaluate("""(() => {
      const files = {};
      for (const [path, data] of handicap.state().files) {
        let text = '';
        for (let i = 0; i < data.length; i += 8192) text += String.fromCharCode(...data.subarray(i, i + 8192));
        files[path] = btoa(text);
      }
      return {status: handicap.state().status, messages: handicap.state().messages, files};
    })()""")
    return (value["status"], value["messages"].splitlines(),
            {p: base64.b64decode(d) for p, d in value["files"].items()}, 0)


def screenshot(browser, width, path):
    browser.call("Emulation.setDeviceMetricsOverride", width=width, height=900,
                 deviceScaleFactor=1, mobile=width < 600)
    time.sleep(0.3)
    shot = browser.call("Page.captureScreenshot", format="png")
    with open(path, "wb") as out:
        out.write(base64.b64decode(shot["data"]))


# What a finger taps: the bar's controls, the file list's links, the edits list's items, and in
# the frame a race page's rows that scratch a horse or delete a line and every page's links.
TAP_TARGETS = """(() => {
  const shown = (e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden';
  const boxes = [];
  const add = (kind, e) => {
    const r = e.getBoundingClientRect();
    boxes.push({kind, text: e.textContent.trim().slice(0, 40), width: r.width, height: r.height});
  };
  for (const e of document.querySelectorAll(
      '.bar button, .bar select, .bar label.button, .bar summary, .bar li a')) {
    if (shown(e)) add('bar', e);
  }
  for (const e of document.querySelectorAll('#edits button')) if (shown(e)) add('edit', e);
  const doc = document.getElementById('view').contentDocument;
  for (const e of doc.querySelectorAll('tr.tap')) if (shown(e)) add('row', e);
  for (const e of doc.querySelectorAll('a[href]')) if (shown(e)) add('link', e);
  return boxes;
})()"""
SMALLEST_TAP = 44  # CSS pixels, each way


def set_width(browser, width):
    browser.call("Emulation.setDeviceMetricsOverride", width=width, height=900,
                 deviceScaleFactor=1, mobile=width < 600)
    time.sleep(0.3)


def show_in_frame(browser, path):
    """The page of `path` shown in the frame, once it has loaded and the page has wired it."""
    browser.evaluate(f"""new Promise((done) => {{
      const view = document.getElementById('view');
      view.addEventListener('load', () => setTimeout(() => done(true), 50), {{once: true}});
      handicap.show({json.dumps(path)});
    }})""")


def check_tap_targets(browser, tally, sample, second):
    """Every tappable thing at 390 and 1280 pixels at least SMALLEST_TAP pixels high and wide: two
    cards open (so that the bar shows its choice of card), on the sample's race 1 with a horse
    scratched and a line deleted (the edits list) and the file list open, then on the card page.
    Each kind must be there: a kind not found fails, so the measure cannot pass empty."""
    cards = ", ".join(f"{{name: {json.dumps(os.path.basename(card))}, bytes: Uint8Array.from("
                      f"atob({json.dumps(base64.b64encode(open(card, 'rb').read()).decode())}), "
                      f"(c) => c.charCodeAt(0))}}" for card in (sample, second))
    browser.evaluate(f"handicap.ready.then(() => handicap.open([{cards}]))")
    browser.evaluate("handicap.scratch(1, '1')")
    lines = page_files(browser)[2]["SMP1231/lines.csv"].decode().splitlines()[1:]
    line = next(l.split(",") for l in lines if l.split(",")[1] == "1" and l.split(",")[2] != "1")
    browser.evaluate(f"handicap.deleteLine(1, {json.dumps(line[3].upper() or line[2])}, "
                     f"{int(line[5])})")
    browser.evaluate("document.getElementById('saving').open = true")
    for path, kinds in (("SMP1231/SMPR1.html", {"bar", "edit", "row", "link"}),
                        ("SMP1231/index.html", {"bar", "edit", "link"})):
        show_in_frame(browser, path)
        for width in (390, 1280):
            set_width(browser, width)
            boxes = browser.evaluate(TAP_TARGETS)
            found = {box["kind"] for box in boxes}
            if not kinds <= found:
                tally.faults.append(f"tap targets of {path} at {width} px: no "
                                    f"{sorted(kinds - found)} found")
            small = [b for b in boxes if min(b["width"], b["height"]) < SMALLEST_TAP]
            for box in small:
                tally.faults.append(f"tap target of {path} at {width} px under {SMALLEST_TAP} px: "
                                    f"{box['kind']} {box['text']!r} {box['width']:.1f} x "
                                    f"{box['height']:.1f}")
            counts = ", ".join(f"{sum(b['kind'] == kind for b in boxes)} {kind}"
                               for kind in sorted(found))
            print(f"{path} at {width} px: {len(boxes)} tap targets measured ({counts}), "
                  f"{len(small)} under {SMALLEST_TAP} px")
    browser.evaluate("document.getElementById('saving').open = false")
    browser.evaluate("handicap.forget()")


def check_glance_tap(browser, tally, pacecard, source_dir, sample, work):
    """At 390 pixels a tap on the race at a glance's second row scratches that horse: the files
    then equal pacecard's with -s naming the program number the row shows."""
    data = base64.b64encode(open(sample, "rb").read()).decode()
    browser.evaluate(f"""handicap.ready.then(() => handicap.open([{{name: 'SMP1231.DRF',
        bytes: Uint8Array.from(atob({json.dumps(data)}), (c) => c.charCodeAt(0))}}]))""")
    set_width(browser, PHONE_WIDTH)
    show_in_frame(browser, "SMP1231/SMPR3.html")
    program = tap(browser, "table.glance tbody tr", 1)
    tally.compare(f"tapped at a glance at {PHONE_WIDTH} px (-s 3:{program})", page_files(browser),
                  native(pacecard, source_dir, sample, work, 4, [f"3:{program}"], []))
    browser.evaluate("handicap.forget()")


# At a phone's width: the page and the race page in its frame no wider than the screen, the race
# at a glance laid out (not hidden) and each of its cells inside the frame's width.
PHONE_FIT = """(() => {
  const view = document.getElementById('view'), doc = view.contentDocument;
  const root = doc.documentElement, width = root.clientWidth;
  const cells = [...doc.querySelectorAll('table.glance th, table.glance td')];
  const out = cells.filter((c) => { const r = c.getBoundingClientRect();
                                    return r.width === 0 || r.left < 0 || r.right > width + 0.5; });
  const box = doc.querySelector('table.glance') && doc.querySelector('table.glance').parentElement;
  return {page: document.documentElement.scrollWidth, screen: window.innerWidth,
          frame: root.scrollWidth, frameWidth: width, cells: cells.length,
          rows: doc.querySelectorAll('table.glance tbody tr').length,
          averages: doc.querySelectorAll('table.averages tbody tr').length,
          boxScroll: box ? box.scrollWidth : 0, boxWidth: box ? box.clientWidth : 0,
          out: out.slice(0, 3).map((c) => c.textContent.trim())};
})()"""
PHONE_WIDTH = 390


def check_phone_width(browser, tally, card):
    """Every race page of the card at PHONE_WIDTH pixels: nothing scrolls sideways but the wide
    tables' and the charts' own boxes, and the race at a glance, one row per row of the
    averages table, has every cell in view."""
    name = os.path.basename(card)
    data = base64.b64encode(open(card, "rb").read()).decode()
    browser.evaluate(f"""handicap.ready.then(() => handicap.open([{{name: {json.dumps(name)},
        bytes: Uint8Array.from(atob({json.dumps(data)}), (c) => c.charCodeAt(0))}}]))""")
    set_width(browser, PHONE_WIDTH)
    pages = sorted((p for p in page_files(browser)[2] if re.search(r"R\d+\.html$", p)),
                   key=lambda p: int(re.search(r"R(\d+)\.html$", p).group(1)))
    if not pages:
        tally.faults.append(f"{name} at {PHONE_WIDTH} px: no race page")
    for path in pages:
        show_in_frame(browser, path)
        fit = browser.evaluate(PHONE_FIT)
        faults = []
        if fit["screen"] != PHONE_WIDTH:
            faults.append(f"the window is {fit['screen']} px wide")
        if fit["page"] > fit["screen"]:
            faults.append(f"the page is {fit['page']} px wide")
        if fit["frame"] > fit["frameWidth"]:
            faults.append(f"the race page is {fit['frame']} px wide in {fit['frameWidth']}")
        if fit["rows"] != fit["averages"] or not fit["cells"]:
            faults.append(f"{fit['rows']} rows at a glance, {fit['averages']} averages rows")
        if fit["boxScroll"] > fit["boxWidth"]:
            faults.append(f"the race at a glance scrolls ({fit['boxScroll']} px in "
                          f"{fit['boxWidth']})")
        if fit["out"]:
            faults.append(f"cells out of view: {fit['out']}")
        tally.faults += [f"{path} at {PHONE_WIDTH} px: {fault}" for fault in faults]
    print(f"{name}: {len(pages)} race pages measured at {PHONE_WIDTH} px")
    browser.evaluate("handicap.forget()")


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def web_folder_offline(browser, folder, sample, tally, expected):
    """The web folder served, its service worker installed, then the server stopped."""
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(QuietHandler, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    browser.call("Network.emulateNetworkConditions", offline=False, latency=0,
                 downloadThroughput=-1, uploadThroughput=-1)
    browser.call("Page.navigate", url=url)
    wait_for_page(browser)
    controlled = browser.evaluate("""navigator.serviceWorker.ready.then(() => new Promise((done) => {
        if (navigator.serviceWorker.controller) return done(true);
        navigator.serviceWorker.addEventListener('controllerchange', () => done(true));
        setTimeout(() => done(!!navigator.serviceWorker.controller), 10000);
    }))""")
    server.shutdown()
    server.server_close()
    if not controlled:
        tally.faults.append("the web folder: its service worker did not take the page")
        return
    browser.call("Page.reload")
    wait_for_page(browser)
    print(f"the web folder's page opened again from its service worker, the server at {url} "
          "stopped")
    card = base64.b64encode(open(sample, "rb").read()).decode()
    browser.evaluate(f"""handicap.open([{{name: 'SMP1231.DRF',
        bytes: Uint8Array.from(atob({json.dumps(card)}), (c) => c.charCodeAt(0))}}])""")
    tally.compare("the web folder, its server stopped", page_files(browser), expected)


def main():
    page, pacecard, source_dir, test_cards, artifacts = map(os.path.abspath, sys.argv[1:6])
    if websocket is None:
        skip("python3-websocket is missing")
    chromium = find_chromium()
    if not chromium:
        skip("no Chromium")
    os.makedirs(artifacts, exist_ok=True)
    work = tempfile.mkdtemp(prefix="web-page-test-")
    browser = Browser(chromium, work)
    tally = Tally()
    timings = []
    try:
        # No network: every request but the page's own file fails.
        browser.call("Network.enable")
        browser.call("Network.emulateNetworkConditions", offline=True, latency=0,
                     downloadThroughput=-1, uploadThroughput=-1)
        browser.call("Page.enable")
        browser.call("Page.navigate", url="file://" + os.path.abspath(page))
        wait_for_page(browser)
        version = browser.evaluate("handicap.ready.then((e) => e.UTF8ToString(e._handicap_version()))")
        print(f"the page of version {version} started offline from file://")

        sample = os.path.join(source_dir, "sample", "SMP1231.DRF")
        cases = [(sample, npp, [], []) for npp in (1, 2, 3, 4)]
        cases += [(sample, 4, ["3:2,6"], []), (sample, 4, [], ["1:1:1,2"]),
                  (sample, 2, ["1:1", "5:3"], ["2:4:1", "3:1:2"]),
                  (sample, 4, ["3:99"], []), (sample, 4, ["9:1"], [])]
        for name in sorted(os.listdir(test_cards)):
            if name.upper().endswith(".DRF"):
                cases.append((os.path.join(test_cards, name), 4, [], []))
        cases.append((os.path.join(test_cards, "CPL0102.DRF"), 4, ["1:1A"], []))
        real = os.path.join(source_dir, "..", "shared", "drf")
        if os.path.isdir(real):
            for name in sorted(os.listdir(real)):
                if name.upper().endswith(".DRF"):
                    cases.append((os.path.join(real, name), 4, [], []))
                    cases.append((os.path.join(real, name), 1, [], []))
        for card, npp, scratches, deletions in cases:
            label = (f"{os.path.basename(card)} -n {npp}" +
                     "".join(f" -s {s}" for s in scratches) + "".join(f" -x {x}" for x in deletions))
            ours = in_page(browser, card, npp, scratches, deletions)
            theirs = native(pacecard, source_dir, card, work, npp, scratches, deletions)
            tally.compare(label, ours, theirs)
            timings.append((label, ours[3], theirs[3], len(ours[2])))

        # The page's controls on the sample card: a horse tapped, a line tapped, reset.
        card_bytes = base64.b64encode(open(sample, "rb").read()).decode()
        browser.evaluate(f"""handicap.ready.then(() => handicap.open([{{name: 'SMP1231.DRF',
            bytes: Uint8Array.from(atob({json.dumps(card_bytes)}), (c) => c.charCodeAt(0))}}]))""")
        browser.evaluate("handicap.show('SMP1231/SMPR3.html')")
        time.sleep(0.5)
        for width in (1280, 390):
            screenshot(browser, width, os.path.join(artifacts, f"web-race3-{width}-before.png"))
        browser.call("Emulation.setDeviceMetricsOverride", width=1280, height=900,
                     deviceScaleFactor=1, mobile=False)
        post = tap(browser, "table.averages tbody tr", 0)
        horses = page_files(browser)[2]["SMP1231/horses.csv"].decode().splitlines()
        program = next(line.split(",")[3] for line in horses
                       if line.split(",")[1:3] == ["3", post]) or post
        scratched = f"3:{program.upper()}"
        tally.compare(f"tapped horse (-s {scratched})", page_files(browser),
                      native(pacecard, source_dir, sample, work, 4, [scratched], []))
        for width in (1280, 390):
            screenshot(browser, width, os.path.join(artifacts, f"web-race3-{width}-scratched.png"))
        browser.call("Emulation.setDeviceMetricsOverride", width=1280, height=900,
                     deviceScaleFactor=1, mobile=False)
        lines = [line.split(",") for line in
                 page_files(browser)[2]["SMP1231/lines.csv"].decode().splitlines()[1:]]
        first = next(line for line in lines if line[1] == "3")
        tap(browser, "table.lines tbody tr", 0)
        name = first[3].upper() or first[2]
        deleted = f"3:{name}:{first[5]}"
        tally.compare(f"tapped line (-s {scratched} -x {deleted})", page_files(browser),
                      native(pacecard, source_dir, sample, work, 4, [scratched], [deleted]))
        # The page opened again shows the card as it stood.
        browser.call("Page.reload")
        wait_for_page(browser)
        tally.compare(f"reloaded (-s {scratched} -x {deleted})", page_files(browser),
                      native(pacecard, source_dir, sample, work, 4, [scratched], [deleted]))
        browser.evaluate("handicap.reset()")
        tally.compare("reset", page_files(browser),
                      native(pacecard, source_dir, sample, work, 4, [], []))
        backtest_cases(browser, pacecard, source_dir, test_cards, work, artifacts, tally, timings)
        refused_name_cases(browser, pacecard, source_dir, test_cards, work, artifacts, tally,
                           timings)
        larger_than_any_card_case(browser, pacecard, source_dir, test_cards, work, artifacts,
                                  tally, timings)
        browser.evaluate("handicap.forget()")
        browser.call("Page.reload")
        wait_for_page(browser)
        forgotten = browser.evaluate("handicap.ready.then(() => handicap.state().cards.length)")
        if forgotten != 0:
            tally.faults.append(f"forgotten: {forgotten} cards came back after a reload")
        # Made for a phone: the tap targets, and every race page at a phone's width.
        check_tap_targets(browser, tally, sample, os.path.join(test_cards, "CPL0102.DRF"))
        check_phone_width(browser, tally, sample)
        check_glance_tap(browser, tally, pacecard, source_dir, sample, work)
        if os.path.isdir(real):
            for name in sorted(os.listdir(real)):
                if name.upper().endswith(".DRF"):
                    check_phone_width(browser, tally, os.path.join(real, name))
        else:
            print(f"note: no real cards in {real}; their race pages are not measured at "
                  f"{PHONE_WIDTH} px")
        set_width(browser, 1280)
        web_folder_offline(browser, os.path.join(os.path.dirname(page), "handicap-web"), sample,
                           tally, native(pacecard, source_dir, sample, work, 4, [], []))
    finally:
        browser.close()
        shutil.rmtree(work, ignore_errors=True)

    for label, ours, theirs, files in timings:
        print(f"  {label}: {files} files, page {ours * 1000:.0f} ms, pacecard {theirs * 1000:.0f} ms")
    print(f"{tally.runs} runs compared, {tally.files} files ({tally.bytes} bytes) byte for byte, "
          f"{len(tally.faults)} differences")
    for fault in tally.faults:
        print("  " + fault)
    sys.exit(1 if tally.faults else 0)


if __name__ == "__main__":
    main()
