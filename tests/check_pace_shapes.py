#!/usr/bin/env python3
"""The pace shape of every race of the generated card of shapes (make_sample_card's SHP0103.DRF),
end to end: pacecard on the card, then each race's shape in card.json, on its race page and on
the card page, against the card's design and against the rules worked out in pace_shape_rules:

- race 1 a lone speed (post 4, program 3), race 2 a speed duel (posts 3 and 7, programs 2B and
  6; post 5, E/P with 7 points, not in it), race 3 a Quarter Horse race of 350 yards without run
  styles or points ("not rated: Quarter Horse race", never "no speed"), race 4 an Arabian race,
  race 5 no speed, race 6 as drawn;
- beside a rated shape the best early pace, its horse and its lead over the next, whose figures
  they are; a race not rated has none, and its page says that the figures assume a thoroughbred
  race's call points.

Usage: check_pace_shapes.py PACECARD SHP0103.DRF PACE.DAT
"""

import html
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

from pace_shape_rules import expected_shape, float32, named, shape_text

# race: (breed code, label as shown, posts of the horses that make it); None: as the rules say.
DESIGN = {
    1: ("TB", "lone speed", [4]),
    2: ("TB", "speed duel", [3, 7]),
    3: ("QH", "not rated: Quarter Horse race", []),
    4: ("AR", "not rated: Arabian race", []),
    5: ("TB", "no speed", []),
    6: ("TB", None, None),
}
NOTE = "the figures on this page assume a thoroughbred race's call points."

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def text_of(markup):
    return " ".join(html.unescape(re.sub(r"<[^>]*>", "", markup)).split())


def paragraphs(page, cls):
    return [text_of(p) for p in re.findall(rf'<p class="{cls}">(.*?)</p>', page, re.S)]


def card_page_shapes(page):
    """The last cell (the pace shape) of each row of the card page's races table."""
    body = re.search(r'<table class="races">.*?<tbody>(.*?)</tbody>', page, re.S).group(1)
    return [text_of(re.findall(r"<td[^>]*>(.*?)</td>", row, re.S)[-1])
            for row in re.findall(r"<tr>(.*?)</tr>", body, re.S)]


def horse_json(horse):
    return {"program": horse["program"], "post": horse["post"], "name": horse["horse"]}


def check_json_shape(race, breed, got):
    """card.json's pace_shape of a race against the rules."""
    number = race["race"]
    label, horses, _ = expected_shape(race, breed)
    by_post = {h["post"]: h for h in race["horses"]}
    rated = not label.startswith("not rated")
    check(got["label"] == (label if rated else "not rated"), f"race {number}: label {got}")
    check(got["rated"] == rated and got["breed"] == breed, f"race {number}: breed {got}")
    check(got["breed_name"] == ("thoroughbred" if rated else label[len("not rated: "):-5]),
          f"race {number}: breed name {got['breed_name']}")
    check([named(by_post[h["post"]]) for h in got["horses"]] == horses and
          all(h == horse_json(by_post[h["post"]]) for h in got["horses"]),
          f"race {number}: horses {got['horses']}, not {horses}")
    best = got["best_early_pace"]
    if not rated:
        check(best is None, f"race {number}: a best early pace in a race not rated")
        return
    with_lines = sorted((h for h in race["horses"] if h["status"] != "scratched" and h["lines"]),
                        key=lambda h: (-float32(h["avg_epa"]), h["post"]))
    if not check(best is not None and with_lines, f"race {number}: no best early pace"):
        return
    first, second = with_lines[0], with_lines[1]
    check(best["horse"] == horse_json(first) and best["epa"] == first["avg_epa"],
          f"race {number}: best early pace {best}, not post {first['post']}")
    check(best["next"] == horse_json(second) and
          abs(best["lead"] - (float32(first["avg_epa"]) - float32(second["avg_epa"]))) < 1e-5,
          f"race {number}: lead {best}, not over post {second['post']}")


def main():
    pacecard, card, pace_dat = (os.path.abspath(a) for a in sys.argv[1:4])
    work = tempfile.mkdtemp(prefix="pace-shapes-")
    try:
        shutil.copy(pace_dat, work)
        done = subprocess.run([pacecard, "-q", "-f", "json,html", "-o", "out", card], cwd=work,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
        if done.returncode != 0:
            print(f"FAIL: pacecard: exit status {done.returncode}: {done.stderr.decode()}")
            return 1
        folder = os.path.join(work, "out", os.path.splitext(os.path.basename(card))[0])
        with open(os.path.join(folder, "card.json"), encoding="utf-8") as f:
            races = json.load(f)["races"]
        check(sorted(r["race"] for r in races) == sorted(DESIGN), "the card's races")
        with open(os.path.join(folder, "index.html"), encoding="utf-8") as f:
            on_card_page = card_page_shapes(f.read())
        check(len(on_card_page) == len(races), f"card page: {len(on_card_page)} rows")
        for race, card_shape in zip(races, on_card_page):
            number = race["race"]
            breed, label, posts = DESIGN[number]
            by_post = {h["post"]: h for h in race["horses"]}
            worked_out = expected_shape(race, breed)
            if label is not None:
                check(worked_out[:2] == (label, [named(by_post[p]) for p in posts]),
                      f"race {number}: the card's design is not what the rules make of it: "
                      f"{worked_out[:2]}")
            if breed == "QH":
                check(race["distance_yards"] == 350 and
                      all(h["run_style"] == "" and h["quirin"] is None for h in race["horses"]),
                      f"race {number}: not a race of 350 yards without run styles or points")
            check_json_shape(race, breed, race["pace_shape"])
            want = shape_text(race, breed)
            page_name = f"SHPR{number}.html"
            with open(os.path.join(folder, page_name), encoding="utf-8") as f:
                page = f.read()
            check(paragraphs(page, "shape") == ["Pace shape: " + want],
                  f"{page_name}: {paragraphs(page, 'shape')}, not {want!r}")
            article = "An" if breed == "AR" else "A"
            notes = paragraphs(page, "not-rated")
            check(notes == ([f"{article} {want[len('not rated: '):]}: {NOTE}"]
                            if want.startswith("not rated") else []),
                  f"{page_name}: the note {notes}")
            check(card_shape == want, f"card page, race {number}: {card_shape!r}, not {want!r}")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print(f"the pace shapes of {len(races)} races agree with the card and the rules")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
