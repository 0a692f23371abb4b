"""Writes the living props and the speech bubbles: python3 tools/assetgen/living_levels.py

assets/templates/props/slider.json       a block sliding along a rail (Mover), theme-painted face in a navy frame
assets/templates/props/platform.json     the slider's block without a mover, for a level to carry
assets/templates/props/rail.json         the rail a slider or a sliding mount runs on (no collider)
assets/templates/props/rebounder.json    a bumper block that turns back at walls (MoverRebound)
assets/templates/props/rotator.json      a windmill: a fixed hub and a turning cross of bars (Rotator)
assets/templates/props/teleport.json     a portal pair: entrance (trigger, Teleport) and exit, one look for both (levels
                                         draw the dashes that link them)
assets/templates/props/destroyer.json    the clean-up zone under a level (Destroyer)
assets/templates/props/log.json          the wooden log, its bands following the selected rope skin (Log)
assets/templates/gameplay/effects/tap-puff.json  the puff a tap on a wall makes where it lands (TapFX on the wall)
assets/templates/ui/help-me-bubble.json  the speech bubble over a hanging hostage
assets/templates/ui/saved-bubble.json    the speech bubble over a saved figure

The moving props must read at phone size on every colour theme: their faces take the theme's ReboundObject
colour (NoReboundColor), always inside a navy frame, so a pale theme colour still stands out against a pale
background. Levels place and size them (tools/assetgen/levels.py).
"""
import json
import os

A = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")


