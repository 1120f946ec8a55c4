#!/usr/bin/env python3
"""The backtest's page, DIR/backtest/index.html, opened in headless Chromium.

Makes an archive of copies of the sample card whose past lines name the earlier copies' races
(archive() below: a horse kept out of a race that runs again later, a race won by a horse not in
it, a race whose lines disagree three against three, distances of sprints, routes and an about
distance), runs `pacecard -f prn,csv,json,html --backtest` over it at each number of
lines per horse (the run at 1 writes only the CSV files, so its page links no race page), and
checks each run's page against its races.csv and summary.csv:

- the summary table: a body row per row of summary.csv, in order, each cell holding its value,
  each rate with Wilson's 95 % interval beside it, worked out here from the races and the hits
  counted in races.csv (the groups' races by their surface and distance, the `all` rows at each
  number of lines from the run at that number), to one decimal; the random pick's rates the mean
  over the group's races of 1/starters and of min(3, starters)/starters;
- the chart (measured in Chromium: getBoundingClientRect, in a frame 1280 and 390 pixels wide):
  the 10 bars of the pick, the peak-line pick, the favourite, the power rating and the random
  pick, for the win and the first three, their rates those of the summary's `all` row at the run's number of lines, each
  bar's height in proportion to its rate on the chart's 0 to 100 % grid, standing on the 0 line,
  each interval drawn from its low to its high and holding its bar's top; no text of the chart
  meets another text, a bar or an interval, or leaves the chart, and none is under 9 pixels high
  on the narrow screen (the race pages' measure); the page does not scroll sideways (its tables'
  and its chart's boxes may);
- the sentence below the chart: which of the two orders (the pick's and the peak-line pick's) was
  in the first three more often, with both rates, and whether Wilson's intervals overlap, worked
  out from races.csv;
- the races table: a row per row of races.csv with its values, the race linked to that race's
  page in the card's folder when the card's pages were written, and not linked otherwise;
- the races counted apart (their winner not among their horses) and left out (their lines
  disagree, as many for each result), each named in its list on the page;
- the file: nothing fetched, no script, tags balanced, links to pages that are there.

Runs the same over the sample card alone (no race finds a result), and, when SOURCE_DIR/../
shared/drf holds real cards, over them as they are and over an archive of copies of them. A
screenshot of the archive's page is kept in ARTIFACTS (backtest-page.png, 1280 x 1600).

Without Chromium the test is skipped (exit status 77), unless the environment variable CI is
set: there it fails.

Usage: backtest_page_browser_test.py PACECARD SOURCE_DIR ARTIFACTS
"""

import csv
import datetime
import decimal
import hashlib
import html
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

import drf_records as drf
import pages_browser_test as pages
from pages_browser_test import check, failures, parse, squeeze

SKIP = 77
NPPS = (1, 2, 3, 4)
# The picks in the order of the summary's columns and the chart's bars, the random pick's after.
KINDS = ("pick", "peak", "favourite", "power")
WIDTHS = (1280, 390)
NEAR = 0.5  # pixels: what a drawn edge may be off by
SCREENSHOT = (1280, 1600)


# --- The archive ---------------------------------------------------------------------------------

STRANGER = "A STRANGER (IRE)"
# Line 1's fields that name a race: its date, track and number, its first three, the finish.
PAST_DATE = drf.field(drf.kPastRaceDate, 1)
PAST_TRACK = drf.field(drf.kPastTrack, 1)
PAST_RACE = drf.field(drf.kPastRaceNumber, 1)
FINISHERS = tuple(drf.field(drf.kFinisherNames + place * drf.kLinesPerRun, 1) for place in range(3))
FINISH = drf.field(drf.kFinishPosition, 1)


def unquoted(field):
    field = field.strip()
    return (field[1:-1] if len(field) >= 2 and field[0] == field[-1] == '"' else field).strip()


