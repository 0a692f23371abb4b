"""Writes the authored levels, assets/levels/level-NN.json, and the levels of the tests,
tests/data/e2e/levels/NAME.json: python3 tools/assetgen/levels.py [N ...]

Each level is a function named after its idea that builds a Level root with the player, mounts, hostages,
ropes, props, safe zones and hazards as copies of their templates. ORDER, at the end, is the game's order:
the n-th level is written to level-NN.json. Run without arguments after reordering it: the files named after
a level (tests/e2e/levels/level-NN.*, its rows in docs/levels.json and docs/levels.md) move with it, the game
scene's level lists and tests/e2e/level-order.json are written again. After changing a level, solve it again
with ropeshot_solve and commit the script under tests/e2e/levels/.

Every rope link is a rigid body (10 per unit of rope): keep a level to about 80 links, so that a frame of
the heaviest level stays within its 0.5 ms budget (bench_game, BM_LevelFrame).
"""
import json
import math
import os
import re
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "assets", "levels")
TEST_OUT = os.path.join(ROOT, "tests", "data", "e2e", "levels")

# The game camera's place on a 9:16 screen, and the depth the tutorial's hand moves at.
CAMERA_Z = -17.32
HAND_DEPTH = -3.0

# The top of Level.playArea: above it the interface covers the picture on every screen shape.
PLAY_TOP = 6.3
# How far above its position each kind of object reaches.
TOPS = {"mount": 0.27, "hostage": 0.65, "key": 0.7, "player": 1.75}

FLOOR = -7.0
# Projectiles fly in the plane z = -0.5; everything they meet stands in it.
Z = -0.5

def r(v):
    return [round(x, 3) for x in v]

