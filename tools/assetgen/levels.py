"""Writes the authored levels, assets/levels/level-NN.json: python3 tools/assetgen/levels.py [N ...]

Each level is a Level root with the player, mounts, hostages, ropes, props, safe zones and hazards as
copies of their templates. After changing a level, solve it again with ropeshot_solve and commit the
script under tests/e2e/levels/.
"""
import json
import math
import os
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "levels")

FLOOR = -7.0
# Projectiles fly in the plane z = -0.5; everything they meet stands in it.
Z = -0.5

def r(v):
    return [round(x, 3) for x in v]

class L:
    def __init__(self, name):
        self.name = name
        self.items = []
        self.n = {}
    def uid(self, k):
        self.n[k] = self.n.get(k, 0) + 1
        return "%s%d" % (k, self.n[k])
    def add(self, e):
        self.items.append(e); return e
    def wall(self, x, y, w, h, name="Wall", rot=0):
        e = {"template": "templates/level/wall.json", "name": name, "position": r([x, y, Z]), "scale": r([w, h, 1.6])}
        if rot: e["rotation"] = [0, 0, rot]
        return self.add(e)
    def floor(self, x0=-6.5, x1=6.5, top=FLOOR):
        return self.wall((x0 + x1) / 2, top - 1.5, x1 - x0, 3, "Floor")
    def player(self, x, y):
        return self.add({"template": "templates/player/player.json", "position": r([x, y, Z])})
    def mount(self, x, y):
        i = self.uid("mount")
        self.add({"template": "templates/level/mount.json", "id": i, "name": "Mount", "position": r([x, y, Z])})
        return i, (x, y - 0.1)
    def hostage(self, x, y, name=None):
        """(x, y) is the body's centre; the head's top is 0.65 above it, the feet 0.8 below."""
        i = self.uid("hostage")
        self.add({"template": "templates/gameplay/hostage.json", "name": name or "Hostage %s" % chr(64 + self.n["hostage"]),
                  "position": r([x, y, Z]), "children": {"Body": {"id": i}}})
        return i, (x, y)
    def rope(self, anchor, body, end_offset=(0, 0.62), begin=None):
        aid, apos = anchor
        bid, bpos = body
        b = begin or apos
        e = (bpos[0] + end_offset[0], bpos[1] + end_offset[1])
        d = (e[0] - b[0], e[1] - b[1])
        self.uid("rope")
        return self.add({"template": "templates/gameplay/rope.json", "name": "Rope %d (%.1f)" % (self.n["rope"], math.hypot(*d)),
                         "position": r([b[0], b[1], Z]),
                         "fields": {"Rope": {"attachableObject": {"id": bid, "component": "Rigidbody"}, "attachableArchorObject": aid}},
                         "children": {"End": {"position": r([d[0], d[1], 0])}}})
    def safe(self, x, y=FLOOR):
        return self.add({"template": "templates/gameplay/safe-zone.json", "name": "SafeZone", "position": r([x, y, Z])})
    def hazard(self, x, y=FLOOR, w=1.0, rot=0):
        """w scales the 2-unit strip of spikes."""
        e = {"template": "templates/gameplay/hazard.json", "name": "Hazard", "position": r([x, y + 0.15, Z])}
        if w != 1.0: e["scale"] = r([w, 1, 1])
        if rot: e["rotation"] = [0, 0, rot]
        return self.add(e)
    def prop(self, kind, x, y, scale=None, rot=0, name=None):
        i = self.uid(kind.replace("-", ""))
        e = {"template": "templates/props/%s.json" % kind, "id": i, "position": r([x, y, Z])}
        if name: e["name"] = name
        if scale: e["scale"] = r(scale)
        if rot: e["rotation"] = [0, 0, rot]
        self.add(e)
        return i, (x, y)
    def key(self, x, y):
        return self.add({"template": "templates/level/key.json", "name": "Key", "position": r([x, y, Z])})
    def tutorial(self, x, y):
        return self.add({"template": "templates/ui/tutorial.json", "position": r([x, y, Z])})
    def write(self, path):
        lines = ['{"root": {"name": "%s",' % self.name, ' "components": [{"type": "Level"}],', ' "children": [']
        lines.append(",\n".join("  " + json.dumps(e) for e in self.items))
        lines.append(' ]}}')
        open(path, "w").write("\n".join(lines) + "\n")

HEAD = (0, 0.62)
LEFT = (-0.14, 0.6)
RIGHT = (0.14, 0.6)

