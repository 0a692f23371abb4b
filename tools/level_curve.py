#!/usr/bin/env python3
"""The game's order of levels by the difficulty table: reads the figures of docs/levels.json (written by
scripts/levels-table.sh) and prints the order the rule below gives, with the curve of aim bits now and in that
order; with --write it puts that order into ORDER in tools/assetgen/levels.py. Then run
python3 tools/assetgen/levels.py, which renumbers the files.

The rule:
- the tutorials first, in the order they stand now;
- a peak is a level of PEAK aim bits or more (two or three precise throws); the others climb by aim bits, the
  easiest first (of equal aim bits, the one more single drags win first);
- the peaks rise among themselves; the first comes at place FIRST_PEAK, each next one at least SPACING places
  after the one before, and whatever follows a peak is a climbing level, easier than the peak (a rest);
- the key shows only on every third place: the levels with a key take those places and only those, climbing
  and peaking in the same way among themselves, so a key never moves from one level to another.

  tools/level_curve.py [--write]
"""
import argparse, json, math, os, re, sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
ROWS = os.path.join(ROOT, "docs", "levels.json")
INDEX = os.path.join(ROOT, "tests", "e2e", "level-order.json")
LEVELS_PY = os.path.join(ROOT, "tools", "assetgen", "levels.py")
PEAK = 20.0
FIRST_PEAK = 7
SPACING = 4


def aim_bits(row):
    """As LevelRow::AimBits (tools/LevelTable.cpp): for each throw the halvings from 180 degrees down to its
    direction window and from 2.5 units down to its length window."""
    return sum(math.log2(180.0 / a["degrees"]) + math.log2(2.5 / a["length"]) for a in row["aims"])


def levels():
    """The levels in the game's order now: idea, aim bits, key, tutorial, winning single drags."""
    try:
        ideas = json.load(open(INDEX))["levels"]
        rows = {r["level"]: r for r in json.load(open(ROWS))["levels"]}
    except (OSError, ValueError, KeyError) as e:
        sys.exit("%s or %s: cannot be read (%s)" % (INDEX, ROWS, e))
    out = []
    for n, idea in enumerate(ideas, 1):
        name = "levels/level-%02d.json" % n
        if name not in rows:
            sys.exit("%s: no row for %s (%s): measure it with scripts/levels-table.sh --only %s"
                     % (ROWS, name, idea, name))
        r = rows[name]
        out.append({"idea": idea, "number": n, "bits": aim_bits(r), "key": r["keys"] > 0, "tutorial": r["tutorial"],
                    "wins": r["gridWins"]})
    return out


def order(now):
    tutorials = [l for l in now if l["tutorial"]]
    others = [l for l in now if not l["tutorial"]]
    easiest = lambda l: (round(l["bits"], 1), -l["wins"], l["number"])
    peaks = sorted((l for l in others if l["bits"] >= PEAK), key=easiest)
    climb = {k: sorted((l for l in others if l["key"] == k and l["bits"] < PEAK), key=easiest) for k in (True, False)}
    places = range(len(tutorials) + 1, len(now) + 1)
    keyed = sum(1 for p in places if p % 3 == 0)
    have = sum(1 for l in others if l["key"])
    if keyed != have or any(l["key"] for l in tutorials):
        sys.exit("%d places after the tutorials are a multiple of three and %d levels there have a key: give "
                 "every third place a key (l.key in tools/assetgen/levels.py) and no other" % (keyed, have))
    out, due = list(tutorials), FIRST_PEAK
    for p in places:
        key = p % 3 == 0
        if peaks and p >= due and peaks[0]["key"] == key:
            out.append(peaks.pop(0))
            due = p + SPACING
        elif climb[key]:
            out.append(climb[key].pop(0))
        else:
            # Only peaks of this kind are left: the easiest of them.
            left = [l for l in peaks if l["key"] == key]
            peaks.remove(left[0])
            out.append(left[0])
    return out


def curve(ls):
    return " ".join("%d:%.1f%s" % (i, l["bits"], "K" if l["key"] else "T" if l["tutorial"] else "")
                    for i, l in enumerate(ls, 1))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--write", action="store_true", help="put the order into ORDER in tools/assetgen/levels.py")
    args = parser.parse_args()
    now = levels()
    new = order(now)
    print("now:   " + curve(now))
    print("order: " + curve(new))
    for i, l in enumerate(new, 1):
        print("%2d  %-24s %5.1f bits%s%s  (now %d)" % (i, l["idea"], l["bits"], "  key" if l["key"] else "",
                                                      "  tutorial" if l["tutorial"] else "", l["number"]))
    if args.write:
        text = open(LEVELS_PY).read()
        found = re.search(r"^ORDER = \[[^\]]*\]", text, re.M)
        if not found:
            sys.exit("%s: no ORDER list" % LEVELS_PY)
        names, lines, line = [l["idea"] for l in new], [], "ORDER = ["
        for i, name in enumerate(names):
            item = name + (", " if i + 1 < len(names) else "]")
            if len(line) + len(item.rstrip()) > 118:
                lines.append(line.rstrip())
                line = "         "
            line += item
        lines.append(line)
        open(LEVELS_PY, "w").write(text[:found.start()] + "\n".join(lines) + text[found.end():])
        print("wrote ORDER in %s: now run python3 tools/assetgen/levels.py" % os.path.relpath(LEVELS_PY, ROOT))


if __name__ == "__main__":
    main()