def archive(source, out, copies, scratched=(), distances=None, stranger=(), split=()):
    """Copies 0 to copies - 1 of the card `source` written in `out` (NAME is the source's name,
    NAMEC0.DRF, NAMEC1.DRF, ...): copy c is dated c days after the source, and every horse with
    a past line that ran on an earlier copy has its most recent line (fields 256, 286, 296, 406,
    416, 426, 616) name its race on the latest copy it ran on, with that race's first three and
    its finish, in an order drawn from a hash of the copy, the race and the name. A horse
    (copy, race, post) of `scratched` does not run on that copy, so its next copy's line names
    the copy before. `distances` maps (copy, race) to the race's distance in yards (field 6; a
    negative number an about distance). The lines that name a race (copy, race) of `stranger`
    give its winner as STRANGER, a horse that is not in it; of those that name a race of `split`,
    every other one, in the file's order, gives its second and third the other way round. The
    paths, in copy order."""
    records = pages.records(source)
    first = datetime.datetime.strptime(unquoted(records[0][drf.kRaceDate]), "%Y%m%d").date()
    day = lambda c: (first + datetime.timedelta(days=c)).strftime("%Y%m%d")
    race_of = lambda f: int(unquoted(f[drf.kRaceNumber]))
    ran = lambda c, f: (c, race_of(f), int(unquoted(f[drf.kPostPosition]))) not in scratched
    finish = {}  # (copy, race) -> the records of the horses that ran, in finishing order
    for c in range(copies):
        for f in records:
            finish.setdefault((c, race_of(f)), []).extend([f] if ran(c, f) else [])
        for (copy, race), horses in finish.items():
            if copy == c:
                horses.sort(key=lambda f: hashlib.sha256(
                    f"{c}|{race}|{f[drf.kHorseName]}".encode()).digest())
    stem = os.path.splitext(os.path.basename(source))[0]
    paths = []
    for c in range(copies):
        lines, voters = [], {}
        for f in records:
            race, f = race_of(f), f.copy()
            f[drf.kRaceDate] = f'"{day(c)}"'
            if (c, race) in (distances or {}):
                f[drf.kDistance] = str(distances[(c, race)])
            last = [b for b in range(c) if ran(b, f)]
            if last and unquoted(f[PAST_DATE]):
                order = finish[(last[-1], race)]
                names = [g[drf.kHorseName] for g in order[:3]] + ['""'] * (3 - min(3, len(order)))
                named = (last[-1], race)
                voters[named] = voters.get(named, 0) + 1
                if named in stranger:
                    names[0] = f'"{STRANGER}"'
                if named in split and voters[named] % 2 == 0:
                    names[1], names[2] = names[2], names[1]
                f[PAST_DATE], f[PAST_TRACK] = f'"{day(last[-1])}"', f'"{unquoted(f[drf.kTrack])}"'
                f[PAST_RACE] = str(race)
                for number, name in zip(FINISHERS, names):
                    f[number] = name
                place = next(i for i, g in enumerate(order, 1)
                             if g[drf.kPostPosition] == f[drf.kPostPosition])
                f[FINISH] = f'"{place}"'
            lines.append(f)
        paths.append(os.path.join(out, f"{stem}C{c}.DRF"))
        pages.write_card(paths[-1], lines)
    return paths


# --- What the page must show, worked out from races.csv ------------------------------------------

def read_csv(path):
    with open(path, encoding="utf-8", newline="") as f:
        return list(csv.DictReader(f))


def name_key(name):
    """A horse's name as the backtest matches it: upper case, a country suffix in parentheses
    dropped, letters and digits only."""
    return re.sub(r"[^A-Z0-9]", "", re.sub(r"\([A-Za-z]+\)\s*$", "", name.strip()).upper())


GROUPS = {
    "all": lambda r: True,
    "dirt": lambda r: r["surface"] in ("D", "d"),
    "turf": lambda r: r["surface"] in ("T", "t"),
    "sprint": lambda r: r["distance_furlongs"] != "" and float(r["distance_furlongs"]) <= 7,
    "route": lambda r: r["distance_furlongs"] != "" and float(r["distance_furlongs"]) > 7,
}


