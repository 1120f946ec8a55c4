#!/usr/bin/python3
"""The web page's speed and size (a benchmark, not a test): per card, the best of a few runs of
the page's engine in headless Chromium (one thread, every file made, in memory) against the best
of as many runs of the native pacecard (after ten runs of the page that let the browser
compile the engine's code at its best) on one thread (`-j1`, every format, the process started
and its files written to disk), on the sample card and the cards of CARDS_DIR; then the page's
size, whole and gzipped. The goals: the page within 4 times native, under 1.5 MB and 500 KB.

Usage: tools/bench_web.py PAGE PACECARD [CARDS_DIR] [RUNS]
  e.g. tools/bench_web.py build-package-web/web/handicap.html build/pacecard/pacecard ../shared/drf
"""
import gzip
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
import web_page_browser_test as page_test  # noqa: E402


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    page, pacecard = map(os.path.abspath, sys.argv[1:3])
    cards_dir = sys.argv[3] if len(sys.argv) > 3 else None
    runs = int(sys.argv[4]) if len(sys.argv) > 4 else 5
    source_dir = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
    cards = [os.path.join(source_dir, "sample", "SMP1231.DRF")]
    if cards_dir and os.path.isdir(cards_dir):
        cards += sorted(os.path.join(cards_dir, n) for n in os.listdir(cards_dir)
                        if n.upper().endswith(".DRF"))
    if page_test.websocket is None:
        sys.exit("bench_web.py: python3-websocket is missing (run it with /usr/bin/python3)")
    chromium = page_test.find_chromium()
    if chromium is None:
        sys.exit("bench_web.py: no Chromium")
    work = tempfile.mkdtemp(prefix="bench-web-")
    browser = page_test.Browser(chromium, work)
    try:
        browser.call("Page.navigate", url="file://" + page)
        page_test.wait_for_page(browser)
        for _ in range(10):  # the engine's code compiled at its best, as after a few cards
            page_test.in_page(browser, cards[0], 4, [], [])
        print(f"{'card':<14}{'bytes':>9}{'page ms':>10}{'native ms':>11}{'ratio':>8}")
        ratios = []
        for card in cards:
            ours = min(page_test.in_page(browser, card, 4, [], [])[3] for _ in range(runs))
            theirs = min(page_test.native(pacecard, source_dir, card, work, 4, [], [])[3]
                         for _ in range(runs))
            ratios.append(ours / theirs)
            print(f"{os.path.basename(card):<14}{os.path.getsize(card):>9}{ours * 1000:>10.1f}"
                  f"{theirs * 1000:>11.1f}{ours / theirs:>8.2f}")
    finally:
        browser.close()
    data = open(page, "rb").read()
    print(f"the page: {len(data)} bytes, {len(gzip.compress(data, 9))} gzipped; "
          f"page against native: {min(ratios):.2f} to {max(ratios):.2f} times")


if __name__ == "__main__":
    main()