def level01():
    # One hostage, one rope, the safe zone right below it.
    l = L("Level01")
    l.floor()
    l.player(-3.8, FLOOR)
    m = l.mount(1.5, 5.0)
    h = l.hostage(1.5, 1.6)
    l.rope(m, h)
    l.safe(1.5)
    l.tutorial(-2.0, -1.5)
    return l

def level02():
    # Two ropes hold one hostage: both have to go. Spikes on either side of the landing.
    l = L("Level02")
    l.floor()
    l.player(-3.8, FLOOR)
    h = l.hostage(1.6, 1.4)
    l.rope(l.mount(0.2, 4.2), h, LEFT)
    l.rope(l.mount(3.0, 4.2), h, RIGHT)
    l.safe(1.6)
    l.hazard(-0.6, w=1.0)
    l.hazard(3.8, w=0.9)
    l.tutorial(-2.0, -1.5)
    return l

def level03():
    # A wooden shelf under the hostage: drop the bomb on it first. Key.
    l = L("Level03")
    l.floor()
    l.player(-4.0, FLOOR)
    h = l.hostage(1.2, 2.0)
    l.rope(l.mount(1.2, 6.3), h)
    l.prop("wood", 2.0, -0.6, scale=[3.6, 0.3, 0.6], name="Shelf")
    b = l.prop("bomb", 3.4, 3.0)
    l.rope(l.mount(3.4, 4.2), b, (0, 0.4))
    l.safe(1.4)
    l.hazard(-1.4, w=1.2)
    l.key(-1.2, 3.5)
    return l

def level04():
    # Two hostages at different heights, a short and a long rope, spikes between them.
    l = L("Level04")
    l.floor()
    l.player(-4.2, FLOOR)
    a = l.hostage(-0.8, 3.4)
    l.rope(l.mount(-0.8, 5.5), a)
    b = l.hostage(3.2, 0.8)
    l.rope(l.mount(3.2, 5.5), b)
    l.safe(-0.8)
    l.safe(3.4)
    l.hazard(1.3, w=0.8)
    return l

def level05():
    # Three ropes of three lengths on one hostage; a rock slab in the line of fire.
    l = L("Level05")
    l.floor()
    l.player(-4.0, FLOOR)
    h = l.hostage(2.0, 1.6)
    l.rope(l.mount(0.6, 3.8), h, LEFT)
    l.rope(l.mount(2.0, 5.6), h, HEAD)
    l.rope(l.mount(3.9, 3.2), h, RIGHT)
    l.prop("rock-slab", -1.4, -2.5, scale=[1.6, 0.5, 0.8])
    l.safe(2.0)
    l.hazard(-0.4, w=1.0)
    l.hazard(4.4, w=0.6)
    return l

def level06():
    # The hostage swings: let go over the landing, not over the spikes. Key.
    l = L("Level06")
    l.floor()
    l.player(-4.2, FLOOR)
    m = l.mount(1.0, 6.0)
    h = l.hostage(3.4, 3.5)
    l.rope(m, h)
    l.safe(3.6)
    l.hazard(0.7, w=1.6)
    l.key(1.0, 0.0)
    return l

def level07():
    # Two hostages; a rock shelf over the right landing that only a bomb removes.
    l = L("Level07")
    l.floor()
    l.player(-4.3, -3.0)
    l.wall(-4.3, -5.0, 2.4, 4.0, "Ledge")
    a = l.hostage(-0.6, 2.6)
    l.rope(l.mount(-1.6, 5.8), a, LEFT)
    l.rope(l.mount(0.4, 5.8), a, RIGHT)
    b = l.hostage(3.2, 3.2)
    l.rope(l.mount(3.2, 6.0), b)
    l.prop("rock-slab", 3.2, -1.5, scale=[2.2, 0.5, 0.8], name="Shelf")
    bomb = l.prop("bomb", 4.6, 1.5)
    l.rope(l.mount(4.6, 4.0), bomb, (0, 0.4))
    l.safe(-0.6)
    l.safe(3.3)
    l.hazard(1.4, w=0.7)
    return l

def level08():
    # Three hostages in a row on ropes of one, two and three units.
    l = L("Level08")
    l.floor()
    l.player(-4.5, FLOOR)
    for x, rope in ((-1.8, 1.0), (1.0, 2.0), (3.8, 3.0)):
        top = 6.0
        h = l.hostage(x, top - 0.1 - rope - 0.62)
        l.rope(l.mount(x, top), h)
        l.safe(x)
    l.hazard(-0.4, w=0.15)
    l.hazard(2.4, w=0.15)
    return l

