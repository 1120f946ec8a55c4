#!/usr/bin/python3
"""The web page (the same build-web/web/handicap.html that web_page_browser_test.py opens in
Chromium) in Debian's Firefox ESR, headless, opened from file:// with the network off, driven
through Firefox's own remote agent, WebDriver BiDi over a websocket (python3-websocket): nothing
else is installed or fetched. Every file the page makes, its status and its messages are compared
byte for byte with what the native pacecard writes for the same card, lines, scratches and
deletions (the functions of web_page_browser_test.py).

The runs: the sample card at 1 and 4 lines and the real cards of ../shared/drf (where they are)
at 4 and 1, through handicap.run; then, through the page's own controls, the sample card chosen
in its file input (BiDi's input.setFiles, as a user's choice), race 3 shown, a horse tapped and a
past line tapped at 390 pixels (touch pointer actions, BiDi's input.performActions), the page
reloaded (the card and its edits from the browser's storage), reset, a damaged generated card and
a file that is not a card chosen the same way (pacecard's messages also in the page's message
box), "Forget" and a reload. Screenshots at 1280 and 390 pixels before and after the scratch go
to ARTIFACTS. Any request the page makes other than for its own file, or an error in its script,
is a fault. Then the web folder (handicap-web/ beside PAGE) served on 127.0.0.1: its service
worker takes the page, and with the server stopped the page opens again and makes the sample
card's files.

Usage: web_page_firefox_test.py PAGE PACECARD SOURCE_DIR TEST_CARDS ARTIFACTS
Exits 1 on any difference, when Firefox does not start or the page does not run; 77 (skipped)
without Firefox (firefox-esr, or FIREFOX) or python3-websocket, unless CI is set.
"""
import base64
import functools
import http.server
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_page_browser_test as shared  # noqa: E402  (its runs of pacecard and its comparison)

websocket = shared.websocket

# A fresh profile asks for nothing on the network at its start, and shows no first-run pages.
PREFERENCES = {
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.aboutwelcome.enabled": False,
    "browser.safebrowsing.update.enabled": False,
    "browser.safebrowsing.downloads.remote.enabled": False,
    "browser.region.network.url": "",
    "browser.search.update": False,
    "app.update.disabledForTesting": True,
    "app.normandy.enabled": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "datareporting.healthreport.uploadEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "services.settings.server": "http://127.0.0.1:9/",
    "extensions.update.enabled": False,
    "extensions.getAddons.cache.enabled": False,
    "dom.disable_open_during_load": False,
}


def skip(why):
    print(f"web_page_firefox_test: skipped: {why}")
    sys.exit(1 if os.environ.get("CI") else shared.SKIP)


class Tally(shared.Tally):
    """The comparison of web_page_browser_test.py, each run named as it is compared."""

    def compare(self, label, page, native_run):
        super().compare(label, page, native_run)
        timing = f", page {page[3] * 1000:.0f} ms, pacecard {native_run[3] * 1000:.0f} ms" \
            if page[3] else ""
        print(f"  {label}: {len(page[2])} files, pacecard's {len(native_run[2])}, "
              f"status {page[0]}{timing}")


def find_firefox():
    for name in (os.environ.get("FIREFOX"), "firefox-esr", "firefox"):
        if name and shutil.which(name):
            return shutil.which(name)
    return None