class L:
    def __init__(self, name=None):
        # Set from the level's place in ORDER when it is written; the game shows it as "Level07".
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
    def floor(self, x0=-24.0, x1=24.0, top=FLOOR, depth=10.0):
        """Wide and deep enough to reach the edges of a landscape screen and the bottom of a tall phone's."""
        return self.wall((x0 + x1) / 2, top - depth / 2, x1 - x0, depth, "Floor")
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
        """w scales the 2-unit strip of spikes. A narrower strip keeps its spikes whole and shows fewer of them
        (at least one), so a thin gap of spikes still reads as spikes."""
        e = {"template": "templates/gameplay/hazard.json", "name": "Hazard", "position": r([x, y + 0.15, Z])}
        if w > 1.0: e["scale"] = r([w, 1, 1])
        elif w < 1.0:
            n = max(1, int(round(2 * w / SPIKE_SPACING)))
            e["fields"] = {"BoxCollider": {"size": r([2 * w, 0.3, 1.0])}}
            children = {"Base": {"scale": r([2 * w, 0.18, 1.0])}}
            for k in range(SPIKES):
                children["Spike%d" % k] = ({"position": r([(k - (n - 1) / 2) * SPIKE_SPACING, 0.06, 0])} if k < n
                                           else {"active": False})
            e["children"] = children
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
    def tutorial(self, x, y, angle, length, goal):
        """The tutorial's hand presses at (x, y) and drags `length` units to launch towards `angle` degrees, a
        throw that wins the level (pick it from ropeshot_solve --sweep --list, amid winning neighbours); its dots
        run from the thrower through the rope. `goal` is the line the start screen shows with it."""
        a = math.radians(angle)
        drag = (-length * math.cos(a), -length * math.sin(a))
        # The hand moves nearer the camera than the aiming plane: the same movement on the screen is shorter.
        near = (HAND_DEPTH - CAMERA_Z) / -CAMERA_Z
        d = [drag[i] * near for i in (0, 1)]
        local = HAND_DEPTH - Z
        return self.add({"template": "templates/ui/tutorial.json", "position": r([x, y, Z]),
                         "fields": {"TutorialGoal": {"text": goal}},
                         "children": {"HandStart": {"position": r([0, 0, local])}, "Hand": {"position": r([0, 0, local])},
                                      "DragEnd": {"position": r([d[0], d[1], local])}}})
    def hang(self, x, y, *mounts, name=None):
        """A hostage at (x, y) on one rope per mount: one rope holds the head, two the shoulders, three both."""
        h = self.hostage(x, y, name)
        for m, end in zip(mounts, ENDS[len(mounts)]):
            self.rope(self.mount(*m), h, end)
        return h
    def hung(self, kind, x, y, mount, **kw):
        """A prop at (x, y) on a rope from the mount at `mount`."""
        p = self.prop(kind, x, y, **kw)
        self.rope(self.mount(*mount), p, (0, HANG_POINT[kind]))
        return p
    def landings(self, *xs, hazards=()):
        """Safe zones on the floor at xs, and spike strips (x, w) between them."""
        for x in xs:
            self.safe(x)
        for x, w in hazards:
            self.hazard(x, w=w)
    def check_clear(self):
        """Nothing stands above the play area's top, where the interface is (Level.playArea)."""
        for e in self.items:
            # A carrier (no template) is checked at the top of its trip.
            kind = e["template"].split("/")[-1][:-5] if "template" in e else e["name"]
            x, y = e["position"][0], e["position"][1]
            for c in e.get("components", []):
                if c["type"] in ("Mover", "MoverRebound") and c["fields"].get("axis") == "Y":
                    y += max(0.0, c["fields"]["offset"])
            top = y + (e.get("scale", [1, 1])[1] / 2 if kind == "wall" else TOPS.get(kind, 0.0))
            if top > PLAY_TOP:
                raise SystemExit("%s: %s at (%.2f, %.2f) reaches %.2f, above the play area's top %.2f"
                                 % (self.name, e.get("name", kind), x, y, top, PLAY_TOP))
    # ---------- the living props (templates from tools/assetgen/living_levels.py) ----------
    def rail(self, x0, x1, y, z=Z, vertical=False):
        """The track a slider or sliding mount runs along, from x0 to x1 at height y (drawn only); vertical, from
        y = x0 to x1 at x = y."""
        length = x1 - x0
        e = {"template": "templates/props/rail.json", "position": r([y, x0, z] if vertical else [x0, y, z]),
             "children": {"Bar": {"position": r([length / 2, 0, 0.12]), "scale": r([length, 0.06, 0.06])},
                          "StopB": {"position": r([length, 0, 0.12])}}}
        if vertical: e["rotation"] = [0, 0, 90]
        return self.add(e)
    def carrier(self, name, x, y, mover, children):
        """A plain object at (x, y) that moves what it carries: mover is (component type, fields)."""
        kind, fields = mover
        return self.add({"name": name, "position": r([x, y, Z]),
                         "components": [{"type": kind, "fields": fields}], "children": children})
    def sliding_mount(self, x, y, offset, time, start, pause):
        """A mount that slides along x from (x, y) by `offset`, on a rail; returns it as mount() does."""
        i = self.uid("mount")
        self.rail(min(x, x + offset) - 0.3, max(x, x + offset) + 0.3, y + 0.12, Z + 0.2)
        self.carrier("SlidingMount", x, y, ("Mover", {"axis": "X", "offset": offset, "executionTime": time,
                                                       "startDuration": start, "duration": pause}),
                     [{"template": "templates/level/mount.json", "id": i, "name": "Mount"}])
        return i, (x, y - 0.1)
    def slider(self, x, y, w, h, axis, offset, time, start, pause, name="Slider"):
        e = {"template": "templates/props/slider.json", "name": name, "position": r([x, y, Z]), "scale": r([w, h, 1]),
             "fields": {"Mover": {"axis": axis, "offset": offset, "executionTime": time, "startDuration": start,
                                  "duration": pause}}}
        return self.add(e)
    def rebounder(self, x, y, offset, time, start, pause, axis="Y"):
        return self.add({"template": "templates/props/rebounder.json", "position": r([x, y, Z]),
                         "fields": {"MoverRebound": {"axis": axis, "offset": offset, "executionTime": time,
                                                     "startDuration": start, "duration": pause}}})
    def rotator(self, x, y, speed, angle=0, arms=2):
        e = {"template": "templates/props/rotator.json", "position": r([x, y, Z]),
             "children": {"Rotor": {"fields": {"Rotator": {"speed": speed}}}}}
        if angle: e["children"]["Rotor"]["rotation"] = [0, 0, angle]
        if arms == 1: e["children"]["Rotor/Arm1"] = {"active": False}
        return self.add(e)
    def teleport(self, entrance, exit_, dashes=7):
        """A portal pair: what enters at `entrance` comes out at `exit_`; dashes between them show the link."""
        self.add({"template": "templates/props/teleport.json", "position": r([0, 0, Z]),
                  "children": {"Entrance": {"position": r([entrance[0], entrance[1], 0])},
                               "Exit": {"position": r([exit_[0], exit_[1], 0])}}})
        dx, dy = exit_[0] - entrance[0], exit_[1] - entrance[1]
        length = math.hypot(dx, dy)
        angle = math.degrees(math.atan2(dy, dx))
        # From rim to rim, behind the plane of throws so nothing meets them.
        inner = [0.6 / length + (1 - 1.2 / length) * (k + 0.5) / dashes for k in range(dashes)]
        self.add({"name": "TeleportLink", "position": r([0, 0, Z + 0.15]), "children": [
            {"name": "Dash", "position": r([entrance[0] + dx * f, entrance[1] + dy * f, 0]), "rotation": [0, 0, round(angle, 2)],
             "scale": r([min(0.35, 0.55 * length / dashes), 0.07, 0.02]),
             "components": [{"type": "MeshFilter", "fields": {"mesh": "Box"}},
                            {"type": "MeshRenderer", "fields": {"material": {"asset": "data/materials/props/portal-link.json"}}}]}
            for f in inner]})
    def destroyer(self, x, y, w, h):
        """The clean-up zone: what falls into it is removed, hostages aside."""
        return self.add({"template": "templates/props/destroyer.json", "position": r([x, y, Z]), "scale": r([w, h, 4])})
    def write(self, path):
        self.check_clear()
        lines = ['{"root": {"name": "%s",' % self.name, ' "components": [{"type": "Level"}],', ' "children": [']
        lines.append(",\n".join("  " + json.dumps(e) for e in self.items))
        lines.append(' ]}}')
        open(path, "w").write("\n".join(lines) + "\n")

HEAD = (0, 0.62)
LEFT = (-0.14, 0.6)
RIGHT = (0.14, 0.6)
# Where the ropes of a hostage hung on one, two or three ropes end, in mount order.
ENDS = {1: (HEAD,), 2: (LEFT, RIGHT), 3: (LEFT, HEAD, RIGHT)}
# The spikes of templates/gameplay/hazard.json: how many, and how far apart.
SPIKES = 9
SPIKE_SPACING = 0.2125
# Height above a hung prop's centre where its rope ends.
HANG_POINT = {"bomb": 0.4, "wood-crate": 0.45, "rock": 0.45}

def new_level(player, ledge=None):
    """The floor and the player at `player`; with `ledge` (a width) the player stands on a block that wide."""
    l = L()
    l.floor()
    x, y = player
    l.player(x, y)
    if ledge:
        l.wall(x, (y + FLOOR) / 2, ledge, y - FLOOR, "Ledge")
    return l

