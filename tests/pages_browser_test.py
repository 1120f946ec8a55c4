#!/usr/bin/env python3
"""pacecard's HTML pages opened in headless Chromium: what the DOM holds, how they print.

Runs pacecard on the sample card, on it with a horse scratched, on two generated cards in one
run: one race of 20 horses with 4 lines each, and the sample's first race with markup characters
in a horse's name and in the class text; and on the build's card of coupled entries (TEST_CARDS/
CPL0102.DRF), whose program numbers are not its posts. Then, for every race page:

- the DOM (--dump-dom): one element of class "horse" per horse with lines of the report's
  averages table, with its post; the averages, segment and lines tables with one body row per
  row of the report's tables, in their order, holding the values the report prints (the
  averages those of the horses with lines: a horse without lines is named in the list below the
  table, in no row of it), the averages' last two columns the peak line's speed and rank of
  card.json, and below the table the first three of the averages order and of the peak-line
  order; the charts' titles and axis labels;
- the PDF (--print-to-pdf, read with pdfinfo and pdftotext): US Letter landscape; the first
  sheet holds every row of the averages table and no detail line; the segment table and the
  detail lines each begin a sheet, every row of them whole on some sheet, the heading row at the
  top of every sheet they fill.

The charts' texts are measured in Chromium (every text's box, from a copy of the page with a
measuring script added, in a frame 1280 and 390 pixels wide) on the sample card, the 20-horse
race, a generated card of races of 1 to 20 horses with clustered figures (coupled entries among
them) and the real cards in SOURCE_DIR/../shared/drf when present: no text may meet another
text or another horse's marker or leave its chart, and at 390 pixels no text may be under 9
pixels high nor a chart wider than the screen. The clustered races' labels name each horse by
its program number and name.

Each card page's rows (distance, surface, class, purse, field, the three best by projected speed,
the first of the peak-line order, the pace shape worked out in pace_shape_rules from the run styles, Quirin points, breed and
early paces) are checked against card.json, the page of the two cards against their track and
date. The race pages of the real cards are checked in the DOM too, and the card pages of the
sample card and of the real cards fit 1280 pixels: neither the page nor a table's box scrolls
sideways (scrollWidth, measured in Chromium in a frame 1280 pixels wide). The markup characters must
be text in the DOM, never elements. Every page is also checked as a file: nothing fetched, no
script, tags balanced, links to pages that are there. Screenshots at 1280 x 900 (and a phone's
400 x 900) of a race page and of the card page, and of the coupled card's race 1, are kept in
ARTIFACTS.

Without Chromium or poppler-utils the test is skipped (exit status 77), unless the environment
variable CI is set: there it fails.

Its browser, its checks and its cards' records (records and write_card, through
tests/drf_records.py) serve tests/backtest_page_browser_test.py too.

Usage: pages_browser_test.py PACECARD SOURCE_DIR ARTIFACTS TEST_CARDS
"""

import concurrent.futures
import decimal
import html
import html.parser
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

import drf_records as drf
from pace_shape_rules import shape_text

SKIP = 77
VOID = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source",
        "track", "wbr"}
HOSTILE_NAME = "<b>X&Y'Z</b>"
HOSTILE_CLASS = "Md <i>Sp</i> & Wt"
LABELS = ["Early pace against sustained pace", "Segment velocities",
          "Average early pace EPA (yards per second)",
          "Average sustained pace SPA (yards per second)", "Average velocity (yards per second)"]

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def find_tool(names, variable=None):
    if variable and os.environ.get(variable):
        path = os.environ[variable]
        return path if shutil.which(path) else None
    for name in names:
        if shutil.which(name):
            return shutil.which(name)
    return None


# --- The pages as a tree -------------------------------------------------------------------------

class Node:
    def __init__(self, tag, attrs, parent):
        self.tag, self.attrs, self.parent, self.children = tag, dict(attrs), parent, []

    def classes(self):
        return (self.attrs.get("class") or "").split()

    def text(self):
        return "".join(c if isinstance(c, str) else c.text() for c in self.children)

    def walk(self):
        yield self
        for c in self.children:
            if isinstance(c, Node):
                yield from c.walk()

    def find_all(self, tag=None, cls=None):
        return [n for n in self.walk()
                if (tag is None or n.tag == tag) and (cls is None or cls in n.classes())]


class TreeBuilder(html.parser.HTMLParser):
    """A tree of the elements; `errors` lists end tags that close no open element in order."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.root = Node("#document", {}, None)
        self.open = self.root
        self.errors = []

    def handle_starttag(self, tag, attrs):
        node = Node(tag, attrs, self.open)
        self.open.children.append(node)
        if tag not in VOID:
            self.open = node

    def handle_startendtag(self, tag, attrs):
        self.open.children.append(Node(tag, attrs, self.open))

    def handle_endtag(self, tag):
        if tag in VOID:
            return
        if self.open.tag != tag:
            self.errors.append(f"</{tag}> closes <{self.open.tag}>")
            node = self.open
            while node is not None and node.tag != tag:
                node = node.parent
            if node is None:
                return
            self.open = node
        self.open = self.open.parent

    def handle_data(self, data):
        self.open.children.append(data)


def parse(text):
    builder = TreeBuilder()
    builder.feed(text)
    builder.close()
    if builder.open is not builder.root:
        builder.errors.append(f"<{builder.open.tag}> never closed")
    return builder.root, builder.errors


def squeeze(text):
    return " ".join(text.split())


def body_rows(tree, cls):
    """The cell texts of each body row of the table of class `cls`, or None without the table."""
    tables = tree.find_all("table", cls)
    if len(tables) != 1:
        return None
    rows = []
    for body in tables[0].find_all("tbody"):
        rows += [[squeeze(td.text()) for td in tr.find_all("td")] for tr in body.find_all("tr")]
    return rows


# --- The report's tables -------------------------------------------------------------------------

def report_tables(path):
    """The rows of the report's three tables, each as the whole line: detail lines, segment
    table, averages; the averages also as (post, races)."""
    with open(path, encoding="latin-1", newline="") as f:
        lines = f.read().split("\r\n")
    details, segments, averages = [], [], []
    part = None
    for line in lines:
        if line.startswith("  Post Horse       T1"):
            part = details
        elif line.startswith(" Post   Horse     S1"):
            part = segments
        elif line.startswith(" Post Races   Horse"):
            part = averages
        elif line.startswith(" Today's Race Length") or "AVERAGES FOLLOW" in line:
            part = None
        elif part is not None and re.match(r"\s*\d+\s", line):
            part.append(line)
    posts = [(int(l.split()[0]), int(l.split()[1])) for l in averages]
    return details, segments, averages, posts


def same_row(report_line, cells):
    """A page's row holds what the report's row prints: the same characters, blanks aside, with
    the name cut to the report's 10 columns."""
    return "".join(report_line.split()) == "".join("".join(cells).split())


