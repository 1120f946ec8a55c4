#!/usr/bin/env python3
"""Makes the README's pictures of pacecard's pages: runs pacecard on the sample card and takes
screenshots of race 6's page (docs/race-page.png, 1280 x 980: the header, both charts and the
averages table) and of the card's page (docs/card-page.png, 1280 x 430) with headless Chromium;
then runs pacecard --backtest on the build's test archive (test_cards/ARC0110.DRF, RVB0124.DRF,
LKS0207.DRF) and takes the backtest's page (docs/backtest-page.png, 1280 x 1100).

Chromium is the one named by the environment variable CHROMIUM, else chromium, chromium-browser
or google-chrome on the PATH.

Usage: tools/make_screenshots.py [BUILD_DIR [DOCS_DIR]]   (default: build and docs)
"""

import os
import shutil
import subprocess
import sys
import tempfile

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SHOTS = (("SMP1231/SMPR6.html", "race-page.png", "1280,980"),
         ("SMP1231/index.html", "card-page.png", "1280,430"),
         ("backtest/index.html", "backtest-page.png", "1280,1100"))
ARCHIVE = ("ARC0110.DRF", "RVB0124.DRF", "LKS0207.DRF")


def chromium():
    if os.environ.get("CHROMIUM"):
        return shutil.which(os.environ["CHROMIUM"])
    for name in ("chromium", "chromium-browser", "google-chrome"):
        if shutil.which(name):
            return shutil.which(name)
    return None


def screenshot(browser, page, png, size):
    with tempfile.TemporaryDirectory(prefix="screenshots-profile-") as profile:
        command = [browser, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                   "--disable-background-networking", "--disable-component-update",
                   "--disable-sync", f"--user-data-dir={profile}", "--hide-scrollbars",
                   f"--window-size={size}", f"--screenshot={png}"]
        if os.geteuid() == 0:
            command.append("--no-sandbox")
        subprocess.run(command + ["file://" + page], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=False, timeout=120)


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(TOP, "build"))
    docs = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(TOP, "docs"))
    pacecard = os.path.join(build, "pacecard", "pacecard")
    browser = chromium()
    if browser is None:
        sys.exit("make_screenshots: no Chromium (set CHROMIUM or install chromium)")
    if not os.access(pacecard, os.X_OK):
        sys.exit(f"make_screenshots: no {pacecard}: build first")
    os.makedirs(docs, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="screenshots-") as work:
        # The data file in the folder the run starts in, so that the pages name it PACE.DAT.
        shutil.copy(os.path.join(TOP, "pace", "PACE.DAT"), work)
        subprocess.run([pacecard, "-q", "-o", work, os.path.join(TOP, "sample", "SMP1231.DRF")],
                       check=True, cwd=work)
        subprocess.run([pacecard, "-q", "--backtest", "-o", work] +
                       [os.path.join(build, "test_cards", card) for card in ARCHIVE],
                       check=True, cwd=work, stderr=subprocess.DEVNULL)
        for page, png, size in SHOTS:
            target = os.path.join(docs, png)
            if os.path.exists(target):
                os.remove(target)
            screenshot(browser, os.path.join(work, page), target, size)
            if not os.path.exists(target):
                sys.exit(f"make_screenshots: Chromium wrote no {target}")
            print(target)


if __name__ == "__main__":
    main()