def fan(l, x, y, top, n):
    """A hostage at (x, y) on n ropes from one mount at (x, top): near the mount one throw cuts them all."""
    h = l.hostage(x, y)
    m = l.mount(x, top)
    for end in ENDS[n]:
        l.rope(m, h, end)
    return h

def first_rope():
    # One hostage on one long rope, near the thrower, over a wide safe zone: most throws upwards and to the
    # right cross the rope somewhere along it, and the hostage drops onto the landing.
    l = new_level((-3.8, FLOOR))
    m = l.mount(0.0, 4.8)
    l.rope(m, l.hostage(0.0, -2.8))
    l.safe(0.0)["scale"] = [2.5, 1, 1]
    l.tutorial(3.0, 0.0, 64, 1.8, "Cut the rope!")
    return l

def two_ropes():
    # Two ropes hold one hostage: both have to go. Spikes on either side of the landing.
    l = new_level((-3.8, FLOOR))
    l.hang(1.6, 1.4, (0.2, 4.2), (3.0, 4.2))
    l.landings(1.6, hazards=((-0.6, 1.0), (3.8, 0.9)))
    l.tutorial(3.3, -0.4, 64, 1.5, "Drop him into the green zone!")
    return l

def bomb_on_shelf():
    # A wooden shelf under the hostage: drop the bomb on it first. Key.
    l = new_level((-4.0, FLOOR))
    l.hang(1.2, 2.0, (1.2, 5.9))
    l.prop("wood", 2.0, -0.6, scale=[3.6, 0.3, 0.6], name="Shelf")
    l.hung("bomb", 3.4, 3.0, (3.4, 4.2))
    l.landings(1.4, hazards=((-1.4, 1.2),))
    l.key(-1.2, 3.5)
    return l

def two_heights():
    # Two hostages at different heights, a short and a long rope, spikes between them.
    l = new_level((-4.2, FLOOR))
    l.hang(-0.8, 3.4, (-0.8, 5.5))
    l.hang(3.2, 0.8, (3.2, 5.5))
    l.landings(-0.8, 3.4, hazards=((1.3, 0.8),))
    return l

def three_lengths():
    # Three ropes of three lengths on one hostage; a rock slab in the line of fire.
    l = new_level((-4.0, FLOOR))
    l.hang(2.0, 1.6, (0.6, 3.8), (2.0, 5.6), (3.9, 3.2))
    l.prop("rock-slab", -1.4, -2.5, scale=[1.6, 0.5, 0.8])
    l.landings(2.0, hazards=((-0.4, 1.0), (4.4, 0.6)))
    return l

def pendulum():
    # The hostage swings: let go over the landing, not over the spikes. Key.
    l = new_level((-4.2, FLOOR))
    m = l.mount(1.0, 6.0)
    l.rope(m, l.hostage(3.4, 3.5))
    l.landings(3.6, hazards=((0.7, 1.6),))
    l.key(1.0, 0.0)
    return l

def rock_shelf_bomb():
    # Two hostages; a rock shelf over the right landing that only a bomb removes. The bomb hangs over the
    # shelf, beside the right hostage's rope.
    l = new_level((-4.3, -3.0), ledge=2.4)
    fan(l, -0.6, 2.2, 4.8, 2)
    l.hang(3.2, 2.4, (3.2, 5.3))
    l.prop("rock-slab", 3.2, -1.5, scale=[2.2, 0.5, 0.8], name="Shelf")
    l.hung("bomb", 3.9, 0.8, (3.9, 2.9))
    l.landings(-0.6, 3.3, hazards=((1.4, 0.7),))
    return l

def three_in_a_row():
    # Three hostages in a row on ropes of three, two and one units. Thrown from a ledge, the arrows meet the
    # ropes from the side; the shortest rope is the farthest, seen past no hostage.
    l = new_level((-4.3, -3.0), ledge=2.4)
    top = 6.0
    for x, rope in ((-1.8, 3.0), (1.0, 2.0), (3.8, 1.0)):
        l.hang(x, top - 0.1 - rope - HEAD[1], (x, top))
    l.landings(-1.8, 1.0, 3.8, hazards=((-0.4, 0.15), (2.4, 0.15)))
    return l

def wall_between():
    # A wall between the two landings, over the spikes, hides the right hostage's knot from a straight
    # throw: cut its ropes higher up, over the wall or with a lob. Key above the wall.
    l = new_level((-4.2, FLOOR))
    l.hang(-0.6, 1.8, (-1.3, 4.2), (0.1, 4.2))
    l.hang(3.4, 2.4, (2.8, 4.8), (4.0, 4.8))
    l.wall(1.5, 1.0, 0.5, 4.0, "Pillar")
    l.landings(-0.6, 3.4, hazards=((1.5, 0.7),))
    l.key(1.5, 5.0)
    return l

def bomb_on_lid():
    # A wooden lid over the middle landing, a bomb above it; two hostages share three ropes.
    l = new_level((4.2, FLOOR))
    l.hang(-3.0, 2.4, (-3.0, 4.8))
    l.hang(0.6, 2.6, (-0.4, 5.0), (1.6, 5.0))
    l.prop("wood", 0.6, -2.6, scale=[2.6, 0.3, 0.6], name="Lid")
    l.hung("bomb", 2.0, 0.4, (2.0, 2.2))
    l.landings(-3.0, 0.6, hazards=((-1.2, 0.5), (2.7, 0.5)))
    return l