# --- Chromium ------------------------------------------------------------------------------------

class Browser:
    """Headless Chromium, one fresh profile a run. A run that leaves no output at all (no DOM, an
    empty or missing file: Chromium did not get as far as the page, as happens on a loaded
    machine) is made once more; what a page holds is never retried."""

    def __init__(self, executable):
        self.executable = executable

    def run(self, args, path, made, timeout=90):
        for attempt in (1, 2):
            with tempfile.TemporaryDirectory(prefix="pages-profile-") as profile:
                command = [self.executable, "--headless", "--disable-gpu", "--disable-quic",
                           "--no-first-run", "--disable-background-networking",
                           "--disable-component-update", "--disable-sync",
                           f"--user-data-dir={profile}"]
                if os.geteuid() == 0:
                    command.append("--no-sandbox")
                command += args + ["file://" + os.path.abspath(path)]
                try:
                    done = subprocess.run(command, stdout=subprocess.PIPE,
                                          stderr=subprocess.PIPE, timeout=timeout, check=False)
                    output = done.stdout
                except subprocess.TimeoutExpired:
                    output = b""
            if made(output):
                return output
            print(f"note: Chromium left no output for {path} ({' '.join(args)}), "
                  f"attempt {attempt}")
        return output

    def dom(self, path):
        return self.run(["--dump-dom"], path, lambda out: out.strip()).decode("utf-8", "replace")

    def pdf(self, path, pdf):
        self.run(["--no-pdf-header-footer", "--print-to-pdf-no-header", f"--print-to-pdf={pdf}"],
                 path, lambda _: os.path.exists(pdf) and os.path.getsize(pdf) > 0)
        return os.path.exists(pdf) and os.path.getsize(pdf) > 0

    def screenshot(self, path, png, size):
        self.run(["--hide-scrollbars", f"--window-size={size}", f"--screenshot={png}"], path,
                 lambda _: os.path.exists(png) and os.path.getsize(png) > 0)
        return os.path.exists(png)


def pdf_pages(pdf):
    """The text of each sheet, pdftotext's layout, and the page size."""
    info = subprocess.run(["pdfinfo", pdf], stdout=subprocess.PIPE, check=True).stdout.decode()
    count = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
    size = re.search(r"^Page size:\s+([\d.]+) x ([\d.]+) pts", info, re.M)
    pages = []
    for page in range(1, count + 1):
        text = subprocess.run(["pdftotext", "-f", str(page), "-l", str(page), "-layout", pdf, "-"],
                              stdout=subprocess.PIPE, check=True).stdout.decode("utf-8", "replace")
        pages.append([squeeze(l) for l in text.splitlines() if l.strip()])
    return pages, (float(size.group(1)), float(size.group(2)))


# --- The checks of one race page -----------------------------------------------------------------

def check_file(path, folder):
    """The page as written: self-contained, balanced, its links to pages that are there."""
    name = os.path.relpath(path, folder)
    with open(path, encoding="utf-8") as f:
        text = f.read()
    check(text.startswith("<!DOCTYPE html>\n<html lang=\"en\">"), f"{name}: no HTML5 doctype")
    check("<meta charset=\"utf-8\">" in text, f"{name}: no charset")
    for forbidden in ("<script", " src=", "<link", "@import", "url(", "<iframe", "<img"):
        check(forbidden not in text.lower(), f"{name}: holds {forbidden}")
    check(not re.search(r"https?://(?!www\.w3\.org/2000/svg\")", text),
          f"{name}: an address other than the SVG namespace")
    tree, errors = parse(text)
    check(not errors, f"{name}: tags not balanced: {errors[:3]}")
    check(len(tree.find_all("title")) >= 1 and tree.find_all("html")[0].attrs.get("lang"),
          f"{name}: no title or language")
    for a in tree.find_all("a"):
        target = os.path.join(os.path.dirname(path), a.attrs.get("href", ""))
        check(os.path.isfile(target), f"{name}: link to {a.attrs.get('href')} that is not there")
    return tree


def check_race_dom(name, dom, report):
    details, segments, averages, posts = report
    tree, _ = parse(dom)
    with_lines = sorted(post for post, races in posts if races > 0)
    horses = tree.find_all(cls="horse")
    check(sorted(int(h.attrs.get("data-post", "0")) for h in horses) == with_lines,
          f"{name}: class horse on posts {[h.attrs.get('data-post') for h in horses]}, "
          f"not the posts with lines {with_lines}")
    check(all(h.tag == "g" and h.parent.tag == "svg" for h in horses),
          f"{name}: an element of class horse outside the first chart's points")
    check(sorted(post for post, _ in posts) == list(range(1, len(posts) + 1)),
          f"{name}: the report's averages are not posts 1 to {len(posts)}")
    tables = {}
    averages = [line for line, (_, races) in zip(averages, posts) if races > 0]
    for cls, want in (("averages", averages), ("segments", segments), ("lines", details)):
        rows = body_rows(tree, cls)
        tables[cls] = rows
        if not check(rows is not None, f"{name}: no single table of class {cls}"):
            continue
        check(len(rows) == len(want), f"{name}: {cls}: {len(rows)} rows, the report {len(want)}")
        for i, (row, line) in enumerate(zip(rows, want)):
            # The page names a horse by its program number and whole name, the report by the
            # name cut to 10 columns; the averages add the vendor's run style and Quirin points
            # after the name.
            horse = 2 if cls == "averages" else 1
            horse_name = row[horse] if row[horse] == "N/A" else row[horse].partition(" ")[2]
            # The averages' last two cells, the peak line's speed and rank, are the page's own
            # (check_peak_line).
            cells = row[:horse] + [horse_name[:10]] + (row[horse + 3:-2] if cls == "averages"
                                                       else row[horse + 1:])
            if not check(same_row(line, cells), f"{name}: {cls} row {i + 1}: {row} against "
                                                f"the report's {line.strip()!r}"):
                break
    texts = [squeeze(t.text()) for t in tree.find_all("text") + tree.find_all("figcaption")]
    for label in LABELS:
        check(label in texts, f"{name}: no label {label!r}")
    return tree, tables


