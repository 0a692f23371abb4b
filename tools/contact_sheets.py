#!/usr/bin/env python3
"""Contact sheets of the game's look: every skin of every category under every colour theme, and whole
levels under every theme, at the size a phone shows them (a 1080 x 1920 screen at a third).

Each picture is a real windowed run of the game under Xvfb with its own data folder, whose progress store
selects the skin, and its own asset folder, a linked copy of assets/ whose game scene forces one theme.
Needs xvfb-run and ImageMagick (convert, montage).

  tools/contact_sheets.py --build build/debug --out /tmp/looks/now [--only skins|levels] [--jobs 6]
"""
import argparse, concurrent.futures, json, os, shutil, sqlite3, subprocess, sys, threading, time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
SKINS = {
    "Player": ["Default", "Robin", "Thor", "OlympicAthlete", "DarthVader", "Ninja", "AmericanFootballer"],
    "Hostage": ["Default", "OfficeDude", "CriminalDude", "Alien", "ImperialStormtrooper", "Clown", "FootballPlayer"],
    "Rope": ["Rope", "Chain", "ElectricWire", "Liana"],
    "Ammunition": ["Arrow", "Hammer", "Shuriken", "Spear", "Lightsaber", "IceArrow", "FireArrow", "StickArrow",
                   "AmericanFootballBall"],
}
# The windowed run opens at 540 x 960, half the reference canvas; a phone shows the canvas at a third.
WINDOW = (540, 960)
PHONE = 2.0 / 3.0
# Camera at z = -17.32 with a vertical field of 60 degrees, play plane at z = -0.5.
PIXELS_PER_UNIT = WINDOW[1] / (2 * 16.82 * 0.57735)


def level_file(idea):
    """"level-07", the file of the level `idea` (its function in tools/assetgen/levels.py) in the game's order."""
    with open(os.path.join(ROOT, "tests/e2e/level-order.json")) as f:
        return "level-%02d" % (json.load(f)["levels"].index(idea) + 1)


# The rock shelf and its bomb: two hostages, one of them on two ropes.
LEVEL = "assets/levels/%s.json" % level_file("rock_shelf_bomb")
SCRIPT = "tests/e2e/levels/%s.script.json" % level_file("rock_shelf_bomb")
# World boxes (x0, y0, x1, y1) of that level that each category's cells show.
CROPS = {"Player": (-6.0, -4.0, -2.6, 0.2), "Hostage": (-2.6, 0.6, 1.4, 6.4), "Rope": (-2.6, 0.6, 1.4, 6.4),
         "Ammunition": (-6.0, -4.0, -2.6, 0.2), "Flight": (-6.0, -3.6, -1.4, 2.4)}
LEVELS = [level_file(idea) for idea in ("bomb_on_shelf", "rock_shelf_bomb", "bomb_on_lid", "three_lengths")]


def themes():
    with open(os.path.join(ROOT, "assets/data/themes/themes.json")) as f:
        return [t["Name"] for t in json.load(f)["fields"]["colorSet"]]


def linked_tree(source, folder, replaced):
    """`folder` reads as `source`, by links, except the files of `replaced` (relative path: text)."""
    os.makedirs(folder)
    for name in os.listdir(source):
        inner = {k.split("/", 1)[1]: v for k, v in replaced.items() if k.split("/", 1)[0] == name and "/" in k}
        if name in replaced: open(os.path.join(folder, name), "w").write(replaced[name])
        elif inner: linked_tree(os.path.join(source, name), os.path.join(folder, name), inner)
        elif name == "levels" and source.endswith("assets"):
            # The game plays only a level file that is really inside its asset folder.
            shutil.copytree(os.path.join(source, name), os.path.join(folder, name))
        else: os.symlink(os.path.join(source, name), os.path.join(folder, name))