def hits(rows, kind):
    """(wins, in the first three) of `kind` over the rows of races.csv."""
    places = [r[f"{kind}_place"] for r in rows]
    return places.count("1"), sum(1 for p in places if p in ("1", "2", "3"))


def rate_text(hit, races):
    """100 x hit / races, half away from zero to one decimal."""
    if races == 0:
        return ""
    exact = decimal.Decimal(100 * hit) / decimal.Decimal(races)
    return str(exact.quantize(decimal.Decimal("0.1"), rounding=decimal.ROUND_HALF_UP))


Z = statistics.NormalDist().inv_cdf(0.975)


def wilson(hit, races):
    """Wilson's 95 % interval of hit in races, in percent."""
    p, n = hit / races, races
    centre = (p + Z * Z / (2 * n)) / (1 + Z * Z / n)
    half = Z / (1 + Z * Z / n) * (p * (1 - p) / n + Z * Z / (4 * n * n)) ** 0.5
    return 100 * max(0.0, centre - half), 100 * min(1.0, centre + half)


def random_rates(rows):
    """The random pick's win and first-three rates, in percent, over the rows of races.csv."""
    if not rows:
        return None
    starters = [int(r["starters"]) for r in rows]
    return (100 * sum(1 / s for s in starters) / len(rows),
            100 * sum(min(3, s) / s for s in starters) / len(rows))


def near(text, value):
    """A number shown to one decimal that is `value` to one decimal."""
    try:
        return abs(float(text) - value) <= 0.05 + 1e-9 and re.fullmatch(r"\d+\.\d", text)
    except ValueError:
        return False


class Run:
    """A run's backtest: its races.csv and summary.csv, and where its page is."""

    def __init__(self, name, out, npp, pages_written):
        self.name, self.out, self.npp, self.pages_written = name, out, npp, pages_written
        self.folder = os.path.join(out, "backtest")
        self.page = os.path.join(self.folder, "index.html")
        self.races = read_csv(os.path.join(self.folder, "races.csv"))
        self.summary = read_csv(os.path.join(self.folder, "summary.csv"))


def expected(run, at_npp):
    """Each row of the run's summary.csv as worked out from races.csv: (group, npp, races,
    {kind: (wins, first three)}, the random rates); the `all` rows at each number of lines from
    the run at that number, `at_npp`."""
    want = []
    for row in run.summary:
        group, npp = row["group"], int(row["npp"])
        source = at_npp[npp] if group == "all" else run
        rows = [r for r in source.races if GROUPS[group](r)]
        want.append((group, npp, len(rows), {k: hits(rows, k) for k in KINDS},
                     random_rates([r for r in run.races if GROUPS[group](r)])))
    return want


def check_files(run, at_npp):
    """summary.csv's rows and rates against races.csv; races.csv's places against its names."""
    name = run.name
    groups = [(r["group"], r["npp"]) for r in run.summary]
    check(groups == [("all", str(n)) for n in NPPS] +
          [(g, str(run.npp)) for g in ("dirt", "turf", "sprint", "route")],
          f"{name}: summary.csv's rows are {groups}")
    for row, (group, npp, races, counts, _) in zip(run.summary, expected(run, at_npp)):
        check(row["races"] == str(races),
              f"{name}: summary {group} {npp}: {row['races']} races, races.csv {races}")
        for kind in KINDS:
            for column, hit in zip(("win", "top3"), counts[kind]):
                check(row[f"{kind}_{column}"] == rate_text(hit, races),
                      f"{name}: summary {group} {npp}: {kind}_{column} {row[f'{kind}_{column}']}"
                      f", races.csv {hit} of {races}")
    for r in run.races:
        keys = [name_key(r[k]) for k in ("winner", "second", "third")]
        for pick, placed in (("pick", "pick_place"), ("peak_pick", "peak_place")):
            place = str(keys.index(name_key(r[pick])) + 1) if r[pick] and \
                name_key(r[pick]) in keys else ""
            check(r[placed] == place,
                  f"{name}: {r['card']} race {r['race']}: the {pick} {r[pick]!r} placed "
                  f"{r[placed]!r} among {keys}")