def two_decimals(text):
    """A figure of card.json as the page shows it with two decimals: its 32-bit value rounded
    half away from zero, no zero before the point below 1; asterisks for none."""
    if text is None:
        return "******"
    exact = decimal.Decimal(struct.unpack("f", struct.pack("f", float(text)))[0])
    rounded = exact.copy_abs().quantize(decimal.Decimal("0.01"), rounding=decimal.ROUND_HALF_UP)
    digits = f"{rounded:.2f}"
    digits = digits[1:] if digits.startswith("0") else digits
    return ("-" if exact < 0 and rounded != 0 else "") + digits


def horse_text(horse):
    return f"{horse['program'] or horse['post']} {horse['horse']}"


def check_peak_line(name, tree, tables, race):
    """The averages table's last two columns, the peak line's speed (two decimals) and rank, of
    each row's horse in card.json; below the table, the first three of the averages order and of
    the peak-line order, each horse by its program number and name."""
    found = tree.find_all("table", "averages")
    heads = [squeeze(th.text()) for th in found[0].find_all("th")] if len(found) == 1 else []
    check(heads[-2:] == ["Peak line", "Peak rank"], f"{name}: the averages' headings end {heads[-2:]}")
    horses = {h["post"]: h for h in race["horses"] if h["lines"] > 0}
    for row in tables.get("averages") or []:
        horse = horses.get(int(row[0])) if row and row[0].isdigit() else None
        if not check(horse is not None, f"{name}: averages row {row[:3]} of no horse with lines"):
            continue
        want = [two_decimals(horse["peak_speed"]), str(horse["peak_rank"])]
        check(row[-2:] == want, f"{name}: post {row[0]}: peak line {row[-2:]}, card.json {want}")
    ranks = [horses[p]["peak_rank"] for p in race["peak_order"]]
    check(sorted(race["peak_order"]) == sorted(horses) and ranks == sorted(ranks),
          f"{name}: card.json's peak_order {race['peak_order']} is not its horses by peak_rank")
    first = lambda order: ", ".join(horse_text(horses[p]) for p in order if p in horses) or "none"
    want = (f"First three by projected race speed: {first(race['averages_order'][:3])} \u00b7 "
            f"by peak line: {first(race['peak_order'][:3])}")
    got = [squeeze(p.text()) for p in tree.find_all("p", "orders")]
    check(got == [want], f"{name}: the orders' first three {got}, not {want!r}")


GLANCE_HEADINGS = ["#", "Horse", "Proj", "Peak", "Early", "Sust", "Style"]


def check_glance(name, tree, tables, race):
    """The race at a glance: one row per row of the averages table, in its order, each the
    horse's program number (its post for none) and name as card.json gives them, its ranks by
    projected race speed and by peak line of card.json, and the averages table's early and
    sustained speeds and run style of the same horse."""
    found = tree.find_all("table", "glance")
    if not check(len(found) == 1, f"{name}: {len(found)} tables of class glance"):
        return
    heads = [squeeze(th.text()) for th in found[0].find_all("th")]
    check(heads == GLANCE_HEADINGS, f"{name}: the glance's headings {heads}")
    horses = {h["post"]: h for h in race["horses"] if h["lines"] > 0}
    rows = body_rows(tree, "glance")
    posts = [int(tr.attrs.get("data-post", "0")) for tr in found[0].find_all("tr")[1:]]
    averages = tables.get("averages") or []
    check(posts == [int(row[0]) for row in averages] and len(rows) == len(averages),
          f"{name}: the glance's posts {posts} are not the averages rows'")
    for post, row, average in zip(posts, rows, averages):
        horse = horses.get(post)
        if not check(horse is not None, f"{name}: glance row {row} of no horse with lines"):
            continue
        want = [horse["program"] or str(post), horse["horse"], str(horse["proj_rank"]),
                str(horse["peak_rank"])] + [average[i] for i in (11, 13, 3)]
        check(row == want and f"{row[0]} {row[1]}" == average[2],
              f"{name}: glance row {row}, not {want} (averages row {average[:4]})")


def check_race_pdf(name, pages, size, tables, big):
    check(size == (792.0, 612.0), f"{name}: printed on {size[0]} x {size[1]} points, not Letter "
                                  "landscape")
    rows = {cls: [" ".join(c for c in row if c) for row in tables[cls] or []]
            for cls in ("averages", "segments", "lines")}
    first = set(pages[0])
    for row in rows["averages"]:
        check(row in first, f"{name}: averages row {row!r} not whole on the first sheet")
    check(not rows["lines"] or rows["lines"][0] not in first,
          f"{name}: the first detail line is on the first sheet")
    check(not any(l.startswith(("Segment table", "Past performance lines")) for l in first),
          f"{name}: a later table begins on the first sheet")
    if not big:
        return
    # The segment table and the detail lines each begin a sheet and run on whole rows, their
    # heading at the top of every sheet.
    starts = {}
    for heading in ("Segment table", "Past performance lines"):
        at = [i for i, page in enumerate(pages) if page and page[0].startswith(heading)]
        if check(len(at) == 1, f"{name}: {heading} does not begin exactly one sheet"):
            starts[heading] = at[0]
    if len(starts) != 2:
        return
    segments_at, lines_at = starts["Segment table"], starts["Past performance lines"]
    check(0 < segments_at < lines_at, f"{name}: the tables are not in order on their own sheets")
    spans = (("segments", segments_at, lines_at, "Post Horse S1 S2 S3"),
             ("lines", lines_at, len(pages), "Post Horse T1 T2 T3"))
    for cls, begin, end, heading in spans:
        found = [l for page in pages[begin:end] for l in page]
        for row in rows[cls]:
            if not check(row in found, f"{name}: {cls} row {row!r} not whole on its sheets"):
                break
        for i in range(begin, end):
            top = pages[i][:2]
            check(any(l.startswith(heading) for l in top),
                  f"{name}: sheet {i + 1} does not begin with the {cls} heading row")