def hanging_blockers():
    # From a ledge: three hostages on four ropes, and a rock and a crate hanging over the spikes in the
    # straight line to the two far knots: cut them down or aim past them.
    l = new_level((-4.4, -2.5), ledge=2.2)
    l.hang(-1.4, 2.6, (-1.4, 4.6))
    l.hang(1.4, 2.2, (0.6, 4.4), (2.0, 4.4))
    l.hang(4.05, 2.9, (4.05, 4.8))
    l.hung("rock", -0.2, 1.6, (-0.2, 3.0))
    l.hung("wood-crate", 2.75, 3.0, (2.75, 4.6))
    l.landings(-1.4, 1.4, 4.0, hazards=((0.0, 0.1), (2.7, 0.08)))
    return l

def everything_at_once():
    # Everything at once, thrown from a rock shelf: three hostages, a bomb for the wooden lid over the middle
    # landing, spikes between the landings. Key.
    l = new_level((-4.3, -2.0))
    l.prop("rock-slab", -4.3, -2.2, scale=[1.6, 0.4, 0.8], name="Shelf")
    l.hang(-1.8, 3.3, (-2.5, 5.2), (-1.1, 5.2))
    l.hang(0.9, 0.6, (0.9, 3.4))
    l.hang(3.9, 2.9, (3.3, 4.8), (4.5, 4.8))
    l.prop("wood", 0.9, -2.6, scale=[3.0, 0.3, 0.6], name="Lid")
    l.hung("bomb", 1.5, -0.7, (1.5, 0.3))
    l.landings(-1.8, 0.9, 3.9, hazards=((-0.45, 0.15), (2.4, 0.25)))
    l.key(-0.2, 5.3)
    return l

def sliding_mount():
    # The mount slides along its rail: the hostage rides from above the spikes to above the landing and back.
    # Cut it loose over the landing.
    l = new_level((-4.2, FLOOR))
    m = l.sliding_mount(-1.0, 5.2, 4.8, 2.4, 0.4, 1.0)
    l.rope(m, l.hostage(-1.0, 2.5))
    l.landings(3.8, hazards=((-1.0, 1.5), (1.6, 0.9)))
    return l

def rising_bumper():
    # A bumper rises in front of the rope and drops away again, turning back on the stop below: throw through
    # the gap it leaves.
    l = new_level((-4.2, FLOOR))
    l.hang(2.6, 2.4, (2.6, 5.2))
    l.wall(0.6, -3.9, 1.2, 0.5, "Stop")
    l.rail(-3.6, 2.4, 0.6, Z + 0.4, vertical=True)
    l.rebounder(0.6, 1.0, -10.0, 5.0, 0.5, 0.6)
    l.landings(2.6, hazards=((0.2, 1.4), (4.6, 0.5)))
    return l

def windmill():
    # A windmill turns in the line of fire: its bar sweeps past the rope's knot.
    l = new_level((-4.2, FLOOR))
    l.hang(2.8, 2.0, (2.8, 4.8))
    l.rotator(0.3, 1.0, 1.5, arms=1)
    l.landings(2.8, hazards=((0.0, 1.8), (4.8, 0.4)))
    l.key(-0.6, 4.4)
    return l

def portal_over_wall():
    # A wall up to the top of the play area hides the hostage: throw through the portal on this side, come out beyond the wall
    # and cut the rope on the way.
    l = new_level((-4.2, FLOOR))
    top = PLAY_TOP - 0.1
    l.wall(0.6, (FLOOR + top) / 2, 0.6, top - FLOOR, "Barrier")
    l.hang(3.6, 1.9, (3.6, 4.7))
    l.teleport((-1.6, 0.2), (1.8, 2.4))
    l.landings(3.6, hazards=((2.0, 0.5),))
    return l

def ferry():
    # A pit in the floor, bottomless but for the clean-up zone under the scene; a ferry crosses it and waits
    # under the hostage on the far side. Let the hostage go so that it lands on the ferry.
    l = L()
    l.wall(-13.0, FLOOR - 5.0, 24.0, 10.0, "Floor")
    l.wall(15.5, FLOOR - 5.0, 21.0, 10.0, "Floor")
    l.player(-4.2, FLOOR)
    l.hang(3.8, 2.3, (3.8, 5.1))
    l.rail(-0.8, 4.8, FLOOR - 0.45, Z + 0.4)
    l.carrier("Ferry", 0.2, FLOOR - 0.1, ("Mover", {"axis": "X", "offset": 3.6, "executionTime": 1.5,
                                                    "startDuration": 0.5, "duration": 1.2}), [
        {"template": "templates/props/platform.json", "position": [0, -0.2, 0], "scale": [2.0, 0.4, 1.2]},
        {"template": "templates/gameplay/safe-zone.json", "name": "SafeZone"}])
    l.destroyer(2.0, -13.5, 30.0, 2.0)
    return l

def log_lift():
    # A log slides up and down between the thrower and the rope: throw while it is up.
    l = new_level((-4.2, FLOOR))
    l.hang(3.0, 1.8, (3.0, 4.6))
    l.rail(0.2, 4.4, 0.9, Z + 0.4, vertical=True)
    l.carrier("LogLift", 0.9, 0.2, ("Mover", {"axis": "Y", "offset": 4.2, "executionTime": 1.6,
                                              "startDuration": 0.5, "duration": 0.6}),
              [{"template": "templates/props/log.json", "name": "Log"}])
    l.landings(3.0, hazards=((0.6, 1.5),))
    l.key(-1.0, 4.2)
    return l