def edited(path, changes):
    """The JSON text of an asset with, for each component type of `changes`, its fields set on every component
    of that type."""
    with open(os.path.join(ROOT, "assets", path)) as f: doc = json.load(f)
    def walk(node):
        if isinstance(node, dict):
            if node.get("type") in changes: node.setdefault("fields", {}).update(changes[node["type"]])
            for v in node.values(): walk(v)
        elif isinstance(node, list):
            for v in node: walk(v)
    walk(doc)
    return json.dumps(doc)


def theme_assets(out, theme, rope):
    """An asset folder whose game scene always uses theme `theme` and whose skin catalogue starts with rope
    skin `rope`: the first level of a run is built before the catalogue reads the store, and ropes take
    their skin when they are built."""
    folder = os.path.join(out, "work", "assets-t%d-r%d" % (theme, rope))
    if os.path.isdir(folder): shutil.rmtree(folder)
    linked_tree(os.path.join(ROOT, "assets"), folder, {
        "scenes/game.json": edited("scenes/game.json", {"ColorManager": {"forceColorSet": True, "setNumber": theme},
                                                        "CustomizationManager": {"ropeType": SKINS["Rope"][rope]}})})
    return folder


def data_dir(out, name, keys):
    folder = os.path.join(out, "work", "data-" + name)
    if os.path.isdir(folder): shutil.rmtree(folder)
    os.makedirs(folder)
    db = sqlite3.connect(os.path.join(folder, "progress.db"))
    db.execute("CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) STRICT, WITHOUT ROWID")
    # Past the first levels, so no tutorial hand covers the field.
    keys = dict({"Level": 7, "CurrentLevelNumber": 6}, **keys)
    db.executemany("INSERT INTO kv VALUES (?, ?)", keys.items())
    db.commit(); db.close()
    return folder


def shoot(game, display, assets, data, png, at, level, script=None):
    cmd = ["xvfb-run", "-n", str(display), "-s", "-screen 0 1080x1920x24", game, "--data-dir", data, "--seed", "1",
           "--level", os.path.join(assets, os.path.relpath(level, "assets")), "--screenshot", png, "--at", str(at)]
    if script: cmd += ["--script", script]
    for attempt in range(4):
        r = subprocess.run(cmd, cwd=ROOT, env=dict(os.environ, ROPESHOT_ASSETS=assets), capture_output=True,
                           text=True, timeout=240)
        # A server that has just quit on the same display number may not have let go of it yet.
        if "Xvfb failed to start" not in r.stderr: break
        time.sleep(1 + attempt)
    if r.returncode != 0 or not os.path.exists(png):
        raise RuntimeError("%s: exit %d\n%s%s" % (png, r.returncode, r.stdout[-2000:], r.stderr[-2000:]))


def crop(png, box, outpng):
    x0, y0, x1, y1 = box
    px = lambda x: int(round(WINDOW[0] / 2 + x * PIXELS_PER_UNIT))
    py = lambda y: int(round(WINDOW[1] / 2 - y * PIXELS_PER_UNIT))
    w, h = px(x1) - px(x0), py(y0) - py(y1)
    subprocess.run(["convert", png, "-crop", "%dx%d+%d+%d" % (w, h, px(x0), py(y1)), "+repage",
                    "-resize", "%d%%" % round(PHONE * 100), outpng], check=True)


def sheet(cells, columns, outpng, title):
    subprocess.run(["montage"] + cells + ["-tile", "%dx" % columns, "-geometry", "+3+3", "-background", "#202020",
                    "-fill", "white", "-pointsize", "11", "-title", title, outpng], check=True)