# --- The charts' texts, measured ---------------------------------------------------------------

# Added to a copy of a race page (the pages themselves hold no script): the box of every text of
# each chart and of every horse's marker, as Chromium lays them out, handed to the page that
# holds the copy in a frame of the width measured (a headless window is 500 pixels wide at the
# least).
MEASURE_SCRIPT = """<script>
(function () {
  function box(r) { return [r.left, r.top, r.right, r.bottom]; }
  function owner(e) {
    var o = e.closest("[data-post]");
    return o ? o.getAttribute("data-post") : null;
  }
  var out = {width: document.documentElement.clientWidth, charts: []};
  document.querySelectorAll("svg.chart").forEach(function (svg) {
    var scale = svg.getBoundingClientRect().width / svg.viewBox.baseVal.width;
    var chart = {box: box(svg.getBoundingClientRect()),
                 figure: box(svg.parentElement.getBoundingClientRect()), texts: [], marks: []};
    svg.querySelectorAll("text").forEach(function (t) {
      chart.texts.push({text: t.textContent, owner: owner(t), box: box(t.getBoundingClientRect()),
                        size: parseFloat(getComputedStyle(t).fontSize) * scale});
    });
    svg.querySelectorAll("[data-post] circle").forEach(function (c) {
      var r = c.getBoundingClientRect();
      var stroke = getComputedStyle(c).stroke === "none" ? 0 :
                   parseFloat(getComputedStyle(c).strokeWidth) * scale;
      chart.marks.push({owner: owner(c), x: (r.left + r.right) / 2, y: (r.top + r.bottom) / 2,
                        r: r.width / 2 + stroke / 2});
    });
    out.charts.push(chart);
  });
  parent.postMessage(JSON.stringify(out), "*");
})();
</script>
"""
MEASURE_FRAME = """<!DOCTYPE html>
<html><body style="margin:0"><script>
window.addEventListener("message", function (e) {
  var pre = document.createElement("pre");
  pre.id = "chart-measure";
  pre.textContent = e.data;
  document.body.appendChild(pre);
});
</script><iframe src="PAGE" style="width:WIDTHpx;height:900px;border:0"></iframe></body></html>
"""
MEASURE_WIDTHS = (1280, 390)
SMALLEST_TEXT = 9  # pixels, on the narrow screen


def measured(browser, page, work, width, script=MEASURE_SCRIPT, kind="measure"):
    """The boxes of a race page's chart texts and markers at `width` pixels, from a copy of the
    page with MEASURE_SCRIPT added, in a frame of that width. Another `script` (of another
    `kind`, which names the copy) measures what it posts the same way."""
    with open(page, encoding="utf-8") as f:
        text = f.read()
    name = f"{kind}-{width}-{os.path.basename(os.path.dirname(page))}-{os.path.basename(page)}"
    with open(os.path.join(work, name), "w", encoding="utf-8") as f:
        f.write(text.replace("</body>", script + "</body>"))
    frame = os.path.join(work, "frame-" + name)
    with open(frame, "w", encoding="utf-8") as f:
        f.write(MEASURE_FRAME.replace("PAGE", name).replace("WIDTH", str(width)))
    dom = browser.run(["--dump-dom", "--hide-scrollbars", "--virtual-time-budget=10000",
                       "--window-size=1400,1000"], frame,
                      lambda out: b"chart-measure" in out).decode("utf-8", "replace")
    found = re.search(r'<pre id="chart-measure">(.*?)</pre>', dom, re.S)
    return json.loads(html.unescape(found.group(1))) if found else None


# Added to a copy of a card page: how wide the page and each table's box are laid out, against
# the width they are shown in.
WIDTH_SCRIPT = """<script>
(function () {
  var out = {width: document.documentElement.clientWidth,
             scroll: document.documentElement.scrollWidth, boxes: []};
  document.querySelectorAll(".table-box").forEach(function (b) {
    out.boxes.push([b.scrollWidth, b.clientWidth]);
  });
  parent.postMessage(JSON.stringify(out), "*");
})();
</script>
"""
CARD_PAGE_WIDTH = 1280


def check_card_page_width(browser, folder, work):
    """The card page of the folder at CARD_PAGE_WIDTH pixels: the page no wider, and no table's
    box scrolling sideways."""
    result = measured(browser, os.path.join(folder, "index.html"), work, CARD_PAGE_WIDTH,
                      WIDTH_SCRIPT, "width")
    where = f"{os.path.basename(folder)}/index.html"
    if not check(result, f"{where}: its width was not measured"):
        return None
    check(result["width"] == CARD_PAGE_WIDTH, f"{where}: measured {result['width']} px wide")
    check(result["scroll"] <= CARD_PAGE_WIDTH,
          f"{where}: {result['scroll']} px wide at {CARD_PAGE_WIDTH}: it scrolls sideways")
    check(result["boxes"] and all(scroll <= client for scroll, client in result["boxes"]),
          f"{where}: a table's box scrolls sideways at {CARD_PAGE_WIDTH} px (scroll and "
          f"client widths {result['boxes']})")
    return result


# Added to a copy of a race page: how wide the page is laid out against the width it is shown
# in, and whether each cell of the race at a glance is laid out inside it.
PHONE_SCRIPT = """<script>
(function () {
  var root = document.documentElement, width = root.clientWidth, out = [];
  var cells = document.querySelectorAll("table.glance th, table.glance td");
  cells.forEach(function (c) {
    var r = c.getBoundingClientRect();
    if (r.width === 0 || r.left < 0 || r.right > width + 0.5) out.push(c.textContent.trim());
  });
  parent.postMessage(JSON.stringify({width: width, scroll: root.scrollWidth,
                                     cells: cells.length, out: out}), "*");
})();
</script>
"""
PHONE_WIDTH = 390