# --- The page in the DOM -------------------------------------------------------------------------

def cells(tr):
    return [td for td in tr.find_all("td")]


def own_text(node):
    """A cell's text outside its interval."""
    return squeeze("".join(c if isinstance(c, str) else ("" if "ci" in c.classes() else
                                                          own_text(c)) for c in node.children))


def table(tree, cls):
    found = tree.find_all("table", cls)
    if not check(len(found) == 1, f"{len(found)} tables of class {cls}"):
        return None, []
    heads = [squeeze(th.text()) for th in found[0].find_all("thead")[0].find_all("th")]
    return heads, [cells(tr) for body in found[0].find_all("tbody") for tr in body.find_all("tr")]


def check_summary_table(run, tree, at_npp):
    name = run.name
    heads, rows = table(tree, "backtest-summary")
    if heads is None:
        return
    columns = [(k, c) for k in KINDS + ("random",) for c in ("win", "top 3")]
    check(len(heads) == 3 + len(columns) and
          all(k.split()[0] in h.lower() and c in h.lower()
              for h, (k, c) in zip(heads[3:], columns)) and
          [h.lower() for h in heads[:3]] == ["group", "npp", "races"],
          f"{name}: the summary's headings are {heads}")
    check(len(rows) == len(run.summary),
          f"{name}: the summary table has {len(rows)} rows, summary.csv {len(run.summary)}")
    for tds, row, (group, npp, races, counts, random) in zip(rows, run.summary,
                                                              expected(run, at_npp)):
        where = f"{name}: summary row {group} {npp}"
        if not check(len(tds) == 3 + len(columns), f"{where}: {len(tds)} cells"):
            continue
        check([own_text(td) for td in tds[:3]] == [row["group"], row["npp"], row["races"]],
              f"{where}: {[own_text(td) for td in tds[:3]]}")
        for i, (kind, column) in enumerate((k, c) for k in KINDS for c in ("win", "top3")):
            td, value = tds[3 + i], row[f"{kind}_{column}"]
            spans = [squeeze(s.text()) for s in td.find_all("span", "ci")]
            check(own_text(td) == value, f"{where}: {kind} {column} {own_text(td)!r}, "
                                         f"summary.csv {value!r}")
            if races == 0:
                check(not spans, f"{where}: an interval of no race: {spans}")
                continue
            low, high = wilson(counts[kind][0 if column == "win" else 1], races)
            shown = spans[0].split("\u2013") if len(spans) == 1 else []
            check(len(shown) == 2 and near(shown[0], low) and near(shown[1], high),
                  f"{where}: {kind} {column}: interval {spans}, Wilson's {low:.2f} to "
                  f"{high:.2f}")
        for td, rate in zip(tds[3 + 2 * len(KINDS):], random or ("", "")):
            text = own_text(td)
            check(near(text, rate) if random else text == "",
                  f"{where}: random {text!r}, races.csv {rate}")


def check_races_table(run, tree):
    name = run.name
    _, rows = table(tree, "backtest-races")
    check(len(rows) == len(run.races),
          f"{name}: the races table has {len(rows)} rows, races.csv {len(run.races)}")
    for tds, r in zip(rows, run.races):
        date = r["date"]
        want = [r["card"], r["race"], f"{date[:4]}-{date[4:6]}-{date[6:]}", r["track"],
                r["distance_furlongs"], r["surface"], r["starters"], r["winner"], r["second"],
                r["third"], f"{r['pick_program']} {r['pick']}".strip(), r["pick_place"],
                r["favourite_place"], r["power_place"],
                f"{r['peak_program']} {r['peak_pick']}".strip(), r["peak_place"]]
        got = [squeeze(td.text()) for td in tds]
        where = f"{name}: {r['card']} race {r['race']}"
        check(got == want, f"{where}: the races table's row {got}, races.csv {want}")
        links = [a.attrs.get("href", "") for td in tds for a in td.find_all("a")]
        if not run.pages_written:
            check(not links, f"{where}: links {links} with no race page written")
            continue
        if not check(len(links) == 1 and tds[1].find_all("a"),
                     f"{where}: the race is not linked once: {links}"):
            continue
        target = os.path.normpath(os.path.join(run.folder, links[0]))
        folder = os.path.join(run.out, r["card"])
        if check(os.path.dirname(target) == folder and
                 re.search(rf"R{r['race']}\.html$", target) and os.path.isfile(target),
                 f"{where}: links {links[0]}, not a race page of {folder}"):
            with open(target, encoding="utf-8") as f:
                heading = re.search(r"<h1>(.*?)</h1>", f.read())
            check(heading and html.unescape(heading.group(1)).endswith(f"Race {r['race']}"),
                  f"{where}: links {links[0]}, headed {heading and heading.group(1)}")