def write(path, obj):
    full = os.path.join(A, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(obj, f, indent=1)
        f.write("\n")


# ---------- materials ----------
PROPS = {"frame": "#2B2D42", "face": "#8FC8D8", "rail": "#4A4E69", "rail-cap": "#2B2D42", "bumper": "#E63946",
         "bumper-light": "#F8F9FA", "hub": "#2B2D42", "hub-cap": "#FFD166", "portal-rim": "#7B2CBF",
         "portal-core": "#240046", "portal-swirl": "#E0AAFF", "log-bark": "#8B5A2B", "log-end": "#D9A066",
         "log-ring": "#A47148", "hemp-band": "#5E3A1E", "chain-band": "#5E6673", "wire-band": "#23233A",
         "wire-bead": "#FFC233", "liana-band": "#3C7A3A", "liana-leaf": "#7CC24A"}
for name, colour in PROPS.items():
    write("data/materials/props/%s.json" % name, {"type": "Material", "fields": {"shader": "Lit", "color": colour}})
write("data/materials/props/portal-link.json",
      {"type": "Material", "fields": {"shader": "Unlit", "color": "#9D4EDDAA", "transparent": True}})
write("data/materials/props/portal-glow.json",
      {"type": "Material", "fields": {"shader": "Unlit", "color": "#C77DFF66", "transparent": True}})


def mat(name):
    return {"asset": "data/materials/props/%s.json" % name}


def part(name, mesh, pos, scale, material, rot=None, id=None, active=True, extra=(), children=None, layer=None):
    e = {"name": name, "position": list(pos), "scale": scale,
         "components": [{"type": "MeshFilter", "fields": {"mesh": mesh}},
                        {"type": "MeshRenderer", "fields": {"material": mat(material)}}] + list(extra)}
    if rot:
        e["rotation"] = rot
    if id:
        e["id"] = id
    if not active:
        e["active"] = False
    if children:
        e["children"] = children
    if layer is not None:
        e["layer"] = layer
    return e


def box(size, trigger=False, center=None):
    f = {"size": list(size)}
    if trigger:
        f["isTrigger"] = True
    if center:
        f["center"] = list(center)
    return {"type": "BoxCollider", "fields": f}


def framed_block(w, h, d, face_id):
    """A navy frame around a face painted with the theme's ReboundObject colour, as mesh children of size w x h."""
    return [part("Frame", "Box", [0, 0, 0], [w, h, d], "frame"),
            part("Face", "Box", [0, 0, -0.02], [w - 0.12, h - 0.12, d], "face", id=face_id)]


def paint(face_id):
    return {"type": "NoReboundColor", "fields": {"renderer": {"id": face_id, "component": "MeshRenderer"}}}


# ---------- slider: a block on the Mover, 1 x 1 (levels scale it) ----------
def build_slider():
    write("templates/props/slider.json", {"root": {"name": "Slider", "components": [
        box([1, 1, 0.6]),
        {"type": "Mover", "fields": {"axis": "X", "offset": 2.0, "executionTime": 1.5, "startDuration": 0.5,
                                      "duration": 0.6}}, paint("face")],
        "children": framed_block(1, 1, 0.6, "face") + [
            # Chevrons on the face show the line of travel.
            part("ChevronA", "Box", [-0.18, 0, -0.33], [0.08, 0.36, 0.02], "frame", rot=[0, 0, 35]),
            part("ChevronB", "Box", [0.18, 0, -0.33], [0.08, 0.36, 0.02], "frame", rot=[0, 0, -35])]}})


# ---------- platform: the slider's block without a mover, for a level to carry (an elevator's floor) ----------
def build_platform():
    write("templates/props/platform.json", {"root": {"name": "Platform", "components": [box([1, 1, 1]), paint("face")],
        "children": framed_block(1, 1, 1, "face")}})


# ---------- rail: a bar along x from 0 to 1 (levels scale it to the travel), end stops ----------
def build_rail():
    write("templates/props/rail.json", {"root": {"name": "Rail", "children": [
        part("Bar", "Box", [0.5, 0, 0.12], [1, 0.06, 0.06], "rail", id="bar"),
        part("StopA", "Sphere", [0, 0, 0.12], [0.14, 0.14, 0.14], "rail-cap", id="stopA"),
        part("StopB", "Sphere", [1, 0, 0.12], [0.14, 0.14, 0.14], "rail-cap", id="stopB")]}})


# ---------- rebounder: a bumper block that turns back when its sensor meets a wall ----------
def build_rebounder():
    write("templates/props/rebounder.json", {"root": {"name": "Rebounder", "components": [
        box([0.6, 1.6, 0.6]), box([0.7, 1.7, 0.6], trigger=True),
        {"type": "MoverRebound", "fields": {"axis": "Y", "offset": 10.0, "executionTime": 4.0, "startDuration": 0.3,
                                             "duration": 0.0, "reboundCheckLayer": [0]}}, paint("face")],
        "children": framed_block(0.6, 1.6, 0.6, "face") + [
            part("BumperTop", "Box", [0, 0.78, -0.01], [0.64, 0.1, 0.64], "bumper"),
            part("BumperBottom", "Box", [0, -0.78, -0.01], [0.64, 0.1, 0.64], "bumper"),
            part("LightTop", "Box", [0, 0.78, -0.33], [0.3, 0.05, 0.02], "bumper-light"),
            part("LightBottom", "Box", [0, -0.78, -0.33], [0.3, 0.05, 0.02], "bumper-light")]}})


# ---------- rotator: a fixed hub and a turning cross of two bars ----------
def build_rotator():
    arms = []
    for i, angle in enumerate((0, 90)):
        arms.append(part("Arm%d" % i, "Box", [0, 0, 0], [3.2, 0.26, 0.5], "frame", rot=[0, 0, angle],
                         extra=[box([1, 1, 1])],
                         children=[part("Face", "Box", [0, 0, -0.05], [0.96, 0.62, 1.0], "face", id="face%d" % i)]))
    rotor = {"name": "Rotor", "id": "rotor", "components": [
        {"type": "Rotator", "fields": {"speed": 1.5}}, paint("face0"),
        {"type": "NoReboundColor", "fields": {"renderer": {"id": "face1", "component": "MeshRenderer"}}}],
        "children": arms}
    write("templates/props/rotator.json", {"root": {"name": "Rotator", "children": [
        rotor,
        part("Hub", "Cylinder", [0, 0, -0.3], [0.55, 0.05, 0.55], "hub", rot=[90, 0, 0]),
        part("HubCap", "Cylinder", [0, 0, -0.36], [0.26, 0.02, 0.26], "hub-cap", rot=[90, 0, 0])]}})


# ---------- teleport: the entrance (a trigger with Teleport) and the exit, one look for both ----------
def portal(name, id, spin, extra=()):
    """A ring facing the camera: a rim disc, a dark core and two swirl bars turning `spin` degrees a frame."""
    return {"name": name, "id": id, "components": list(extra), "children": [
        part("Glow", "Cylinder", [0, 0, 0.05], [1.25, 0.01, 1.25], "portal-glow", rot=[90, 0, 0]),
        part("Rim", "Cylinder", [0, 0, 0], [1.0, 0.04, 1.0], "portal-rim", rot=[90, 0, 0]),
        part("Core", "Cylinder", [0, 0, -0.05], [0.74, 0.02, 0.74], "portal-core", rot=[90, 0, 0]),
        {"name": "Swirl", "position": [0, 0, -0.1], "components": [{"type": "Rotator", "fields": {"speed": spin}}],
         "children": [part("SwirlA", "Box", [0, 0, 0], [0.6, 0.07, 0.02], "portal-swirl"),
                      part("SwirlB", "Box", [0, 0, 0], [0.07, 0.6, 0.02], "portal-swirl"),
                      part("SwirlDot", "Sphere", [0.22, 0.22, 0], [0.1, 0.1, 0.02], "portal-swirl")]}]}


def build_teleport():
    entrance = portal("Entrance", "entrance", 6.0, [
        box([0.8, 0.8, 1.2], trigger=True),
        {"type": "Teleport", "fields": {"input": "entrance", "output": "exitPoint"}}])
    exit_ = portal("Exit", "exit", -6.0)
    exit_["children"].append({"name": "ExitPoint", "id": "exitPoint"})
    write("templates/props/teleport.json", {"root": {"name": "Teleport", "children": [entrance, exit_]}})


# ---------- destroyer: the clean-up zone under a level, 1 x 1 x 1 (levels scale it) ----------
def build_destroyer():
    write("templates/props/destroyer.json", {"root": {"name": "Destroyer", "layer": 14, "components": [
        box([1, 1, 1], trigger=True), {"type": "Destroyer"}]}})


# ---------- log: a wooden log along x, 2.4 long; its bands are the rope skin's ----------
def bands(kind, xs):
    out = []
    for i, x in enumerate(xs):
        if kind == "Rope":
            out.append(part("Band%d" % i, "Cylinder", [x, 0, 0], [0.5, 0.05, 0.5], "hemp-band", rot=[0, 0, 90]))
            out.append(part("Knot%d" % i, "Sphere", [x, 0.24, -0.06], [0.1, 0.1, 0.1], "hemp-band"))
        elif kind == "Chain":
            for j, a in enumerate((0, 60, 120)):
                out.append(part("Link%d%d" % (i, j), "Box", [x, 0, 0], [0.05, 0.52, 0.1], "chain-band", rot=[a, 0, 0]))
        elif kind == "ElectricWire":
            out.append(part("Band%d" % i, "Cylinder", [x, 0, 0], [0.49, 0.035, 0.49], "wire-band", rot=[0, 0, 90]))
            out.append(part("Bead%d" % i, "Cylinder", [x, 0.25, -0.03], [0.12, 0.04, 0.12], "wire-bead"))
        else:
            out.append(part("Vine%d" % i, "Cylinder", [x, 0, 0], [0.5, 0.04, 0.5], "liana-band", rot=[20, 0, 90]))
            out.append(part("Leaf%d" % i, "Sphere", [x + 0.1, 0.24, -0.12], [0.22, 0.08, 0.04], "liana-leaf", rot=[0, 0, 30]))
    return out


def build_log():
    xs = (-0.75, 0.75)
    looks = []
    setups = []
    for kind in ("Rope", "Chain", "ElectricWire", "Liana"):
        look_id = "look" + kind
        looks.append({"name": kind + "Look", "id": look_id, "active": False, "children": bands(kind, xs)})
        setups.append({"RopeType": kind, "GraphicObject": look_id})
    write("templates/props/log.json", {"root": {"name": "Log", "layer": 11, "components": [
        {"type": "CapsuleCollider", "fields": {"radius": 0.22, "height": 2.4, "direction": 0}},
        {"type": "Log", "fields": {"logCustomSetups": setups}}],
        "children": [
            part("Bark", "Capsule", [0, 0, 0], [0.44, 1.2, 0.44], "log-bark", rot=[0, 0, 90]),
            part("EndLeft", "Cylinder", [-1.2, 0, 0], [0.36, 0.02, 0.36], "log-end", rot=[0, 0, 90]),
            part("EndRight", "Cylinder", [1.2, 0, 0], [0.36, 0.02, 0.36], "log-end", rot=[0, 0, 90]),
            part("Grain", "Box", [0, 0.1, -0.2], [1.6, 0.03, 0.02], "log-ring")] + looks}})


# ---------- the puff of a tap on the scene: white and gold sparks that fall away and fade ----------
def build_tap_puff():
    write("templates/gameplay/effects/tap-puff.json", {"root": {"name": "TapPuff", "components": [
        {"type": "ParticleSystem", "fields": {"duration": 0.3, "looping": False, "playOnAwake": True,
         "bursts": [{"time": 0, "count": 12}], "shape": "Sphere", "radius": 0.05, "simulationSpace": "World",
         "stopAction": "Destroy", "fadeOut": True, "startLifetime": [0.25, 0.45], "startSpeed": [1.5, 3.0],
         "startSize": [0.06, 0.11], "renderMode": "Square", "palette": ["#FFFFFF", "#FFD166", "#F8F9FA"],
         "gravity": 0.6, "drag": 2.0, "angularVelocity": [-360, 360]}}]}})


# ---------- speech bubbles: a rounded card with a tail, on the canvas ----------
def rt(size, pivot, pos=(0, 0)):
    return {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": list(pivot),
                                                "anchoredPosition": list(pos), "sizeDelta": list(size)}}