def check_race_pages_phone_width(browser, folder, work):
    """Every race page of the folder in a frame PHONE_WIDTH pixels wide: the page does not
    scroll sideways (its wide tables and charts scroll in their own boxes), and every cell of
    the race at a glance is laid out within the page's width. The number of pages measured."""
    pages = race_pages(folder)

    def one(page):
        result = measured(browser, os.path.join(folder, page), work, PHONE_WIDTH, PHONE_SCRIPT,
                          "phone")
        where = f"{os.path.basename(folder)}/{page} at {PHONE_WIDTH} px"
        if not check(result, f"{where}: not measured"):
            return
        check(result["scroll"] <= result["width"],
              f"{where}: {result['scroll']} px wide in {result['width']}: it scrolls sideways")
        check(result["cells"] > 0 and not result["out"],
              f"{where}: {result['cells']} cells at a glance, out of view: {result['out'][:5]}")

    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        list(pool.map(one, pages))
    return len(pages)


def meets(a, b):
    """Two boxes (left, top, right, bottom) that share more than a hair."""
    return min(a[2], b[2]) - max(a[0], b[0]) > 0.01 and min(a[3], b[3]) - max(a[1], b[1]) > 0.01


def covers(box, mark):
    """A text box over some of a circular marker."""
    dx = mark["x"] - min(max(mark["x"], box[0]), box[2])
    dy = mark["y"] - min(max(mark["y"], box[1]), box[3])
    return dx * dx + dy * dy < (mark["r"] - 0.01) ** 2


def chart_faults(result, width):
    """What is wrong with the texts of a page's charts, by kind: a text over another text, a text
    over another horse's marker (or, a text of no horse, over any marker), a text outside its
    chart, a text too small to read on the narrow screen, a chart wider than the screen."""
    faults = {"text on text": [], "text on marker": [], "outside": [], "small": [], "wide": []}
    for chart in result["charts"]:
        texts = [t for t in chart["texts"] if t["box"][2] > t["box"][0]]
        for i, a in enumerate(texts):
            for b in texts[i + 1:]:
                if meets(a["box"], b["box"]):
                    faults["text on text"].append(f"{a['text']!r} on {b['text']!r}")
            for m in chart["marks"]:
                if (a["owner"] is None or m["owner"] != a["owner"]) and covers(a["box"], m):
                    faults["text on marker"].append(f"{a['text']!r} on the marker of post "
                                                    f"{m['owner']}")
            inside = chart["box"]
            if not (a["box"][0] >= inside[0] - 0.5 and a["box"][2] <= inside[2] + 0.5 and
                    a["box"][1] >= inside[1] - 0.5 and a["box"][3] <= inside[3] + 0.5):
                faults["outside"].append(f"{a['text']!r}")
            if width < 700 and a["size"] < SMALLEST_TEXT - 0.01:
                faults["small"].append(f"{a['text']!r} {a['size']:.1f} px")
        if chart["figure"][2] > result["width"] + 0.5:
            faults["wide"].append(f"a chart {chart['figure'][2] - chart['figure'][0]:.0f} px "
                                  f"wide on a screen of {result['width']}")
    return faults


def check_charts(browser, folders, work, tally):
    """Measures the charts of every race page of `folders` at each of MEASURE_WIDTHS: every
    fault fails the test; `tally` counts, by width and kind, the pages with such a fault."""
    jobs = [(os.path.join(folder, page), width) for folder in folders
            for page in race_pages(folder) for width in MEASURE_WIDTHS]

    def one(job):
        page, width = job
        result = measured(browser, page, work, width)
        return page, width, result

    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        for page, width, result in pool.map(one, jobs):
            name = f"{os.path.basename(os.path.dirname(page))}/{os.path.basename(page)} at {width}"
            tally.setdefault(width, {}).setdefault("pages", 0)
            tally[width]["pages"] += 1
            if not check(result is not None and len(result["charts"]) == 2,
                         f"{name}: the charts were not measured"):
                continue
            check(result["width"] == width, f"{name}: measured {result['width']} px wide")
            for kind, found in chart_faults(result, width).items():
                if found:
                    tally[width][kind] = tally[width].get(kind, 0) + 1
                check(not found, f"{name}: {kind}: {len(found)}, such as {found[:3]}")


# --- The cards -----------------------------------------------------------------------------------

def records(path):
    """The DRF records of a card (tests/drf_records.py)."""
    with open(path, encoding="latin-1", newline="") as f:
        return [drf.Record.parse(r)
                for r in f.read().replace("\r\n", "\n").split("\n") if r.strip()]


def write_card(path, card):
    with open(path, "w", encoding="latin-1", newline="") as f:
        f.write("".join(record.joined() + "\r\n" for record in card))


def big_race_card(sample, card_json, path):
    """One race of 20 horses, each with 4 lines: the sample's horses with 4 lines, renumbered."""
    with open(card_json) as f:
        card = json.load(f)
    full = {(h["race"], h["post"]) for r in card["races"] for h in r["horses"] if h["lines"] >= 4}
    chosen = []
    for record in records(sample):
        if (int(record[drf.kRaceNumber]), int(record[drf.kPostPosition])) in full and \
                len(chosen) < 20:
            record[drf.kRaceNumber], record[drf.kPostPosition] = " 1", f"{len(chosen) + 1:2d}"
            chosen.append(record)
    if len(chosen) != 20:
        raise SystemExit(f"the sample card has {len(chosen)} horses with 4 lines, not 20")
    write_card(path, chosen)


def hostile_card(sample, card_json, path):
    """The sample's first race, its best horse by projected speed renamed HOSTILE_NAME and its
    class text HOSTILE_CLASS."""
    with open(card_json) as f:
        race = json.load(f)["races"][0]
    best = min((h for h in race["horses"] if h["proj_rank"]), key=lambda h: h["proj_rank"])
    out = []
    for record in records(sample):
        if int(record[drf.kRaceNumber]) != race["race"]:
            continue
        record.set_text(drf.kClassification, HOSTILE_CLASS)
        if int(record[drf.kPostPosition]) == best["post"]:
            record.set_text(drf.kHorseName, HOSTILE_NAME)
        out.append(record)
    write_card(path, out)
    return best["post"]