# --- The chart, measured -------------------------------------------------------------------------

# Added to a copy of the page: the boxes of the chart's texts (as the race pages' measure takes
# them), bars, intervals and grid lines, and how wide the page and its tables' boxes are laid out.
CHART_SCRIPT = """<script>
(function () {
  function box(r) { return [r.left, r.top, r.right, r.bottom]; }
  var out = {width: document.documentElement.clientWidth,
             scroll: document.documentElement.scrollWidth, boxes: [], charts: []};
  document.querySelectorAll(".table-box").forEach(function (b) {
    out.boxes.push([b.scrollWidth, b.clientWidth]);
  });
  document.querySelectorAll("svg.chart").forEach(function (svg) {
    var scale = svg.getBoundingClientRect().width / svg.viewBox.baseVal.width;
    var chart = {box: box(svg.getBoundingClientRect()),
                 figure: box(svg.parentElement.getBoundingClientRect()), texts: [], marks: [],
                 bars: [], intervals: [], grid: []};
    svg.querySelectorAll("text").forEach(function (t) {
      chart.texts.push({text: t.textContent, owner: null, cls: t.getAttribute("class"),
                        box: box(t.getBoundingClientRect()),
                        size: parseFloat(getComputedStyle(t).fontSize) * scale});
    });
    svg.querySelectorAll("rect.bar").forEach(function (r) {
      chart.bars.push({cls: r.getAttribute("class"), group: r.getAttribute("data-group"),
                       rate: r.getAttribute("data-rate"), box: box(r.getBoundingClientRect())});
    });
    svg.querySelectorAll("g.interval").forEach(function (g) {
      chart.intervals.push({low: g.getAttribute("data-low"), high: g.getAttribute("data-high"),
                            box: box(g.getBoundingClientRect())});
    });
    svg.querySelectorAll("line.grid").forEach(function (l) {
      chart.grid.push(box(l.getBoundingClientRect()));
    });
    out.charts.push(chart);
  });
  parent.postMessage(JSON.stringify(out), "*");
})();
</script>
"""