def slide_between_landings():
    # A rest after the log: the mount slides between two landings with spikes between them. Let the hostage
    # go over either landing, not while it swings over the spikes.
    l = new_level((-4.2, FLOOR))
    m = l.sliding_mount(-1.0, 5.4, 4.4, 2.6, 0.4, 1.2)
    l.rope(m, l.hostage(-1.0, 2.3))
    l.landings(-1.0, 3.4, hazards=((1.2, 0.8), (5.1, 0.3)))
    return l

def log_before_rope():
    # A log rides up and down in front of the left of the hostage's two ropes: the right one is in the open,
    # the left one only while the log is away.
    l = new_level((-4.2, FLOOR))
    l.hang(2.4, 1.4, (1.4, 4.4), (3.4, 4.4))
    l.rail(-1.0, 5.0, 0.4, Z + 0.4, vertical=True)
    l.carrier("LogLift", 0.4, -0.6, ("Mover", {"axis": "Y", "offset": 5.4, "executionTime": 1.8,
                                               "startDuration": 0.5, "duration": 0.8}),
              [{"template": "templates/props/log.json", "name": "Log"}])
    l.landings(2.4, hazards=((0.2, 1.2), (4.5, 0.4)))
    return l

def rock_before_three():
    # Three hostages on three, two and one ropes (the bundles from one mount each), and a rock hanging in
    # front of the middle one: cut the rock down or aim past it. Key.
    l = new_level((-4.2, FLOOR))
    fan(l, -0.6, 2.6, 4.2, 3)
    fan(l, 2.0, 2.4, 4.2, 2)
    l.hang(4.4, 2.4, (4.4, 5.4))
    l.hung("rock", 0.8, 1.9, (0.8, 2.8))
    l.landings(-0.6, 2.0, 4.4, hazards=((0.7, 0.1), (3.2, 0.05)))
    l.key(0.8, 5.0)
    return l

def sliding_block():
    # A rest: a block slides to and fro under the hostage, between it and its landing; let the hostage drop
    # while the block is away.
    l = new_level((-4.2, FLOOR))
    l.hang(1.8, 2.8, (1.8, 5.6))
    l.rail(-2.4, 3.0, -1.6, Z + 0.4)
    l.slider(1.8, -1.6, 2.0, 0.5, "X", -3.6, 1.4, 0.4, 0.9)
    l.landings(1.8, hazards=((-0.5, 0.7), (3.9, 0.4)))
    return l

def spike_plank():
    # A plank of spikes hangs between the hostage and its landing: drop the bomb on the spikes first.
    l = new_level((-4.2, FLOOR))
    fan(l, 1.0, 2.2, 4.9, 2)
    l.hung("bomb", 2.2, 0.1, (2.2, 2.3))
    l.hazard(1.4, -1.8, w=0.9)
    l.landings(1.4, hazards=((-0.8, 0.6), (3.7, 0.6)))
    return l

def swinging_bomb():
    # The bomb swings on a long rope over the wooden lid that covers the landing: cut it while it is over the
    # lid or swinging towards it, then the hostage. Key.
    l = new_level((-4.2, FLOOR))
    l.hang(3.1, 2.9, (3.1, 5.7))
    l.hung("bomb", -2.4, 3.6, (-0.5, 5.4))
    l.prop("wood", 2.5, -2.6, scale=[2.8, 0.3, 0.6], name="Lid")
    l.landings(2.6, hazards=((0.4, 0.6), (4.5, 0.4)))
    l.key(0.6, 0.6)
    return l

def ramp():
    # A rest: the hostage hangs over the spikes, and a tilted rock slab under it slides what falls onto the
    # landing beside them.
    l = new_level((-4.2, FLOOR))
    l.hang(0.6, 2.6, (0.6, 5.4))
    l.prop("rock-slab", 1.5, -2.2, scale=[3.2, 0.3, 0.8], rot=-32, name="Ramp")
    l.landings(3.6, hazards=((0.4, 1.1), (5.3, 0.3)))
    return l

def bumper_before_ropes():
    # The near hostage hangs in the open; a bumper rides up and down in front of the far one's two ropes,
    # turning back on its stop.
    l = new_level((-4.2, FLOOR))
    l.hang(-1.2, 2.8, (-1.2, 5.4))
    l.hang(3.5, 1.4, (2.8, 4.4), (4.2, 4.4))
    l.wall(1.7, -1.7, 1.0, 0.4, "Stop")
    l.rail(-1.5, 4.2, 1.7, Z + 0.4, vertical=True)
    l.rebounder(1.7, 3.4, -10.0, 4.0, 0.5, 0.5)
    l.landings(-1.2, 3.5, hazards=((1.15, 0.6), (5.3, 0.3)))
    return l

def windmill_two_heights():
    # A windmill's bar turns in front of two hostages, one high and one low, over one landing: each rope has
    # its moment as the bar goes by. Key.
    l = new_level((-4.2, FLOOR))
    l.hang(2.4, 3.4, (2.4, 5.8))
    l.hang(4.0, 1.0, (3.5, 3.6), (4.5, 3.6))
    l.rotator(0.4, 1.0, 1.5, arms=1)
    l.landings(3.2, hazards=((0.2, 0.9), (5.0, 0.2)))
    l.key(0.4, 4.2)
    return l

def portal_nook():
    # A rest: the hostage hangs in a nook under a roof, out of sight of every throw; the portal in the open
    # brings the shot inside, level with its rope.
    l = new_level((-4.2, FLOOR))
    l.wall(3.2, 3.2, 4.2, 0.4, "Roof")
    l.wall(1.3, 0.4, 0.4, 6.0, "NookWall")
    l.hang(3.4, 0.1, (3.4, 2.9))
    l.teleport((-1.6, 1.6), (2.2, 0.9))
    l.landings(3.4, hazards=((1.8, 0.3), (5.2, 0.3)))
    return l