# Names of the generated races: of every length up to the vendor's 18 characters, the widest
# letters among them.
CLUSTER_NAMES = ["MOWHAWK WARWICK", "WE", "MIGHTY WOMBAT MEMO", "QUILL", "WARM MEADOW MUMMER",
                 "I", "MAMMOTH WAWA", "WIMWAM", "MEMORIAL MOMENTUM", "WOW", "MAXIMUM WHIMSY",
                 "MMMMMMMMMMMMMMMMMM", "AB", "WALLOW MOW", "MIDWAY MARSHMALLOW", "OM",
                 "WWWWWWWWWWWWWWWWWW", "JIL", "MOMMA WOMBAT", "WHOM"]


def clustered_card(sample, card_json, path):
    """Races 1 to 20, race N of N horses whose figures cluster: copies of a few of the sample's
    horses with 4 lines. In an even race the copies are exact (their points one on another) and
    coupled (program numbers 1, 1A, 1B, 2, ...); in an odd race each copy loses other past
    lines, so that its point lies near the others' (program number and post the same). The
    -x options that delete those lines."""
    with open(card_json) as f:
        card = json.load(f)
    full = {(h["race"], h["post"]) for r in card["races"] for h in r["horses"] if h["lines"] >= 4}
    pool = [r for r in records(sample)
            if (int(r[drf.kRaceNumber]), int(r[drf.kPostPosition])) in full]
    deletions = ["4", "3", "2", "1", "3,4", "2,4", "1,4", "2,3"]
    out, delete = [], []
    for race in range(1, 21):
        distinct = max(1, (race + 2) // 4)
        for post in range(1, race + 1):
            base, copy = (post - 1) % distinct, (post - 1) // distinct
            record = pool[(race * 3 + base) % len(pool)].copy()
            record[drf.kRaceNumber], record[drf.kPostPosition] = f"{race:2d}", f"{post:2d}"
            record.set_text(drf.kHorseName, CLUSTER_NAMES[(race + post) % len(CLUSTER_NAMES)])
            if race % 2 == 0:
                record.set_text(drf.kProgramNumber,
                                f"{base + 1}{chr(ord('A') + copy - 1) if copy else ''}")
            else:
                record.set_text(drf.kProgramNumber, f"{post}")
                if copy:
                    delete += ["-x", f"{race}:{post}:{deletions[(copy - 1) % len(deletions)]}"]
            out.append(record)
    write_card(path, out)
    return delete


def run_pacecard(pacecard, work, out, *arguments, damaged_ok=False):
    """Runs pacecard in `work`, where PACE.DAT is, on the cards among its arguments; the folder
    of the last. With `damaged_ok`, exit status 1 (a card read with problems) is taken too."""
    done = subprocess.run([pacecard, "-q", "-o", out, *arguments], cwd=work,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    if done.returncode not in ((0, 1) if damaged_ok else (0,)):
        raise SystemExit(f"pacecard {' '.join(arguments)}: exit status {done.returncode}: "
                         f"{done.stderr.decode(errors='replace')}")
    return os.path.join(out, os.path.splitext(os.path.basename(arguments[-1]))[0])


def race_pages(folder):
    names = [n for n in os.listdir(folder) if re.fullmatch(r"[A-Z0-9]+R\d+\.html", n)]
    return sorted(names, key=lambda n: int(re.search(r"R(\d+)\.html$", n).group(1)))


def furlongs(yards, about):
    text = f"{yards / 220:.2f}".rstrip("0").rstrip(".")
    return ("about " if about else "") + text + " furlongs"


SURFACES = {"D": "dirt", "T": "turf", "d": "inner dirt", "t": "inner turf"}
MONTHS = ["January", "February", "March", "April", "May", "June", "July", "August", "September",
          "October", "November", "December"]


def check_card_page(tree, card_json, pages):
    """The card page's row of each race against card.json, the pace shape worked out here, and
    its links to the race pages `pages`, in race order."""
    with open(card_json) as f:
        races = json.load(f)["races"]
    want = []
    for race in races:
        horses = {h["post"]: h for h in race["horses"]}
        starters = [h for h in race["horses"] if h["status"] != "scratched"]
        best = [p for p in race["averages_order"] if horses[p]["lines"] > 0][:3]
        peak = race["peak_order"][:1]
        shape = shape_text(race, race["pace_shape"]["breed"])
        want.append([f"Race {race['race']}", furlongs(race["distance_yards"],
                                                      race["about_distance"]),
                     SURFACES.get(race["surface"], race["surface"]), race["class_text"],
                     f"${race['purse']:,}", str(len(starters)),
                     ", ".join(f"{horses[p]['program'] or p} {horses[p]['horse']}" for p in best),
                     "".join(f"{horses[p]['program'] or p} {horses[p]['horse']}" for p in peak),
                     shape])
    rows = body_rows(tree, "races") or []
    check(len(rows) == len(want), f"card page: {len(rows)} races, card.json {len(want)}")
    for got, expected in zip(rows, want):
        check(got == expected, f"card page: {got} is not {expected}")
    links = [a.attrs.get("href") for a in tree.find_all("a")]
    check(links == pages, f"card page: links {links}, not the race pages {pages}")


def check_without_lines(name, tree, tables, race):
    """The starters of a race of card.json without lines: named in the list below the averages
    table, each once, and in no row of it."""
    names = [h["horse"] for h in race["horses"] if h["status"] == "no lines"]
    listed = [squeeze(p.text()) for p in tree.find_all("p", "apart")
              if "scratched" not in p.classes()]
    prefix = "Without past performance lines: "
    if not names:
        check(not listed, f"{name}: {listed} with every starter having lines")
        return
    if not check(len(listed) == 1 and listed[0].startswith(prefix),
                 f"{name}: no list of the horses without lines: {listed}"):
        return
    entries = listed[0][len(prefix):].split(", ")
    check(len(entries) == len(names) and
          all(sum(1 for e in entries if e.endswith(" " + n)) == 1 for n in names),
          f"{name}: {entries} does not name {names} each once")
    rows = tables.get("averages") or []
    check(not any(n in row for n in names for row in rows),
          f"{name}: a horse without lines has a row of the averages table")


def card_races(folder):
    with open(os.path.join(folder, "card.json")) as f:
        return {r["race"]: r for r in json.load(f)["races"]}


def race_of(page, races):
    return races[int(re.search(r"R(\d+)\.html$", page).group(1))]


def check_race_doms(browser, folder):
    """The race pages of the card folder in the DOM (not in print): their tables against the
    report's, the horses without lines listed apart."""
    races = card_races(folder)

    def one(page):
        path = os.path.join(folder, page)
        tree, tables = check_race_dom(page, browser.dom(path),
                                      report_tables(path[:-len(".html")] + ".PRN"))
        check_without_lines(page, tree, tables, race_of(page, races))
        check_peak_line(page, tree, tables, race_of(page, races))
        check_glance(page, tree, tables, race_of(page, races))

    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        list(pool.map(one, race_pages(folder)))


def check_card(browser, folder, work, big=False, only=None):
    """The race pages of the card folder (all, or those named in `only`), in the DOM and in
    print; the card page, in the DOM, against card.json."""
    pages = only or race_pages(folder)
    check(pages, f"{folder}: no race page")
    check_file(os.path.join(folder, "index.html"), folder)
    check_card_page(parse(browser.dom(os.path.join(folder, "index.html")))[0],
                    os.path.join(folder, "card.json"), race_pages(folder))
    races = card_races(folder)

    def one(page):
        path = os.path.join(folder, page)
        report = report_tables(path[:-len(".html")] + ".PRN")
        check_file(path, folder)
        tree, tables = check_race_dom(page, browser.dom(path), report)
        check_without_lines(page, tree, tables, race_of(page, races))
        check_peak_line(page, tree, tables, race_of(page, races))
        check_glance(page, tree, tables, race_of(page, races))
        pdf = os.path.join(work, os.path.basename(folder) + "-" + page + ".pdf")
        if check(browser.pdf(path, pdf), f"{page}: no PDF"):
            sheets, size = pdf_pages(pdf)
            check_race_pdf(page, sheets, size, tables, big)

    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        list(pool.map(one, pages))


def check_hostile(browser, folder, post):
    race = os.path.join(folder, race_pages(folder)[0])
    card = os.path.join(folder, "index.html")
    for path in (race, card):
        name = os.path.basename(path)
        with open(path, encoding="utf-8") as f:
            check_file(path, folder)
            raw = f.read()
        check(HOSTILE_NAME not in raw and "<i>" not in raw,
              f"{name}: the DRF file's markup is written as markup")
        tree, _ = parse(browser.dom(path))
        text = tree.text()
        check(HOSTILE_NAME in text, f"{name}: the name {HOSTILE_NAME} is not in the text")
        check(HOSTILE_CLASS in squeeze(text),
              f"{name}: the class {HOSTILE_CLASS} is not in the text")
        check(not tree.find_all("i"), f"{name}: an <i> element made from the class text")
        check(not any(b.text() == "X&Y'Z" for b in tree.find_all("b")),
              f"{name}: a <b> element made from the horse's name")
    tree, _ = parse(browser.dom(race))
    averages = body_rows(tree, "averages") or []
    # The sample card's program numbers are its posts.
    check(any(row[:1] == [str(post)] and row[2] == f"{post} {HOSTILE_NAME}" for row in averages),
          f"averages: post {post} is not named {post} {HOSTILE_NAME}")
    labels = [squeeze(t.text()) for t in tree.find_all("text", "label")]
    check(f"{post} {HOSTILE_NAME}" in labels, f"chart: no label {post} {HOSTILE_NAME}")


def check_labels(browser, folder):
    """Every horse with lines named in the first chart by its program number and name (after
    its rank, or with its figures in the key), the four strong lines of the second by rank,
    program number and name, as card.json gives them."""
    with open(os.path.join(folder, "card.json")) as f:
        races = {r["race"]: r for r in json.load(f)["races"]}
    for page in race_pages(folder):
        race = races[int(re.search(r"R(\d+)\.html$", page).group(1))]
        charts = parse(browser.dom(os.path.join(folder, page)))[0].find_all("svg")
        if not check(len(charts) == 2, f"{page}: {len(charts)} charts"):
            continue
        for h in race["horses"]:
            if h["lines"] == 0 or h["status"] == "scratched":
                continue
            named = re.escape(f"{h['program'] or h['post']} {h['horse']}")
            texts = [squeeze(t.text()) for t in charts[0].find_all("text")
                     if t.attrs.get("data-post") == str(h["post"])]
            check(sum(1 for t in texts if re.fullmatch(rf"(\d+\. )?{named}( \(EPA .*\))?", t))
                  == 1, f"{page}: post {h['post']} is not named {named} once: {texts}")
            strong = [squeeze(t.text()) for t in charts[1].find_all("text", "label")
                      if t.attrs.get("data-post") == str(h["post"])]
            want = [f"{h['proj_rank']}. {h['program'] or h['post']} {h['horse']}"]
            check(strong == (want if 1 <= h["proj_rank"] <= 4 else []),
                  f"{page}: post {h['post']}'s strong line is labelled {strong}, not {want}")


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def main():
    pacecard, source, artifacts, test_cards = (os.path.abspath(a) for a in sys.argv[1:5])
    chromium = find_tool(["chromium", "chromium-browser", "google-chrome"], "CHROMIUM")
    missing = [name for name, found in (("Chromium", chromium),
                                        ("pdfinfo", shutil.which("pdfinfo")),
                                        ("pdftotext", shutil.which("pdftotext"))) if not found]
    if missing:
        message = f"{', '.join(missing)} not found (set CHROMIUM or install chromium and " \
                  "poppler-utils: tools/install_build_tools.sh)"
        if os.environ.get("CI"):
            print(f"FAIL: {message}; CI is set, so the browser test must run")
            return 1
        print(f"SKIP: {message}")
        return SKIP
    browser = Browser(chromium)
    sample = os.path.join(source, "sample", "SMP1231.DRF")
    work = tempfile.mkdtemp(prefix="pages-browser-")
    try:
        shutil.copy(os.path.join(source, "pace", "PACE.DAT"), work)
        folder = run_pacecard(pacecard, work, os.path.join(work, "out"), sample)
        check_card(browser, folder, work)

        os.makedirs(artifacts, exist_ok=True)
        shots = [(os.path.join(folder, "SMPR3.html"), "race-page.png", "1280,900"),
                 (os.path.join(folder, "index.html"), "card-page.png", "1280,900"),
                 (os.path.join(folder, "SMPR3.html"), "race-page-phone.png", "400,900")]
        for page, png, size in shots:
            target = os.path.join(artifacts, png)
            if os.path.exists(target):
                os.remove(target)
            made = browser.screenshot(page, target, size)
            want = tuple(int(v) for v in size.split(","))
            check(made and png_size(target) == want, f"screenshot {png}: not a {size} PNG")

        # A scratch: the field shrinks, the horse is listed apart and drawn nowhere.
        scratched = run_pacecard(pacecard, work, os.path.join(work, "scratch"), "-s", "3:2", sample)
        check_card(browser, scratched, work, only=["SMPR3.html"])
        with open(os.path.join(scratched, "card.json")) as f:
            race = next(r for r in json.load(f)["races"] if r["race"] == 3)
        names = [f"{h['program'] or h['post']} {h['horse']}" for h in race["horses"]
                 if h["status"] == "scratched"]
        tree, _ = parse(browser.dom(os.path.join(scratched, "SMPR3.html")))
        apart = [squeeze(p.text()) for p in tree.find_all("p", "scratched")]
        check(names == ["2 " + race["horses"][1]["horse"]] and apart == ["Scratched: " + names[0]],
              f"scratch: {apart} does not list {names}")

        # The card of coupled entries: every page names a horse by its program number (1A is
        # post 5 of race 1), the tables and the card page as card.json gives it, the charts too.
        coupled = run_pacecard(pacecard, work, os.path.join(work, "coupled"),
                               os.path.join(test_cards, "CPL0102.DRF"))
        check_card(browser, coupled, work)
        check_labels(browser, coupled)
        tree, _ = parse(browser.dom(os.path.join(coupled, "CPLR1.html")))
        check(any(row[:1] == ["5"] and row[2].startswith("1A ")
                  for row in body_rows(tree, "averages") or []),
              "coupled card: post 5 of race 1 is not named by program number 1A")
        target = os.path.join(artifacts, "coupled-race-page.png")
        made = browser.screenshot(os.path.join(coupled, "CPLR1.html"), target, "1280,900")
        check(made and png_size(target) == (1280, 900), "screenshot coupled-race-page.png")

        # Two cards in one run: the generated 20-horse race and the card with markup in it,
        # with the page that lists them.
        big = os.path.join(work, "BIG0101.DRF")
        big_race_card(sample, os.path.join(folder, "card.json"), big)
        hostile = os.path.join(work, "ESC0101.DRF")
        post = hostile_card(sample, os.path.join(folder, "card.json"), hostile)
        day = os.path.join(work, "day")
        hostile_folder = run_pacecard(pacecard, work, day, big, hostile)
        big_folder = os.path.join(day, "BIG0101")
        check_file(os.path.join(day, "index.html"), day)
        cards = parse(browser.dom(os.path.join(day, "index.html")))[0]
        check([a.attrs.get("href") for a in cards.find_all("a")] ==
              ["BIG0101/index.html", "ESC0101/index.html"],
              "the day's page does not link both cards")
        with open(os.path.join(folder, "card.json")) as f:
            facts = json.load(f)["card"]
        year, month, day_of_month = (int(v) for v in facts["date"].split("-"))
        date = f"{MONTHS[month - 1]} {day_of_month}, {year}"
        check(body_rows(cards, "cards") == [[name, facts["track"], date, "1"]
                                            for name in ("BIG0101", "ESC0101")],
              f"the day's page: {body_rows(cards, 'cards')}")
        _, _, _, posts = report_tables(os.path.join(big_folder, "BIGR1.PRN"))
        check(sorted(posts) == [(p, 4) for p in range(1, 21)],
              f"the generated race is not 20 horses of 4 lines: {posts}")
        check_card(browser, big_folder, work, big=True)

        check_card(browser, hostile_folder, work)
        check_hostile(browser, hostile_folder, post)

        # The charts' texts, measured: the sample card, the generated races of 1 to 20 horses
        # with clustered figures and of 20 horses, and the real cards when they are there.
        clustered = os.path.join(work, "CLU0101.DRF")
        deletions = clustered_card(sample, os.path.join(folder, "card.json"), clustered)
        clustered_folder = run_pacecard(pacecard, work, os.path.join(work, "clustered"),
                                        *deletions, clustered)
        check_labels(browser, clustered_folder)
        measured_folders = [folder, big_folder, clustered_folder]
        real = os.path.join(source, os.pardir, "shared", "drf")
        real_cards = sorted(os.path.join(real, n) for n in os.listdir(real)
                            if n.upper().endswith(".DRF")) if os.path.isdir(real) else []
        if real_cards:
            run_pacecard(pacecard, work, os.path.join(work, "real"), *real_cards,
                         damaged_ok=True)
            measured_folders += [os.path.join(work, "real", os.path.splitext(
                os.path.basename(c))[0]) for c in real_cards]
        else:
            print(f"note: no real cards in {real}; their charts are not measured")
        for real_folder in measured_folders[3:]:
            check_race_doms(browser, real_folder)
        for card_folder in [folder] + measured_folders[3:]:
            result = check_card_page_width(browser, card_folder, work)
            if result:
                print(f"card page {os.path.basename(card_folder)}: {result['scroll']} px wide at "
                      f"{CARD_PAGE_WIDTH}, its table {max(b[0] for b in result['boxes'])} px in a "
                      f"box of {max(b[1] for b in result['boxes'])}")
        for card_folder in [folder, big_folder] + measured_folders[3:]:
            pages = check_race_pages_phone_width(browser, card_folder, work)
            print(f"race pages of {os.path.basename(card_folder)}: {pages} measured at "
                  f"{PHONE_WIDTH} px")
        tally = {}
        check_charts(browser, measured_folders, work, tally)
        for width, counts in sorted(tally.items()):
            pages = counts.pop("pages")
            faults = ", ".join(f"{kind}: {n}" for kind, n in counts.items()) or "none"
            print(f"charts at {width} px: {pages} race pages measured; pages with a fault: "
                  f"{faults}")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print(f"pages checked in Chromium; screenshots in {artifacts}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