def check_chart(run, result, width, at_npp):
    where = f"{run.name} at {width} px"
    if not check(result is not None and len(result["charts"]) == 1,
                 f"{where}: the chart was not measured, or not one chart"):
        return
    check(result["width"] == width, f"{where}: measured {result['width']} px wide")
    check(result["scroll"] <= width, f"{where}: the page is {result['scroll']} px wide: it "
                                     "scrolls sideways")
    for kind, found in pages.chart_faults(result, width).items():
        check(not found, f"{where}: {kind}: {len(found)}, such as {found[:3]}")
    chart = result["charts"][0]
    # The grid: the line of each tick P% drawn where the tick's text stands.
    ticks = {}
    for t in chart["texts"]:
        if t["cls"] == "tick":
            middle = (t["box"][1] + t["box"][3]) / 2
            line = min(chart["grid"], key=lambda g: abs(g[1] - middle), default=None)
            if line is not None and abs(line[1] - middle) < 8:
                ticks[t["text"]] = line[1]
    if not check("0%" in ticks and "100%" in ticks and ticks["0%"] - ticks["100%"] > 50,
                 f"{where}: no grid lines of 0 and 100 %: {ticks}"):
        return
    zero, per_percent = ticks["0%"], (ticks["0%"] - ticks["100%"]) / 100
    for text, y in ticks.items():
        check(abs(zero - float(text.rstrip("%")) * per_percent - y) <= NEAR,
              f"{where}: the grid line {text} is not in proportion")
    # The bars: the summary's all row at the run's number of lines, the random pick's from the
    # field sizes; their heights in proportion, on the 0 line.
    row = next(r for r in run.summary if r["group"] == "all" and r["npp"] == str(run.npp))
    races = int(row["races"])
    counts = {k: hits(at_npp[run.npp].races, k) for k in KINDS}
    random = random_rates(run.races)
    bars = {}
    for bar in chart["bars"]:
        kind = [c for c in bar["cls"].split() if c != "bar"]
        bars[(kind[0] if len(kind) == 1 else bar["cls"], bar["group"])] = bar
    check(len(chart["bars"]) == 2 * (len(KINDS) + 1) and
          set(bars) == {(k, g) for k in KINDS + ("random",) for g in ("win", "top3")},
          f"{where}: bars {sorted(bars)}")
    intervals = list(chart["intervals"])
    for (kind, group), bar in sorted(bars.items()):
        name = f"{where}: the {kind} {group} bar"
        column = 0 if group == "win" else 1
        if kind == "random":
            percent = random[column] if random else 0
            check(near(bar["rate"], percent) if random else bar["rate"] == "",
                  f"{name}: rate {bar['rate']!r}, the field sizes {percent:.3f}")
        else:
            percent = 100 * counts[kind][column] / races if races else 0
            check(bar["rate"] == row[f"{kind}_{group}"],
                  f"{name}: rate {bar['rate']!r}, summary.csv {row[f'{kind}_{group}']!r}")
        left, top, right, bottom = bar["box"]
        check(abs(bottom - zero) <= NEAR, f"{name} stands at {bottom:.1f}, not on 0 at {zero:.1f}")
        check(abs((bottom - top) - percent * per_percent) <= NEAR,
              f"{name}: {bottom - top:.1f} px high for {percent:.2f} %, not "
              f"{percent * per_percent:.1f}")
        mine = [i for i in intervals if left <= (i["box"][0] + i["box"][2]) / 2 <= right]
        if kind == "random" or races == 0:
            check(not mine, f"{name}: {len(mine)} intervals")
            continue
        if not check(len(mine) == 1, f"{name}: {len(mine)} intervals"):
            continue
        interval = mine[0]
        intervals.remove(interval)
        low, high = wilson(counts[kind][column], races)
        check(near(interval["low"], low) and near(interval["high"], high),
              f"{name}: interval {interval['low']} to {interval['high']}, Wilson's {low:.2f} to "
              f"{high:.2f}")
        i_top, i_bottom = interval["box"][1], interval["box"][3]
        check(abs(i_top - (zero - high * per_percent)) <= NEAR and
              abs(i_bottom - (zero - low * per_percent)) <= NEAR,
              f"{name}: interval drawn from {i_bottom:.1f} to {i_top:.1f}, not from "
              f"{zero - low * per_percent:.1f} to {zero - high * per_percent:.1f}")
        check(i_top - NEAR <= top <= i_bottom + NEAR,
              f"{name}: its top at {top:.1f} outside its interval, {i_top:.1f} to {i_bottom:.1f}")
    check(not intervals, f"{where}: intervals of no bar: {intervals}")
    # No text over a bar or an interval.
    shapes = [b["box"] for b in chart["bars"]] + [i["box"] for i in chart["intervals"]]
    over = [t["text"] for t in chart["texts"] if any(pages.meets(t["box"], s) for s in shapes)]
    check(not over, f"{where}: texts over a bar or an interval: {over[:3]}")