def level09():
    # Spikes under the right hostage: a rock wall shields its rope from a straight shot. Key.
    l = L("Level09")
    l.floor()
    l.player(-4.2, FLOOR)
    a = l.hostage(-0.6, 1.8)
    l.rope(l.mount(-1.6, 4.6), a, LEFT)
    l.rope(l.mount(0.4, 4.6), a, RIGHT)
    b = l.hostage(3.4, 2.8)
    l.rope(l.mount(2.4, 6.2), b, LEFT)
    l.rope(l.mount(4.4, 6.2), b, RIGHT)
    l.wall(1.5, 2.6, 0.5, 3.2, "Pillar")
    l.safe(-0.6)
    l.safe(3.4)
    l.hazard(1.5, w=0.7)
    l.key(1.5, 5.2)
    return l

def level10():
    # A wooden lid over the middle landing, a bomb above it; two hostages share three ropes.
    l = L("Level10")
    l.floor()
    l.player(4.2, FLOOR)
    a = l.hostage(-3.0, 2.4)
    l.rope(l.mount(-3.0, 5.6), a)
    b = l.hostage(0.6, 2.6)
    l.rope(l.mount(-0.4, 5.8), b, LEFT)
    l.rope(l.mount(1.6, 5.8), b, RIGHT)
    l.prop("wood", 0.6, -2.6, scale=[2.6, 0.3, 0.6], name="Lid")
    bomb = l.prop("bomb", 2.0, 0.4)
    l.rope(l.mount(2.0, 2.2), bomb, (0, 0.4))
    l.safe(-3.0)
    l.safe(0.6)
    l.hazard(-1.2, w=0.5)
    l.hazard(2.7, w=0.5)
    return l

def level11():
    # Three hostages on five ropes; a crate and a rock hang over the spikes.
    l = L("Level11")
    l.floor()
    l.player(-4.4, -2.5)
    l.wall(-4.4, -4.75, 2.2, 4.5, "Ledge")
    a = l.hostage(-1.2, 3.0)
    l.rope(l.mount(-1.2, 6.0), a)
    b = l.hostage(1.4, 1.2)
    l.rope(l.mount(0.4, 4.4), b, LEFT)
    l.rope(l.mount(2.4, 4.4), b, RIGHT)
    c = l.hostage(4.0, 2.4)
    l.rope(l.mount(3.2, 6.0), c, LEFT)
    l.rope(l.mount(4.8, 6.0), c, RIGHT)
    crate = l.prop("wood-crate", 2.7, -1.8)
    l.rope(l.mount(2.7, 0.2), crate, (0, 0.45))
    l.safe(-1.2)
    l.safe(1.4)
    l.safe(4.1)
    l.hazard(0.1, w=0.1)
    l.hazard(2.75, w=0.1)
    return l

def level12():
    # Everything at once: three hostages, a bomb for the wooden lid, a rock shelf, spikes. Key.
    l = L("Level12")
    l.floor()
    l.player(-4.5, FLOOR)
    a = l.hostage(-1.6, 3.6)
    l.rope(l.mount(-2.4, 6.2), a, LEFT)
    l.rope(l.mount(-0.8, 6.2), a, RIGHT)
    b = l.hostage(1.2, 0.6)
    l.rope(l.mount(1.2, 4.6), b)
    c = l.hostage(4.0, 2.0)
    l.rope(l.mount(3.2, 5.0), c, LEFT)
    l.rope(l.mount(4.8, 3.6), c, RIGHT)
    l.prop("wood", 1.2, -2.8, scale=[2.4, 0.3, 0.6], name="Lid")
    bomb = l.prop("bomb", 2.5, -0.4)
    l.rope(l.mount(2.5, 1.0), bomb, (0, 0.4))
    l.prop("rock-slab", -3.3, -2.2, scale=[1.2, 0.4, 0.8], name="Ledge")
    l.prop("rock", -3.3, -1.55)
    l.safe(-1.6)
    l.safe(1.2)
    l.safe(4.1)
    l.hazard(-0.2, w=0.15)
    l.hazard(2.6, w=0.15)
    l.key(0.0, 5.0)
    return l

LEVELS = {i + 1: f for i, f in enumerate([level01, level02, level03, level04, level05, level06, level07, level08,
                                           level09, level10, level11, level12])}
if __name__ == "__main__":
    which = [int(a) for a in sys.argv[1:]] or sorted(LEVELS)
    for n in which:
        LEVELS[n]().write(os.path.join(OUT, "level-%02d.json" % n))
        print("wrote level-%02d" % n)