def bomb_through_portal():
    # The bomb hangs over a portal; what falls into it comes out over the wooden lid that covers the landing
    # of the hostage on three ropes.
    l = new_level((-4.2, FLOOR))
    l.hung("bomb", -1.9, 3.0, (-1.9, 4.6))
    l.teleport((-1.9, -1.2), (2.4, 0.8))
    l.hang(2.6, 3.0, (1.9, 5.4), (2.6, 5.8), (3.3, 5.4))
    l.prop("wood", 2.6, -2.6, scale=[2.8, 0.3, 0.6], name="Lid")
    l.landings(2.6, hazards=((-1.9, 0.8), (4.6, 0.3)))
    return l

def sliding_doors():
    # Sliding doors: a wall to the top of the play area with a window in it, shut by two doors that slide apart
    # into the wall and together again. Throw through while they are open. Key.
    l = new_level((-4.2, FLOOR))
    x, bottom, top = 0.8, -1.0, 3.0
    l.wall(x, (FLOOR + bottom) / 2, 0.7, bottom - FLOOR, "WallBelow")
    l.wall(x, (top + PLAY_TOP - 0.1) / 2, 0.7, PLAY_TOP - 0.1 - top, "WallAbove")
    half = (top - bottom) / 2
    for y, offset in ((bottom + half / 2, -half), (top - half / 2, half)):
        l.slider(x, y, 0.6, half, "Y", offset, 0.5, 0.2, 1.0, name="Door")
    l.hang(3.4, 1.4, (3.4, 4.6))
    l.landings(3.4, hazards=((1.8, 0.6), (5.2, 0.3)))
    l.key(-1.8, 4.6)
    return l

def windmill_window():
    # A windmill turns in a window of the wall, between the thrower on a ledge and a hostage on two ropes:
    # lob one throw through the window while the bar lies flat, to cut both ropes.
    l = new_level((-4.3, -2.2), ledge=2.0)
    x, bottom, top = 0.2, 0.2, 3.4
    l.wall(x, (FLOOR + bottom) / 2, 0.7, bottom - FLOOR, "WallBelow")
    l.wall(x, (top + PLAY_TOP - 0.1) / 2, 0.7, PLAY_TOP - 0.1 - top, "WallAbove")
    l.rotator(x, (bottom + top) / 2, -1.6, angle=90, arms=1)
    l.hang(3.2, 1.2, (2.6, 4.5), (3.8, 4.5))
    l.landings(3.5, hazards=((1.5, 0.9),))
    return l

def sliding_lid():
    # (rest) The hostage hangs over a pit with no floor; a portal down in the pit brings what falls into it out
    # over the landing beyond: let the hostage drop through it.
    l = L()
    l.wall(-13.1, FLOOR - 5.0, 23.8, 10.0, "Floor")
    l.wall(14.0, FLOOR - 5.0, 24.0, 10.0, "Floor")
    l.player(-4.2, FLOOR)
    l.hang(0.4, 2.2, (0.4, 5.0))
    l.teleport((0.4, -3.6), (3.6, -1.6), dashes=5)
    l.landings(3.6)
    l.destroyer(0.4, -13.5, 30.0, 2.0)
    return l

def two_bumpers():
    # Two bumpers bounce up and down, each in front of one hostage's rope and each at its own pace: cut the
    # ropes while their bumpers are away. Key.
    l = new_level((-4.2, FLOOR))
    for x, y, top, time in ((0.2, 0.6, 4.4, 3.0), (3.4, 2.0, 5.0, 2.0)):
        l.hang(x, y, (x, top))
        guard = x - 0.7
        l.wall(guard, y - 1.3, 0.6, 0.3, "Stop")
        l.rail(y - 1.15, top, guard, Z + 0.4, vertical=True)
        l.rebounder(guard, top - 0.8, -10.0, time, 0.3, 0.2)
    l.landings(0.2, 3.4, hazards=((1.8, 1.0), (-1.6, 0.6), (5.3, 0.3)))
    l.key(1.8, 5.0)
    return l

def lift_mount():
    # The hostage's mount rides a lift behind a wall: the rope shows over the wall only at the top of the
    # ride. Cut it then.
    l = new_level((-4.2, FLOOR))
    l.wall(1.4, (FLOOR + 2.4) / 2, 0.6, 2.4 - FLOOR, "Cover")
    low, ride = 2.2, 3.4
    l.rail(low - 0.2, low + ride + 0.4, 3.0, Z + 0.2, vertical=True)
    i = l.uid("mount")
    l.carrier("LiftMount", 3.0, low, ("Mover", {"axis": "Y", "offset": ride, "executionTime": 1.0,
                                                "startDuration": 0.3, "duration": 0.9}),
              [{"template": "templates/level/mount.json", "id": i, "name": "Mount"}])
    l.rope((i, (3.0, low - 0.1)), l.hostage(3.0, low - 2.6))
    l.landings(3.0, hazards=((1.9, 0.3), (4.9, 0.5)))
    return l

def bomb_on_sliding_mount():
    # A bomb rides a sliding mount to the end of its rail, over the wooden lid on the landing: drop it there
    # to clear the lid, then drop the hostage.
    l = new_level((-4.2, FLOOR))
    l.hang(3.5, 2.2, (3.5, 5.2))
    m = l.sliding_mount(-1.6, -0.6, 3.8, 1.4, 0.2, 0.8)
    b = l.prop("bomb", -1.6, -1.9)
    l.rope(m, b, (0, HANG_POINT["bomb"]))
    l.prop("wood", 3.3, -5.5, scale=[2.6, 0.3, 0.6], name="Lid")
    l.landings(3.4, hazards=((1.0, 1.0),))
    return l