def check_comparison(run, tree, at_npp):
    """The sentence below the chart: which order's first horse was in the first three more often
    over the races at the run's number of lines, the two rates, and whether their intervals
    overlap; none without races."""
    rows = at_npp[run.npp].races
    got = [squeeze(p.text()) for p in tree.find_all("p", "compare")]
    if not rows:
        check(not got, f"{run.name}: a comparison of no race: {got}")
        return
    pick, peak = hits(rows, "pick")[1], hits(rows, "peak")[1]
    n = len(rows)
    of = f" of {n} race" + ("" if n == 1 else "s")
    if pick == peak:
        want = ("On this archive the peak-line order placed its first horse in the first three as "
                f"often as the averages order ({rate_text(peak, n)} %{of}): their 95 % intervals "
                "are the same.")
    else:
        more, less = ("peak-line", "averages") if peak > pick else ("averages", "peak-line")
        (a_low, a_high), (b_low, b_high) = wilson(pick, n), wilson(peak, n)
        overlap = a_low <= b_high and b_low <= a_high
        want = (f"On this archive the {more} order placed its first horse in the first three more "
                f"often than the {less} order ({rate_text(max(pick, peak), n)} % against "
                f"{rate_text(min(pick, peak), n)} %{of}); their 95 % intervals " +
                ("overlap, so the difference may be chance." if overlap else "do not overlap."))
    check(got == [want], f"{run.name}: the comparison {got}, not {want!r}")


def check_left_out(run, tree, left_out):
    """The races named on the page as counted apart (their winner not among their horses) and
    as left out (their lines disagree): `left_out`, a list of each."""
    for cls, want in zip(("apart-section", "ties-section"), left_out):
        got = [squeeze(li.text()) for section in tree.find_all("section", cls)
               for li in section.find_all("li")]
        check(got == want, f"{run.name}: the page's {cls} lists {got}, not {want}")


def check_page(browser, run, work, at_npp, left_out=([], [])):
    pages.check_file(run.page, run.folder)
    tree, _ = parse(browser.dom(run.page))
    check_summary_table(run, tree, at_npp)
    check_races_table(run, tree)
    check_comparison(run, tree, at_npp)
    check_left_out(run, tree, left_out)
    for width in WIDTHS:
        result = pages.measured(browser, run.page, work, width, CHART_SCRIPT, f"chart-{run.name}")
        check_chart(run, result, width, at_npp)


# --- The runs ------------------------------------------------------------------------------------

def run_backtest(pacecard, work, name, cards, npp=None, formats="prn,csv,json,html",
                 damaged_ok=False):
    out = os.path.join(work, name)
    command = [pacecard, "-q", "-f", formats, "--backtest", "-o", out] + \
        (["-n", str(npp)] if npp else []) + cards
    done = subprocess.run(command, cwd=work, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          check=False)
    if done.returncode not in ((0, 1) if damaged_ok else (0,)):
        raise SystemExit(f"{' '.join(command)}: exit status {done.returncode}: "
                         f"{done.stderr.decode(errors='replace')}")
    return Run(name, out, npp or 4, "html" in formats.split(","))


def check_runs(browser, pacecard, work, name, cards, left_out=([], []), damaged_ok=False):
    """The archive `cards` at each number of lines per horse, every run's files and page, its
    races counted apart and left out `left_out`."""
    at_npp = {npp: run_backtest(pacecard, work, f"{name}-n{npp}", cards,
                                None if npp == 4 else npp, "csv" if npp == 1 else
                                "prn,csv,json,html", damaged_ok) for npp in NPPS}
    runs = list(at_npp.values())
    for run in runs[1:]:
        # The rows of all at each number are the same whatever -n says, and so are the races
        # but for the pick.
        check(run.summary[:4] == runs[0].summary[:4],
              f"{run.name}: the rows of all are not those of {runs[0].name}")
        same = lambda rows: [{k: v for k, v in r.items() if not k.startswith(("pick", "peak"))}
                             for r in rows]
        check(same(run.races) == same(runs[0].races),
              f"{run.name}: races.csv is not that of {runs[0].name} but for the picks")
    for run in runs:
        check_files(run, at_npp)
        check_page(browser, run, work, at_npp, left_out)
    return at_npp[4]


