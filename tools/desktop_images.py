#!/usr/bin/env python3
"""The game's pictures outside the game: the screenshots of the README and the AppStream metainfo
(docs/screenshots/) and the desktop icon at every size (packaging/icons/), each taken from a real windowed
run of the game under Xvfb, so they can be made again after every change of looks.

A screenshot is a run of a level at 1080 x 1920 (the reference canvas), shown at half that size. Its moment
comes from a headless run of the same level, seed and script: the report tells when the rope was cut, the
hostage saved, the level complete. The icon is the hostage of the first level on its rope, rendered on a
screen large enough for 512 pixels to hold the crop, then scaled down for the smaller sizes.
Needs xvfb-run and ImageMagick (convert).

  tools/desktop_images.py [--build build/release] [--only screenshots|icon]
"""
import argparse, json, os, shutil, subprocess, sys, tempfile

from contact_sheets import data_dir, level_file

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
SCREEN = (1080, 1920)
SHOWN = (540, 960)
# (file name, level, winning script or None, the report event the moment follows or None, seconds after it)
SHELF, LENGTHS = level_file("rock_shelf_bomb"), level_file("three_lengths")
SHOTS = [
    ("tutorial", "level-01", None, None, 1.5),
    ("cut", SHELF, SHELF, ("sound", "rope_cut"), 0.1),
    ("saved", LENGTHS, LENGTHS, ("sound", "hostage_saved"), 0.02),
    ("complete", SHELF, SHELF, ("state", "Complete"), 8.0),
]
# The first level on a square screen of ICON_SCREEN pixels: the hostage hangs still there at ICON_AT
# seconds. Its place, as shares of the screen's side: the middle of its body and the soles of its feet.
ICON_SCREEN = 5000
ICON_AT = 1.5
HOSTAGE_X = 0.566
HOSTAGE_FEET = 0.399
HOSTAGE_HEIGHT = 0.0644
# The hostage fills this much of the icon's height, standing this much above its bottom edge; the rope runs
# out of its top edge.
ICON_FILL = 0.66
ICON_BELOW = 0.1
ICON_SIZES = [512, 256, 128, 64, 48, 32, 24, 16]


def run(cmd, **kw):
    r = subprocess.run(cmd, cwd=ROOT, capture_output=True, text=True, **kw)
    if r.returncode != 0:
        sys.exit("%s: exit %d\n%s%s" % (" ".join(cmd), r.returncode, r.stdout[-3000:], r.stderr[-3000:]))
    return r


def progress(work, name, level):
    """A data folder whose progress has come to `level`, so the level's label shows its number; the first
    level starts from nothing, tutorial and all."""
    number = int(level.split("-")[1])
    if number == 1: return os.path.join(work, "work", "data-" + name)
    return data_dir(work, name, {"Level": number, "CurrentLevelNumber": number - 1})


def moment(game, work, level, script, event, after):
    """The game time `after` seconds past the first `event` (kind, value) of a headless run."""
    if event is None: return after
    report = os.path.join(work, "report-%s.json" % level)
    data = progress(work, "headless-" + level, level)
    run([game, "--headless", "--seed", "1", "--data-dir", data, "--level", "assets/levels/%s.json" % level,
         "--script", "tests/e2e/levels/%s.script.json" % script, "--seconds", "12", "--report", report])
    kind, value = event
    for e in json.load(open(report))["events"]:
        if e.get(kind) == value: return e["t"] + after
    sys.exit("%s: the headless run of %s has no %s %s" % (report, level, kind, value))


def shoot(game, work, name, level, script, at, screen, fullscreen=True):
    png = os.path.join(work, name + ".png")
    cmd = ["xvfb-run", "-a", "-s", "-screen 0 %dx%dx24" % screen, game, "--seed", "1",
           "--data-dir", progress(work, name, level), "--level", "assets/levels/%s.json" % level,
           "--screenshot", png, "--at", "%.3f" % at, "--seconds", "%.3f" % (at + 0.1)]
    if fullscreen: cmd.append("--fullscreen")
    if script: cmd += ["--script", "tests/e2e/levels/%s.script.json" % script]
    run(cmd, timeout=600)
    return png


def screenshots(game, work):
    out = os.path.join(ROOT, "docs", "screenshots")
    os.makedirs(out, exist_ok=True)
    for name, level, script, event, after in SHOTS:
        at = moment(game, work, level, script, event, after)
        png = shoot(game, work, name, level, script, at, SCREEN)
        target = os.path.join(out, name + ".png")
        run(["convert", png, "-filter", "Lanczos", "-resize", "%dx%d" % SHOWN, "-strip",
             "-define", "png:compression-level=9", target])
        print("%s: %s at %.2f s" % (os.path.relpath(target, ROOT), level, at), flush=True)


def icon(game, work):
    png = shoot(game, work, "icon", "level-01", None, ICON_AT, (ICON_SCREEN, ICON_SCREEN))
    side = round(ICON_SCREEN * HOSTAGE_HEIGHT / ICON_FILL)
    feet = ICON_SCREEN * HOSTAGE_FEET
    left = round(ICON_SCREEN * HOSTAGE_X - side / 2)
    top = round(feet + side * ICON_BELOW - side)
    out = os.path.join(ROOT, "packaging", "icons")
    os.makedirs(out, exist_ok=True)
    big = os.path.join(work, "icon-512.png")
    # A rounded square of the scene with a thin darker rim, so the pale sky stands out on a light panel.
    size, margin, radius, rim = 512, 16, 88, 6
    run(["convert", png, "-crop", "%dx%d+%d+%d" % (side, side, left, top), "+repage",
         "-filter", "Lanczos", "-resize", "%dx%d!" % (size - 2 * margin, size - 2 * margin),
         "-bordercolor", "none", "-border", str(margin),
         "(", "-size", "%dx%d" % (size, size), "xc:none", "-fill", "white", "-draw",
         "roundrectangle %d,%d %d,%d %d,%d" % (margin, margin, size - margin - 1, size - margin - 1, radius, radius), ")",
         "-compose", "DstIn", "-composite",
         "(", "-size", "%dx%d" % (size, size), "xc:none", "-fill", "none", "-stroke", "#4f7fae", "-strokewidth",
         str(rim), "-draw", "roundrectangle %d,%d %d,%d %d,%d" % (margin + rim // 2, margin + rim // 2,
                                                                  size - margin - 1 - rim // 2, size - margin - 1 - rim // 2,
                                                                  radius - rim // 2, radius - rim // 2), ")",
         "-compose", "Over", "-composite", big])
    for s in ICON_SIZES:
        target = os.path.join(out, "ropeshot-%d.png" % s)
        run(["convert", big, "-filter", "Lanczos", "-resize", "%dx%d" % (s, s), "-strip",
             "-define", "png:compression-level=9", target])
        print(os.path.relpath(target, ROOT), flush=True)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--build", default="build/release")
    p.add_argument("--only", choices=["screenshots", "icon"])
    a = p.parse_args()
    for tool in ("xvfb-run", "convert"):
        if not shutil.which(tool): sys.exit("desktop_images.py needs %s (packages xvfb, imagemagick)" % tool)
    game = os.path.abspath(os.path.join(ROOT, a.build, "app", "ropeshot"))
    if not os.access(game, os.X_OK): sys.exit("%s: no game built there (cmake --build --preset release)" % game)
    with tempfile.TemporaryDirectory(prefix="ropeshot-images-") as work:
        if a.only != "icon": screenshots(game, work)
        if a.only != "screenshots": icon(game, work)


if __name__ == "__main__":
    main()