def spikes_on_landing():
    # Spikes lie on the landing: drop the bomb on them to blow them away, then drop the hostage. Key.
    l = new_level((-4.2, FLOOR))
    l.hang(2.4, 2.8, (1.7, 5.4), (3.1, 5.4))
    l.hung("bomb", 2.4, -1.2, (2.4, 0.6))
    l.landings(2.4)
    l.hazard(2.4, w=1.1)
    l.hazard(0.2, w=0.6)
    l.key(-0.4, 4.6)
    return l

def three_steps():
    # Three hostages, three ropes each, on steps that fall to the right: every hostage needs all three of its
    # short ropes cut, by one throw just over its head. A wall at the right stops a hostage flung that way.
    l = new_level((-4.4, -2.4), ledge=2.0)
    for x, y in ((-1.6, 2.7), (1.0, 2.1), (3.6, 1.5)):
        top = y + 1.4
        l.hang(x, y, (x - 0.5, top), (x, top + 0.1), (x + 0.5, top))
    l.wall(5.55, (FLOOR - 3.2) / 2, 0.5, -3.2 - FLOOR, "Backstop")
    l.landings(-1.6, 1.0, 3.6, hazards=((-0.3, 0.1), (2.3, 0.1)))
    return l

def portal_lift():
    # The portal is a lift: a flat throw into the low portal comes out high above and flies on, flat, into the
    # room under the roof, across both ropes of the hostage there.
    l = new_level((-4.2, FLOOR))
    l.wall(0.6, (FLOOR + 2.2) / 2, 0.6, 2.2 - FLOOR, "Shield")
    l.wall(3.1, 5.3, 5.6, 0.3, "Roof")
    l.teleport((-2.2, -5.2), (-1.6, 3.6))
    l.hang(2.8, 2.0, (2.1, 4.9), (3.5, 4.9))
    l.landings(2.8, hazards=((1.3, 0.5), (4.6, 0.5)))
    return l

def two_portals():
    # Three rooms walled off to the top: a flat throw goes through the portal before the thrower, comes out
    # high in the middle room and has to fly on, flat, into its portal, to come out low beside the rope in the
    # last room. Aim through both. Key on the way between them.
    l = new_level((-4.4, FLOOR))
    top = PLAY_TOP - 0.1
    for x in (-2.0, 1.6):
        l.wall(x, (FLOOR + top) / 2, 0.5, top - FLOOR, "Wall")
    l.teleport((-3.0, -4.6), (-1.2, 4.1))
    l.teleport((1.0, 3.2), (2.6, -1.6))
    l.hang(3.6, -2.9, (3.6, 1.0))
    l.landings(3.6, hazards=((2.15, 0.2),))
    l.key(-0.05, 3.8)
    return l

def log_gate_pit():
    # A log in front of the thrower goes up and down like a gate, and the hostage rides a sliding mount from
    # over the landing out over a pit with no floor and back: throw while the gate is up and the hostage is
    # over the landing.
    l = L()
    l.wall(-13.5, FLOOR - 5.0, 24.0, 10.0, "Floor")
    l.wall(12.9, FLOOR - 5.0, 21.0, 10.0, "Floor")
    l.player(-4.4, FLOOR)
    m = l.sliding_mount(3.6, 5.0, -4.0, 2.2, 1.5, 0.6)
    l.rope(m, l.hostage(3.6, 2.6))
    l.rail(-6.0, 2.6, -3.1, Z + 0.4, vertical=True)
    l.carrier("LogGate", -3.1, -4.4, ("Mover", {"axis": "Y", "offset": 5.4, "executionTime": 0.9,
                                               "startDuration": 0.5, "duration": 0.5}),
              [{"template": "templates/props/log.json", "name": "Log", "rotation": [0, 0, 90]}])
    l.landings(3.6)
    l.destroyer(0.5, -13.5, 30.0, 2.0)
    return l

def stranded():
    # For the tests of throws that free the hostage without saving it: level 1's hostage over a landing, spikes
    # to its right and bare floor beyond them, where a strong flat shot flings it.
    l = new_level((-3.8, FLOOR))
    l.name = "Stranded"
    m = l.mount(1.5, 5.0)
    l.rope(m, l.hostage(1.5, 1.6))
    l.landings(1.5, hazards=((3.0, 0.5),))
    return l

TEST_LEVELS = {"stranded": stranded}

# The game's levels in the order it plays them: the n-th is written to assets/levels/level-NN.json, and the
# files named after it follow it (its winning script, ...). To reorder the game, reorder this list and run the
# script without arguments; docs/levels.md says by what rule the order is kept.
ORDER = [first_rope, two_ropes, log_lift, portal_nook, portal_over_wall, sliding_doors, two_heights, rising_bumper,
         two_portals, lift_mount, ramp, rock_before_three, sliding_mount, sliding_lid, pendulum, hanging_blockers,
         sliding_block, swinging_bomb, ferry, three_in_a_row, two_bumpers, windmill_window, portal_lift,
         spikes_on_landing, bomb_through_portal, bomb_on_sliding_mount, windmill, log_before_rope,
         slide_between_landings, everything_at_once, rock_shelf_bomb, log_gate_pit, wall_between, three_steps,
         bumper_before_ropes, bomb_on_shelf, three_lengths, bomb_on_lid, windmill_two_heights, spike_plank]
LEVELS = {i + 1: f for i, f in enumerate(ORDER)}