def main():
    pacecard, source, artifacts = (os.path.abspath(a) for a in sys.argv[1:4])
    chromium = pages.find_tool(["chromium", "chromium-browser", "google-chrome"], "CHROMIUM")
    if not chromium:
        message = "Chromium not found (set CHROMIUM or install chromium: " \
                  "tools/install_build_tools.sh)"
        if os.environ.get("CI"):
            print(f"FAIL: {message}; CI is set, so the browser test must run")
            return 1
        print(f"SKIP: {message}")
        return SKIP
    browser = pages.Browser(chromium)
    sample = os.path.join(source, "sample", "SMP1231.DRF")
    work = tempfile.mkdtemp(prefix="backtest-browser-")
    try:
        shutil.copy(os.path.join(source, "pace", "PACE.DAT"), work)
        cards = os.path.join(work, "cards")
        os.makedirs(cards)
        # Five copies of the sample: race 3's post 2 kept out of copy 0 and race 6's post 4 out of
        # copy 1 (each runs again later), race 5 a dirt route on copies 1 and 3, race 1 about 5
        # furlongs on copy 2; race 4 of copy 0 won by a stranger, the six lines that name race 4
        # of copy 1 three against three.
        copies = archive(sample, cards, 5, scratched={(0, 3, 2), (1, 6, 4)},
                         distances={(1, 5): 1650, (3, 5): 1650, (2, 1): -1100},
                         stranger={(0, 4)}, split={(1, 4)})
        run = check_runs(browser, pacecard, work, "sample", copies,
                         ([f"SMP1231C0 race 4: won by {STRANGER}"],
                          ["SMP1231C1 race 4: 3 lines for each result"]))
        found = [(r["card"], r["race"]) for r in run.races]
        check(found == [(f"SMP1231C{c}", str(r)) for c in range(4) for r in range(1, 7)
                        if (c, r) not in ((0, 4), (1, 4))],
              f"the sample's archive: the races found are {found}, not the 22 of copies 0 to 3 "
              "but race 4 of copies 0 and 1")
        starters = {(r["card"], r["race"]): r["starters"] for r in run.races}
        check(starters.get(("SMP1231C0", "3")) == "6" and starters.get(("SMP1231C1", "6")) == "8",
              f"the sample's archive: the horses kept out still start: {starters}")

        os.makedirs(artifacts, exist_ok=True)
        target = os.path.join(artifacts, "backtest-page.png")
        if os.path.exists(target):
            os.remove(target)
        size = f"{SCREENSHOT[0]},{SCREENSHOT[1]}"
        made = browser.screenshot(run.page, target, size)
        check(made and pages.png_size(target) == SCREENSHOT,
              f"screenshot backtest-page.png: not a {size} PNG")

        # The sample alone: no race finds its result; the page says so with empty rates.
        alone = run_backtest(pacecard, work, "alone", [sample])
        check(not alone.races and all(r["races"] == "0" for r in alone.summary),
              "the sample alone: races found a result")
        check_files(alone, {npp: alone for npp in NPPS})
        check_page(browser, alone, work, {npp: alone for npp in NPPS})

        real = os.path.join(source, os.pardir, "shared", "drf")
        real_cards = sorted(os.path.join(real, n) for n in os.listdir(real)
                            if n.upper().endswith(".DRF")) if os.path.isdir(real) else []
        if real_cards:
            as_they_are = run_backtest(pacecard, work, "real", real_cards, damaged_ok=True)
            check_files(as_they_are, {npp: as_they_are for npp in NPPS})
            check_page(browser, as_they_are, work, {npp: as_they_are for npp in NPPS})
            print(f"the real cards: {len(as_they_are.races)} races of {len(real_cards)} cards "
                  "found a result")
            copies = []
            for card in real_cards:
                copies += archive(card, cards, 3)
            run = check_runs(browser, pacecard, work, "real-archive", copies, damaged_ok=True)
            print(f"the real cards' archive: {len(run.races)} races of {len(copies)} cards found "
                  "a result")
        else:
            print(f"note: no real cards in {real}; only the sample's archive is checked")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print(f"the backtest's pages checked in Chromium; screenshot in {artifacts}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
