"""The pace shape a race of card.json should show, worked out here from the vendor's run styles,
Quirin points and breed and the horses' average early pace, for the tests that read the pages:

- "lone speed": exactly one starter E or E/P with 5 points or more and no other with 5 or more;
  "speed duel": two or more starters E with 6 or more; "no speed": none with 4 or more;
  "honest": any other race; a race whose breed code is not TB (nor empty) is "not rated: NAME
  race" (QH Quarter Horse, AR Arabian, else "breed CODE");
- the horses that make a lone speed or a duel, by program number (post without one) and name;
- for a rated race, the best average early pace of the starters with lines (ties to the lower
  post), its horse, and its lead over the next best and that horse.

Used by tests/check_pace_shapes.py and tests/pages_browser_test.py.
"""

import struct

BREEDS = {"QH": "Quarter Horse", "AR": "Arabian"}


def float32(value):
    return struct.unpack("f", struct.pack("f", value))[0]


def named(horse):
    """A horse of card.json's "horses" as the pages name it."""
    return f"{horse['program'] or horse['post']} {horse['horse']}"


def expected_shape(race, breed):
    """(label as shown, the horses that make it, the best early pace's text or None) of a race of
    card.json whose vendor's breed code is `breed`."""
    if breed.upper() not in ("", "TB"):
        name = BREEDS.get(breed.upper(), f"breed {breed}")
        return f"not rated: {name} race", [], None
    starters = sorted((h for h in race["horses"] if h["status"] != "scratched"),
                      key=lambda h: h["post"])
    points = [(h, h["run_style"], -1 if h["quirin"] is None else h["quirin"]) for h in starters]
    early_five = [h for h, style, q in points if style in ("E", "E/P") and q >= 5]
    e_six = [h for h, style, q in points if style == "E" and q >= 6]
    if len(early_five) == 1 and sum(1 for _, _, q in points if q >= 5) == 1:
        label, horses = "lone speed", early_five
    elif len(e_six) >= 2:
        label, horses = "speed duel", e_six
    elif not any(q >= 4 for _, _, q in points):
        label, horses = "no speed", []
    else:
        label, horses = "honest", []
    with_lines = [h for h in starters if h["lines"] > 0 and h["avg_epa"] is not None]
    ranked = sorted(with_lines, key=lambda h: (-float32(h["avg_epa"]), h["post"]))
    best = None
    if ranked:
        first = ranked[0]
        best = f"{named(first)}, {float32(first['avg_epa']):.2f} yards per second"
        if len(ranked) > 1:
            lead = float32(float32(first["avg_epa"]) - float32(ranked[1]["avg_epa"]))
            best += f", {lead:.2f} ahead of {named(ranked[1])}"
    return label, [named(h) for h in horses], best


def shape_text(race, breed):
    """The pace shape as a page shows it, after "Pace shape: "."""
    label, horses, best = expected_shape(race, breed)
    text = label + (": " + ", ".join(horses) if horses else "")
    return text + (f"; best early pace (EPA): {best}" if best else "")