class Firefox:
    """Headless Firefox with one browsing context, driven by WebDriver BiDi."""

    def __init__(self, executable, work):
        self.profile = tempfile.mkdtemp(dir=work, prefix="firefox-profile-")
        with open(os.path.join(self.profile, "user.js"), "w") as prefs:
            for name, value in PREFERENCES.items():
                prefs.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
        self.log = open(os.path.join(work, "firefox.log"), "w+")
        self.process = subprocess.Popen(
            [executable, "--headless", "--no-remote", "--profile", self.profile,
             "--remote-debugging-port=0", "about:blank"],
            stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.STDOUT,
            start_new_session=True)
        self.socket = None
        self.events = []
        self.next_id = 0
        server = os.path.join(self.profile, "WebDriverBiDiServer.json")
        for _ in range(600):
            if self.process.poll() is not None:
                break
            try:
                port = json.load(open(server))["ws_port"]
                break
            except (OSError, ValueError, KeyError):
                time.sleep(0.1)
        else:
            port = None
        if self.process.poll() is not None or port is None:
            self.close()
            ended = self.process.returncode
            how = f"it ended with status {ended}" if ended is not None else "in 60 s"
            raise RuntimeError(f"{executable} did not start its WebDriver BiDi server ({how}):\n"
                               f"{self.output()}")
        self.socket = websocket.create_connection(f"ws://127.0.0.1:{port}/session", timeout=300,
                                                  suppress_origin=True)
        session = self.call("session.new", capabilities={})
        self.version = session["capabilities"]["browserVersion"]
        self.context = self.call("browsingContext.getTree")["contexts"][0]["context"]

    def output(self):
        self.log.flush()
        self.log.seek(0)
        return self.log.read()[-4000:]

    def call(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("type") == "event":
                self.events.append(message)
            elif message.get("id") == self.next_id:
                if message.get("type") != "success":
                    raise RuntimeError(f"{method}: {message.get('error')}: "
                                       f"{message.get('message')}")
                return message["result"]

    def script(self, expression, ownership="none"):
        result = self.call("script.evaluate", expression=expression,
                           target={"context": self.context}, awaitPromise=True,
                           resultOwnership=ownership)
        if result["type"] == "exception":
            details = result["exceptionDetails"]
            raise RuntimeError(f"in the page: {details.get('text')}: "
                               f"{json.dumps(details.get('stackTrace'))[:1500]}")
        return result["result"]

    def evaluate(self, expression):
        """The expression's value, as JSON carries it (as the DevTools' returnByValue)."""
        value = self.script(f"(async () => JSON.stringify(await ({expression})))()")
        return json.loads(value["value"]) if value["type"] == "string" else None

    def close(self):
        if self.socket:
            try:
                self.call("browser.close")
            except Exception:  # noqa: BLE001  (a Firefox that went away is killed below)
                pass
            self.socket.close()
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            pass
        try:
            os.killpg(self.process.pid, signal.SIGKILL)  # the content processes it started
        except ProcessLookupError:
            pass
        self.process.wait()


def choose_files(browser, paths):
    """The files chosen in the page's file input, as a user's choice fires its change."""
    element = browser.script("document.getElementById('files')", ownership="root")
    browser.call("input.setFiles", context=browser.context,
                 element={"sharedId": element["sharedId"]}, files=paths)
    browser.evaluate("new Promise((done) => setTimeout(() => done(true), 300))")


def view_port(browser, width):
    browser.call("browsingContext.setViewport", context=browser.context,
                 viewport={"width": width, "height": 900})
    time.sleep(0.3)


def screenshot(browser, width, path):
    view_port(browser, width)
    shot = browser.call("browsingContext.captureScreenshot", context=browser.context)
    with open(path, "wb") as out:
        out.write(base64.b64decode(shot["data"]))


def tap(browser, selector, index=0):
    """A finger's tap on a row of the page shown in the frame."""
    box = browser.evaluate(f"""(() => {{
      const view = document.getElementById('view');
      const row = view.contentDocument.querySelectorAll({json.dumps(selector)})[{index}];
      row.scrollIntoView({{block: 'center'}});
      const r = row.getBoundingClientRect(), v = view.getBoundingClientRect();
      return {{x: Math.round(v.left + r.left + Math.min(r.width / 2, 20)),
               y: Math.round(v.top + r.top + r.height / 2), post: row.cells[0].textContent.trim()}};
    }})()""")
    browser.call("input.performActions", context=browser.context, actions=[{
        "type": "pointer", "id": "finger", "parameters": {"pointerType": "touch"},
        "actions": [{"type": "pointerMove", "x": box["x"], "y": box["y"]},
                    {"type": "pointerDown", "button": 0}, {"type": "pause", "duration": 50},
                    {"type": "pointerUp", "button": 0}]}])
    browser.call("input.releaseActions", context=browser.context)
    time.sleep(0.3)
    return box["post"]


def reload(browser):
    browser.call("browsingContext.reload", context=browser.context, wait="complete")
    shared.wait_for_page(browser)


def page_message_box(browser):
    return browser.evaluate("document.getElementById('messages').hidden ? '' : "
                            "document.getElementById('messages').textContent")


def requests_faults(browser, allowed):
    """The page's requests to anything but ALLOWED, and its script's errors, since the last look."""
    faults = []
    for event in browser.events:
        params = event["params"]
        if event["method"] == "network.beforeRequestSent":
            url = params["request"]["url"]
            if not url.startswith(allowed):
                faults.append(f"the page asked the network for {url}")
        elif event["method"] == "log.entryAdded" and params.get("level") == "error":
            faults.append(f"the page's script: {params.get('text')}")
    browser.events.clear()
    return faults


def web_folder_offline(browser, folder, sample, tally, expected):
    """The web folder served on 127.0.0.1, its service worker installed, the server stopped."""
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(shared.QuietHandler, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    origin = f"http://127.0.0.1:{server.server_address[1]}/"
    browser.call("emulation.setNetworkConditions", contexts=[browser.context],
                 networkConditions=None)
    browser.call("browsingContext.navigate", context=browser.context, url=origin + "index.html",
                 wait="complete")
    shared.wait_for_page(browser)
    # Until the worker controls the page, or 15 s (a worker that failed never makes it ready).
    controlled = browser.evaluate("""new Promise((done) => {
        if (navigator.serviceWorker.controller) return done(true);
        navigator.serviceWorker.addEventListener('controllerchange', () => done(true));
        setTimeout(() => done(!!navigator.serviceWorker.controller), 15000);
    })""")
    server.shutdown()
    server.server_close()
    if not controlled:
        tally.faults.append("the web folder: its service worker did not take the page")
        return
    reload(browser)
    if not browser.evaluate("!!navigator.serviceWorker.controller"):
        tally.faults.append("the web folder: the page opened again without its service worker")
    print(f"  the web folder's page opened again from its service worker, the server at {origin} "
          "stopped")
    choose_files(browser, [sample])
    tally.compare("the web folder, its server stopped", shared.page_files(browser), expected)
    tally.faults += requests_faults(browser, ("file:", "data:", "blob:", "about:", origin))


def main():
    page, pacecard, source_dir, test_cards, artifacts = map(os.path.abspath, sys.argv[1:6])
    if websocket is None:
        skip("python3-websocket is missing")
    firefox = find_firefox()
    if not firefox:
        skip("no Firefox (firefox-esr)")
    os.makedirs(artifacts, exist_ok=True)
    work = tempfile.mkdtemp(prefix="web-page-firefox-test-")
    started = time.perf_counter()
    tally = Tally()
    browser = None
    try:
        browser = Firefox(firefox, work)
        browser.call("emulation.setNetworkConditions", contexts=[browser.context],
                     networkConditions={"type": "offline"})
        browser.call("session.subscribe", events=["network.beforeRequestSent", "log.entryAdded"],
                     contexts=[browser.context])
        browser.call("browsingContext.navigate", context=browser.context,
                     url="file://" + page, wait="complete")
        shared.wait_for_page(browser)
        version = browser.evaluate(
            "handicap.ready.then((e) => e.UTF8ToString(e._handicap_version()))")
        print(f"the page of version {version} started offline from file:// in Firefox "
              f"{browser.version}, headless")

        def expected(card, npp=4, scratches=(), deletions=()):
            return shared.native(pacecard, source_dir, card, work, npp, list(scratches),
                                 list(deletions))

        sample = os.path.join(source_dir, "sample", "SMP1231.DRF")
        cards = [(sample, 1), (sample, 4)]
        real = os.path.join(source_dir, "..", "shared", "drf")
        if os.path.isdir(real):
            cards += [(os.path.join(real, name), npp) for name in sorted(os.listdir(real))
                      if name.upper().endswith(".DRF") for npp in (4, 1)]
        for card, npp in cards:
            tally.compare(f"{os.path.basename(card)} -n {npp}",
                          shared.in_page(browser, card, npp, [], []), expected(card, npp))

        # The page's own controls: the card chosen, race 3, a horse and a line tapped at 390.
        choose_files(browser, [sample])
        tally.compare("SMP1231.DRF chosen", shared.page_files(browser), expected(sample))
        browser.evaluate("handicap.show('SMP1231/SMPR3.html')")
        time.sleep(0.5)
        for width in (1280, 390):
            screenshot(browser, width, os.path.join(artifacts, f"firefox-race3-{width}-before.png"))
        view_port(browser, 390)
        post = tap(browser, "table.averages tbody tr", 0)
        horses = shared.page_files(browser)[2]["SMP1231/horses.csv"].decode().splitlines()
        program = next((line.split(",")[3] for line in horses
                        if line.split(",")[1:3] == ["3", post]), "") or post
        scratched = f"3:{program.upper()}"
        tally.compare(f"tapped horse (-s {scratched})", shared.page_files(browser),
                      expected(sample, 4, [scratched]))
        listed = browser.evaluate("document.getElementById('edits').textContent")
        if f"Race 3: {program} scratched" not in listed:
            tally.faults.append(f"tapped horse: the list below the bar says {listed!r}")
        for width in (1280, 390):
            screenshot(browser, width,
                       os.path.join(artifacts, f"firefox-race3-{width}-scratched.png"))
        lines = [line.split(",") for line in
                 shared.page_files(browser)[2]["SMP1231/lines.csv"].decode().splitlines()[1:]]
        first = next(line for line in lines if line[1] == "3")
        view_port(browser, 390)
        tap(browser, "table.lines tbody tr", 0)
        deleted = f"3:{first[3].upper() or first[2]}:{first[5]}"
        after_taps = expected(sample, 4, [scratched], [deleted])
        tally.compare(f"tapped line (-s {scratched} -x {deleted})", shared.page_files(browser),
                      after_taps)

        # The page opened again shows the card as it stood, then reset and forget.
        reload(browser)
        tally.compare(f"reloaded (-s {scratched} -x {deleted})", shared.page_files(browser),
                      after_taps)
        shown = browser.evaluate("document.getElementById('view').hidden ? '' : "
                                 "document.getElementById('view').contentDocument.title")
        if not shown:
            tally.faults.append("reloaded: no page shown in the frame")
        browser.evaluate("handicap.reset()")
        tally.compare("reset", shared.page_files(browser), expected(sample))

        # A damaged card and a file that is not a card, chosen: pacecard's files and words.
        for name in ("SHORT.DRF", "BINARY.DRF"):
            card = os.path.join(test_cards, name)
            choose_files(browser, [card])
            theirs = expected(card)
            tally.compare(f"{name} chosen", shared.page_files(browser), theirs)
            shown = page_message_box(browser).splitlines()
            if not theirs[1] or shown != theirs[1]:
                tally.faults.append(f"{name}: the page's message box {shown}, "
                                    f"pacecard's messages {theirs[1]}")

        browser.evaluate("handicap.forget()")
        reload(browser)
        forgotten = browser.evaluate("handicap.ready.then(() => handicap.state().cards.length)")
        if forgotten != 0:
            tally.faults.append(f"forgotten: {forgotten} cards came back after a reload")

        tally.faults += requests_faults(browser, ("file:", "data:", "blob:", "about:"))
        web_folder_offline(browser, os.path.join(os.path.dirname(page), "handicap-web"), sample,
                           tally, expected(sample))
    except Exception as error:  # noqa: BLE001  (Firefox or the page failed: the test fails)
        tally.faults.append(f"{type(error).__name__}: {error}")
    finally:
        if browser:
            browser.close()
        shutil.rmtree(work, ignore_errors=True)

    print(f"{tally.runs} runs compared, {tally.files} files ({tally.bytes} bytes) byte for byte, "
          f"{len(tally.faults)} differences, in {time.perf_counter() - started:.1f} s")
    for fault in tally.faults:
        print("  " + fault)
    sys.exit(1 if tally.faults or not tally.runs else 0)


if __name__ == "__main__":
    main()