def labelled(png, label, outpng):
    subprocess.run(["convert", png, "-gravity", "south", "-background", "#202020", "-fill", "white", "-pointsize",
                    "11", "-splice", "0x14", "-annotate", "+0+1", label, outpng], check=True)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--build", default="build/debug")
    p.add_argument("--out", required=True)
    p.add_argument("--only", choices=["skins", "levels"])
    p.add_argument("--categories", default=",".join(SKINS))
    p.add_argument("--themes", help="theme indices to show, comma-separated (default: all)")
    p.add_argument("--levels", default=",".join(LEVELS), help="levels the level sheets show, comma-separated")
    p.add_argument("--jobs", type=int, default=6)
    a = p.parse_args()
    game = os.path.abspath(os.path.join(a.build, "app", "ropeshot"))
    out = os.path.abspath(a.out)
    os.makedirs(os.path.join(out, "work"), exist_ok=True)
    names = themes()
    shown = [int(t) for t in a.themes.split(",")] if a.themes else list(range(len(names)))
    assets = {}
    def folder(theme, rope=0):
        if (theme, rope) not in assets: assets[(theme, rope)] = theme_assets(out, theme, rope)
        return assets[(theme, rope)]
    jobs = []  # (png, at, level, script, data keys)
    if a.only != "levels":
        for cat in a.categories.split(","):
            for n, skin in enumerate(SKINS[cat]):
                for t in shown:
                    keys = {"Current%sTypeId" % cat: n, "Custom%sType%dUnlockStatus" % (cat, n): 1}
                    base = os.path.join(out, "work", "%s-%d-t%d" % (cat, n, t))
                    where = folder(t, n if cat == "Rope" else 0)
                    jobs.append((base + ".png", 1.4, LEVEL, None, keys, where))
                    if cat == "Ammunition": jobs.append((base + "-flight.png", 1.62, LEVEL, SCRIPT, keys, where))
    if a.only != "skins":
        for level in a.levels.split(","):
            for t in shown:
                jobs.append((os.path.join(out, "work", "%s-t%d.png" % (level, t)), 1.4, "assets/levels/%s.json" % level,
                             None, {}, folder(t)))

    def run(job_and_slot):
        (png, at, level, script, keys, where), slot = job_and_slot
        data = data_dir(out, os.path.basename(png)[:-4], keys)
        shoot(game, 140 + slot, where, data, png, at, level, script)
        shutil.rmtree(data)
        return png

    # One display number per worker, so parallel servers never race for a number.
    free = list(range(a.jobs))
    lock = threading.Lock()
    def worker(job):
        with lock: slot = free.pop()
        try: return run((job, slot))
        finally:
            with lock: free.append(slot)
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        for i, png in enumerate(pool.map(worker, jobs)):
            print("%d/%d %s" % (i + 1, len(jobs), os.path.basename(png)), flush=True)

    work = os.path.join(out, "work")
    if a.only != "levels":
        for cat in a.categories.split(","):
            kinds = [("", CROPS[cat])] + ([("-flight", CROPS["Flight"])] if cat == "Ammunition" else [])
            for suffix, box in kinds:
                cells = []
                for n, skin in enumerate(SKINS[cat]):
                    for t in shown:
                        src = os.path.join(work, "%s-%d-t%d%s.png" % (cat, n, t, suffix))
                        cell = src[:-4] + "-cell.png"
                        crop(src, box, cell)
                        labelled(cell, "%s / %s" % (skin, names[t].split()[0]) if t == shown[0] else names[t].split()[0], cell)
                        cells.append(cell)
                sheet(cells, len(shown), os.path.join(out, "%s%s.png" % (cat.lower(), suffix)),
                      "%s%s: a row per skin, a column per theme" % (cat, suffix))
    if a.only != "skins":
        for level in a.levels.split(","):
            cells = []
            for t in shown:
                src = os.path.join(work, "%s-t%d.png" % (level, t))
                cell = src[:-4] + "-cell.png"
                subprocess.run(["convert", src, "-resize", "%d%%" % round(PHONE * 100), cell], check=True)
                labelled(cell, names[t], cell)
                cells.append(cell)
            sheet(cells, 4, os.path.join(out, "%s-themes.png" % level), "%s under every theme, phone size" % level)
    print("sheets in", out)


if __name__ == "__main__":
    sys.exit(main())