SCENE = os.path.join(ROOT, "assets", "scenes", "game.json")
SCRIPTS = os.path.join(ROOT, "tests", "e2e", "levels")
# The idea (function name) each level file holds, as last written: the tests find a level by its idea here,
# and a changed ORDER is compared with it to know which files move.
INDEX = os.path.join(ROOT, "tests", "e2e", "level-order.json")
ROWS = os.path.join(ROOT, "docs", "levels.json")
TABLE = os.path.join(ROOT, "docs", "levels.md")

def file_name(n):
    return "level-%02d" % n

def written_order():
    if not os.path.exists(INDEX):
        return []
    try:
        return json.load(open(INDEX))["levels"]
    except (ValueError, KeyError, TypeError) as e:
        raise SystemExit("%s: cannot read the levels written last (%s)" % (INDEX, e))

def git_mv(moves):
    """Renames files by git mv, through a scratch name each, as the moves may swap names."""
    for src, dst in moves:
        subprocess.check_call(["git", "-C", ROOT, "mv", src, dst + ".moving"])
    for src, dst in moves:
        subprocess.check_call(["git", "-C", ROOT, "mv", dst + ".moving", dst])

def renumber(old, new):
    """Gives the files named after a level (tests/e2e/levels/level-NN.*) and its rows in docs/levels.json and
    docs/levels.md the level's new number."""
    lost = [idea for idea in old if idea not in new]
    if lost:
        raise SystemExit("%s: %s no longer in ORDER: remove their files (%s) or put them back"
                         % (__file__, ", ".join(lost), ", ".join(file_name(old.index(i) + 1) for i in lost)))
    number = {file_name(i + 1): file_name(new.index(idea) + 1) for i, idea in enumerate(old)}
    moves = []
    for f in sorted(os.listdir(SCRIPTS)):
        head, dot, rest = f.partition(".")
        if head in number and number[head] != head:
            moves.append((os.path.join(SCRIPTS, f), os.path.join(SCRIPTS, number[head] + dot + rest)))
    git_mv(moves)
    for f, d in moves:
        print("moved %s to %s" % (os.path.relpath(f, ROOT), os.path.basename(d)))
    path = lambda name: "levels/%s.json" % name
    renamed = {path(a): path(b) for a, b in number.items()}
    if os.path.exists(ROWS):
        rows = json.load(open(ROWS))
        for row in rows["levels"]:
            row["level"] = renamed.get(row["level"], row["level"])
        rows["levels"].sort(key=lambda row: row["level"])
        open(ROWS, "w").write(json.dumps(rows, indent=1, sort_keys=True) + "\n")
    if os.path.exists(TABLE):
        lines = open(TABLE).read().split("\n")
        at = [i for i, line in enumerate(lines) if line.startswith("| ") and "| levels/" in line]
        rows = []
        for i in at:
            cells = lines[i].split(" | ")
            cells[1] = renamed.get(cells[1], cells[1])
            cells[0] = "| %d" % int(cells[1][len("levels/level-"):-len(".json")])
            rows.append(cells)
        rows.sort(key=lambda cells: int(cells[0][2:]))
        for i, cells in zip(at, rows):
            lines[i] = " | ".join(cells)
        open(TABLE, "w").write("\n".join(lines))

def list_text(indent, names):
    item = indent + " "
    entries = ['%s{\n%s "template": "levels/%s.json",\n%s "component": "Level"\n%s}' % (item, item, n, item, item)
               for n in names]
    return ",\n".join(entries)

def write_scene(levels):
    """The game scene's two level lists: every level in ORDER, and the pool drawn from after the last one,
    the levels without a tutorial."""
    text = open(SCENE).read()
    names = [file_name(n) for n in sorted(levels)]
    pool = [file_name(n) for n in sorted(levels)
            if not any(e.get("template") == "templates/ui/tutorial.json" for e in levels[n].items)]
    for field, entries in (("levels", names), ("levelsWithoutTutotials", pool)):
        found = re.search(r'\n( *)"%s": \[\n(.*?)\n\1\]' % field, text, re.S)
        if not found:
            raise SystemExit("%s: no list \"%s\"" % (SCENE, field))
        text = text[:found.start(2)] + list_text(found.group(1), entries) + text[found.end(2):]
    open(SCENE, "w").write(text)

if __name__ == "__main__":
    which = [int(a) for a in sys.argv[1:]]
    old = written_order()
    new = [f.__name__ for f in ORDER]
    if len(set(new)) != len(new):
        raise SystemExit("%s: a level twice in ORDER" % __file__)
    if which and old != new:
        raise SystemExit("ORDER differs from %s: write every level (no arguments) to renumber them" % INDEX)
    if old != new:
        renumber(old, new)
    levels = {n: LEVELS[n]() for n in which or sorted(LEVELS)}
    for n, l in levels.items():
        l.name = "Level%02d" % n
        l.write(os.path.join(OUT, file_name(n) + ".json"))
        print("wrote %s (%s)" % (file_name(n), LEVELS[n].__name__))
    if not which:
        for f in sorted(os.listdir(OUT)):
            if f.startswith("level-") and int(f[6:8]) not in LEVELS:
                os.remove(os.path.join(OUT, f))
                print("removed assets/levels/%s: no level at that place" % f)
        write_scene(levels)
        open(INDEX, "w").write(json.dumps({"written by": "tools/assetgen/levels.py: the idea of each level file, "
                                           "level-01 first", "levels": new}, indent=1) + "\n")
        os.makedirs(TEST_OUT, exist_ok=True)
        for name, make in TEST_LEVELS.items():
            make().write(os.path.join(TEST_OUT, name + ".json"))
            print("wrote tests/data/e2e/levels/%s.json" % name)