def ui(name, components, children=None, id=None):
    n = {"name": name, "components": components}
    if id:
        n["id"] = id
    if children:
        n["children"] = children
    return n


def image(colour, radius=None):
    f = {"color": colour, "raycastTarget": False}
    if radius is not None:
        f["cornerRadius"] = radius
    return {"type": "Image", "fields": f}


def build_bubble(path, name, words, fill, ink, width):
    height = 96
    # The pivot is the tail's tip, so the bubble stands over its point.
    card = ui("Card", [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                                                             "anchoredPosition": [0, 14], "sizeDelta": [0, -28]}},
                       image(fill, 34)], [
        ui("Words", [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                     {"type": "Text", "fields": {"text": words, "fontSize": 44, "color": ink, "bold": True,
                                                 "alignment": "MiddleCenter"}}])])
    shadow = ui("Shadow", [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                                                                 "anchoredPosition": [0, 8], "sizeDelta": [0, -28]}},
                           image("#00000030", 34)])
    tail = ui("Tail", [{"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0.5],
                                                             "anchoredPosition": [0, 22], "sizeDelta": [34, 34]}},
                       image(fill, 4)])
    tail["rotation"] = [0, 0, 45]
    write(path, {"root": {"name": name, "id": "bubble", "components": [
        rt((width, height + 28), (0.5, 0.0)),
        {"type": "CanvasGroup", "fields": {"alpha": 0, "blocksRaycasts": False, "interactable": False}},
        {"type": "Bubble", "fields": {"canvasGroup": {"id": "bubble", "component": "CanvasGroup"}}}],
        "children": [shadow, tail, card]}})


def build_bubbles():
    build_bubble("templates/ui/help-me-bubble.json", "HelpMeBubble", "HELP!", "#FFFFFF", "#D62828", 210)
    build_bubble("templates/ui/saved-bubble.json", "SavedBubble", "THANK YOU!", "#34C47A", "#FFFFFF", 330)


if __name__ == "__main__":
    build_slider(); build_platform(); build_rail(); build_rebounder(); build_rotator(); build_teleport(); build_destroyer(); build_log()
    build_tap_puff(); build_bubbles()
