import json, os, re
FILE = lambda t: re.sub(r'(?<!^)([A-Z])', r'-\1', t).lower()
# Writes the player, hostage, rope, projectile, zone and prop templates and their materials under assets/; edit
# here and rerun.
A = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
def write(path, obj):
    full = os.path.join(A, path); os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f: json.dump(obj, f, indent=1); f.write("\n")

MATS = {
 "wood": "#A0673A", "wood-dark": "#6F4424", "steel": "#8D99AE", "steel-dark": "#495057", "white": "#F8F9FA",
 "red": "#D62828", "green": "#2F9E44", "green-dark": "#1B5E20", "gold": "#F4C430", "black": "#1C1C24",
 "orange": "#F3722C", "ice": "#90E0EF", "ice-deep": "#3FA7D6", "ice-light": "#CAF0F8", "ice-edge": "#1D5F9E", "saber-edge": "#1B2A5C", "fire-yellow": "#FFD166", "brown-ball": "#7F4F24",
 "grey": "#6C757D", "rock": "#7A7D85", "bomb": "#2B2D42", "fuse": "#E9C46A", "purple": "#7B2CBF", "navy": "#14213D",
 "skin": "#F1C27D", "trousers": "#353B5C", "shoe": "#24252F", "hair": "#5B3A29", "beard": "#E9B949",
}
GLOW = {"saber-blade": "#4CC9F0", "fire-glow": "#FF9F1C", "trajectory-dot": "#4A5060"}
# Drawn over the scene: the aiming path stays in sight where it runs into a wall or the floor.
OVERLAY = {"trajectory-dot"}
def write_materials(folder, colours, shader="Lit"):
    for name, c in colours.items():
        fields = {"shader": shader, "color": c}
        if len(c) == 9: fields["transparent"] = True
        if name in OVERLAY: fields["overlay"] = True
        write("data/materials/%s/%s.json" % (folder, name), {"type": "Material", "fields": fields})
write_materials("gameplay", MATS)
write_materials("gameplay", GLOW, "Unlit")
def mat(n, folder="gameplay"): return {"asset": "data/materials/%s/%s.json" % (folder, n)}

def part(name, mesh, pos, scale, material=None, rot=None, id=None, active=True, children=None, layer=None,
         folder="gameplay", extra=()):
    r = {"renderer": {"type": "MeshRenderer", "fields": {"material": mat(material, folder)} if material else {}}}
    e = {"name": name, "position": pos, "scale": scale,
         "components": [{"type": "MeshFilter", "fields": {"mesh": mesh}}, r["renderer"]] + list(extra)}
    if rot: e["rotation"] = rot
    if id: e["id"] = id
    if not active: e["active"] = False
    if children: e["children"] = children
    if layer is not None: e["layer"] = layer
    return e
def group(name, pos=(0,0,0), children=(), id=None, active=True, rot=None):
    e = {"name": name, "position": list(pos), "children": list(children)}
    if id: e["id"] = id
    if not active: e["active"] = False
    if rot: e["rotation"] = rot
    return e

# ---------- projectile models (shared by the player's hand items and the flying templates) ----------
def arrow_model(shaft, tip, fletch, tipmesh="Box", tipscale=(0.12,0.12,0.06)):
    return [part("Shaft", "Box", [0,0,0], [0.8,0.035,0.035], shaft),
            part("Tip", tipmesh, [0.42,0,0], list(tipscale), tip, rot=[0,0,45] if tipmesh=="Box" else None),
            part("FletchTop", "Box", [-0.36,0.045,0], [0.16,0.05,0.01], fletch),
            part("FletchBottom", "Box", [-0.36,-0.045,0], [0.16,0.05,0.01], fletch)]
MODELS = {
 "Arrow": lambda: arrow_model("wood", "steel-dark", "red"),
 # A deep blue tip and fletching frame the pale crystal, so the arrow reads on pale skies.
 "IceArrow": lambda: arrow_model("ice-deep", "ice-edge", "ice-deep", "Sphere", (0.14,0.09,0.09)) +
     [part("Crystal", "Box", [0.3,0,0], [0.08,0.08,0.08], "ice-light", rot=[45,45,0])],
 "FireArrow": lambda: arrow_model("wood-dark", "fire-glow", "orange", "Sphere", (0.15,0.11,0.11)) +
     [part("Flame", "Sphere", [0.48,0.03,0], [0.1,0.14,0.1], "fire-yellow")],
 "StickArrow": lambda: [part("Shaft", "Box", [0,0,0], [0.8,0.04,0.04], "gold"),
     part("Cup", "Cylinder", [0.42,0,0], [0.16,0.03,0.16], "red", rot=[0,0,90]),
     part("FletchTop", "Box", [-0.36,0.045,0], [0.16,0.05,0.01], "green")],
 "Spear": lambda: [part("Shaft", "Box", [0,0,0], [1.3,0.045,0.045], "wood-dark"),
     part("Head", "Box", [0.7,0,0], [0.18,0.18,0.03], "steel", rot=[0,0,45]),
     part("Band", "Box", [0.55,0,0], [0.06,0.07,0.07], "red")],
 "Hammer": lambda: [part("Handle", "Box", [0,-0.1,0], [0.07,0.5,0.07], "wood"),
     part("Head", "Box", [0,0.18,0], [0.34,0.18,0.2], "steel-dark"),
     part("Face", "Box", [0.18,0.18,0], [0.03,0.14,0.16], "steel")],
 "Shuriken": lambda: [group("Blades", children=[
     part("BladeA", "Box", [0,0,0], [0.45,0.09,0.02], "steel", rot=[0,0,45]),
     part("BladeB", "Box", [0,0,0], [0.45,0.09,0.02], "steel", rot=[0,0,-45]),
     part("BladeC", "Box", [0,0,0], [0.32,0.12,0.021], "steel-dark"),
     part("BladeD", "Box", [0,0,0], [0.12,0.32,0.021], "steel-dark"),
     part("Hub", "Sphere", [0,0,0], [0.08,0.08,0.04], "red")], id="blades")],
 "Lightsaber": lambda: [group("Saber", children=[
     part("Hilt", "Cylinder", [0,-0.22,0], [0.07,0.12,0.07], "steel-dark"),
     part("Guard", "Cylinder", [0,-0.1,0], [0.09,0.02,0.09], "black"),
     part("Blade", "Cylinder", [0,0.25,0], [0.065,0.34,0.065], "saber-blade")], id="saber")],
 "AmericanFootballBall": lambda: [part("Ball", "Sphere", [0,0,0], [0.42,0.26,0.26], "brown-ball"),
     part("Laces", "Box", [0,0.12,0], [0.16,0.025,0.03], "white"),
     part("StripeL", "Box", [-0.14,0,0], [0.02,0.24,0.27], "white"),
     part("StripeR", "Box", [0.14,0,0], [0.02,0.24,0.27], "white")],
}
BEHAVIOUR = {"Arrow": "Arrow", "IceArrow": "Arrow", "FireArrow": "Arrow", "StickArrow": "Arrow", "Spear": "Arrow",
             "Shuriken": "Shuriken", "Lightsaber": "Shuriken", "Hammer": "Hammer", "AmericanFootballBall": "Hammer"}
COLLIDER = {"Spear": {"type": "BoxCollider", "fields": {"size": [1.4, 0.1, 0.1]}},
            "Hammer": {"type": "BoxCollider", "fields": {"size": [0.34, 0.6, 0.2]}},
            "Shuriken": {"type": "SphereCollider", "fields": {"radius": 0.2}},
            "Lightsaber": {"type": "CapsuleCollider", "fields": {"radius": 0.07, "height": 0.8, "direction": 1}},
            "AmericanFootballBall": {"type": "CapsuleCollider", "fields": {"radius": 0.13, "height": 0.42, "direction": 0}}}
FLIGHT_SCALE = {"Spear": 1.1, "Hammer": 1.2, "Lightsaber": 1.15}
MASS = {"Hammer": 0.6, "AmericanFootballBall": 0.4, "Spear": 0.4}
for t, model in MODELS.items():
    b = BEHAVIOUR[t]
    comps = [{"type": "Rigidbody", "fields": {"mass": MASS.get(t, 0.2), "collisionDetectionMode": "ContinuousDynamic"}},
             COLLIDER.get(t, {"type": "BoxCollider", "fields": {"size": [0.9, 0.08, 0.08]}})]
    if b == "Arrow": comps.append({"type": "Arrow"})
    elif b == "Shuriken": comps.append({"type": "Shuriken", "fields": {"rotatingTransform": "blades" if t == "Shuriken" else "saber", "speed": 24 if t == "Shuriken" else -18}})
    else: comps.append({"type": "Hammer", "fields": {"destroyDuration": 2.0}})
    # The flying model is drawn larger than in the hand so that it reads in flight at phone size.
    children = model()
    if t == "Lightsaber":
        # In flight a dark rim behind the glowing blade keeps it apart from a pale sky.
        children[0]["children"].append(part("BladeEdge", "Cylinder", [0,0.25,0.03], [0.1,0.36,0.1], "saber-edge"))
    look = {"name": "Look", "scale": FLIGHT_SCALE.get(t, 1.3), "children": children}
    write("templates/ammunition/%s.json" % FILE(t), {"root": {"name": t, "layer": 9, "components": comps, "children": [look]}})

# ---------- the player ----------
# Seen from the side: the chest turns to the aim, its +z is where the thrower looks and its +x faces the
# camera. A big head with a face, a bright jacket over dark trousers and feet on the ground read at phone size.
BONE_REST = {"Hips": [0,0,0], "Chest": [0,90,0], "ArmFront": [0,0,0], "ArmBack": [0,0,0], "LegFront": [0,0,0], "LegBack": [0,0,0], "Head": [0,0,0]}
HAND = -0.6  # where an arm's hand holds its item, below the shoulder
def hand_items():
    # Weapons in the hands: the bow family in the front (far) hand, throwables in the back hand, the one
    # nearer the camera, so they show beside the body.
    items = []
    bow = lambda name, wood, string: group(name, (0,HAND,0.02), id="item" + name, active=False, children=[
        part("Grip", "Box", [0,0,0], [0.07,0.18,0.07], "wood-dark"),
        part("LimbUp", "Box", [0,0.05,0.25], [0.06,0.06,0.46], wood, rot=[-30,0,0]),
        part("LimbDown", "Box", [0,0.05,-0.25], [0.06,0.06,0.46], wood, rot=[30,0,0]),
        # From tip to tip of the limbs, on the archer's side of the grip.
        part("String", "Box", [0,0.165,0], [0.015,0.015,0.9], string)])
    items.append(("Arrow", "ArmFront", bow("Arrow", "wood", "white")))
    items.append(("IceArrow", "ArmFront", bow("IceArrow", "ice", "ice-light")))
    items.append(("FireArrow", "ArmFront", bow("FireArrow", "orange", "fire-yellow")))
    items.append(("StickArrow", "ArmFront", bow("StickArrow", "gold", "red")))
    for t in ["Hammer", "Shuriken", "Spear", "Lightsaber", "AmericanFootballBall"]:
        # The saber hangs blade down, where it shows against the trousers.
        rot = {"Lightsaber": [180,0,0]}.get(t, [0,-90,0])
        items.append((t, "ArmBack", group(t, (0,HAND,0), id="item" + t, active=False, rot=rot,
                                          children=[{"name": "Model", "scale": 1.0, "children": MODELS[t]()}])))
    return items
CLOTH = {
 "Default": [("Head", part("Cap", "Sphere", [0,0.1,-0.01], [0.56,0.36,0.56], "red")),
             ("Head", part("CapBrim", "Box", [0,0.1,0.27], [0.4,0.05,0.22], "red")),
             ("Chest", part("Backpack", "Box", [0,0.4,-0.27], [0.32,0.36,0.16], "gold"))],
 "Robin": [("Head", part("Hat", "Sphere", [0,0.17,-0.04], [0.5,0.26,0.72], "green-dark", rot=[-12,0,0])),
           ("Head", part("Feather", "Box", [0.14,0.34,-0.12], [0.03,0.38,0.08], "red", rot=[-35,0,0])),
           ("Chest", part("Quiver", "Cylinder", [0,0.42,-0.28], [0.18,0.15,0.18], "wood-dark", rot=[-25,0,0])),
           ("Chest", part("QuiverFletches", "Box", [0,0.62,-0.38], [0.14,0.1,0.05], "red", rot=[-25,0,0]))],
 "Thor": [("Head", part("Helmet", "Sphere", [0,0.1,0], [0.6,0.4,0.6], "steel")),
          ("Head", part("WingNear", "Box", [0.3,0.24,-0.06], [0.05,0.36,0.18], "white", rot=[-25,0,-15])),
          ("Head", part("WingFar", "Box", [-0.3,0.24,-0.06], [0.05,0.36,0.18], "white", rot=[-25,0,15])),
          ("Head", part("Beard", "Sphere", [0,-0.15,0.14], [0.36,0.3,0.26], "beard")),
          ("Chest", part("Cape", "Box", [0,0.3,-0.26], [0.46,0.86,0.06], "red", rot=[12,0,0]))],
 "OlympicAthlete": [("Head", part("Hair", "Sphere", [0,0.09,-0.03], [0.55,0.34,0.55], "hair")),
                    ("Head", part("Wreath", "Cylinder", [0,0.1,0], [0.58,0.035,0.58], "green")),
                    ("Head", part("LeafFront", "Sphere", [0.27,0.12,0.09], [0.06,0.07,0.15], "green")),
                    ("Head", part("LeafBack", "Sphere", [0.27,0.12,-0.11], [0.06,0.07,0.15], "green")),
                    ("Chest", part("Medal", "Cylinder", [0.21,0.4,0.08], [0.17,0.02,0.17], "gold", rot=[0,0,90])),
                    ("Chest", part("Ribbon", "Box", [0.205,0.54,0.06], [0.02,0.2,0.06], "navy"))],
 "DarthVader": [("Head", part("Helmet", "Sphere", [0,0.06,-0.02], [0.62,0.56,0.62], "black")),
                ("Head", part("HelmetFlare", "Cylinder", [0,-0.16,-0.02], [0.66,0.06,0.66], "black")),
                ("Head", part("Mask", "Box", [0,-0.06,0.27], [0.22,0.2,0.1], "steel-dark")),
                ("Chest", part("Cape", "Box", [0,0.25,-0.26], [0.5,0.95,0.05], "black", rot=[10,0,0])),
                ("Chest", part("Panel", "Box", [0.205,0.4,0.06], [0.04,0.16,0.2], "steel-dark")),
                ("Chest", part("PanelLight", "Box", [0.23,0.42,0.06], [0.02,0.04,0.16], "red"))],
 "Ninja": [("Head", part("Hood", "Sphere", [0,0.01,-0.01], [0.6,0.6,0.6], "black")),
           ("Head", part("EyeSlit", "Box", [0,0.04,0.27], [0.34,0.08,0.08], "skin")),
           ("Head", part("Band", "Cylinder", [0,0.12,0], [0.62,0.045,0.62], "red")),
           ("Head", part("BandTail", "Box", [0.05,0.06,-0.38], [0.04,0.06,0.26], "red", rot=[25,0,0])),
           ("Chest", part("Sash", "Cylinder", [0,0.2,0], [0.44,0.05,0.46], "red"))],
 "AmericanFootballer": [("Head", part("Helmet", "Sphere", [0,0.05,0], [0.62,0.58,0.62], "navy")),
                        ("Head", part("FaceMask", "Box", [0,-0.06,0.3], [0.34,0.04,0.04], "steel")),
                        ("Head", part("FaceMaskLow", "Box", [0,-0.15,0.28], [0.34,0.04,0.04], "steel")),
                        ("Head", part("FaceBar", "Box", [0,-0.1,0.31], [0.04,0.14,0.04], "steel")),
                        ("Chest", part("Pads", "Box", [0,0.6,0], [0.5,0.16,0.58], "orange")),
                        ("Chest", part("Number", "Box", [0.215,0.34,0], [0.04,0.22,0.18], "white"))],
}
COLORS = {"Default": "#2F7DE1", "Robin": "#3FA34D", "Thor": "#5E6B85", "OlympicAthlete": "#EE6C4D",
          "DarthVader": "#2A2A36", "Ninja": "#4A3F80", "AmericanFootballer": "#E8702A"}
PLAYER_TYPES = list(COLORS)

def build_player():
    attach = {"Head": [], "Chest": [], "ArmFront": [], "ArmBack": []}
    cloth_ids = {}
    for skin, parts in CLOTH.items():
        ids = []
        for i, (bone, p) in enumerate(parts):
            p = dict(p); p["active"] = False; p["id"] = "cloth%s%d" % (skin, i); p["name"] = skin + p["name"]
            attach[bone].append(p); ids.append(p["id"])
        cloth_ids[skin] = ids
    items = hand_items()
    for t, bone, g in items: attach[bone].append(g)
    body = lambda name, mesh, pos, scale, id, material=None: dict(part(name, mesh, pos, scale, material), id=id)
    # Sleeves take the skin's colour, hands stay bare.
    arm = lambda name, x: group(name, (x,0.56,0), id=name.lower(), children=[
        body(name + "Mesh", "Capsule", [0,-0.26,0], [0.15,0.22,0.15], name.lower() + "Mesh"),
        part(name + "Hand", "Sphere", [0,HAND+0.06,0], [0.17,0.17,0.17], "skin")] + attach[name])
    # Down to the ground from the hips, feet pointing where the thrower faces, in a small stride.
    leg = lambda name, z, stride: group(name, (0,0,z), rot=[0,0,stride], children=[
        body(name + "Mesh", "Capsule", [0,-0.5,0], [0.23,0.43,0.23], name.lower() + "Mesh", "trousers"),
        part(name + "Shoe", "Box", [0.06,-0.9,0], [0.32,0.12,0.22], "shoe")])
    face = [part("EyeNear", "Sphere", [0.1,0.04,0.225], [0.075,0.075,0.075], "black"),
            part("EyeFar", "Sphere", [-0.1,0.04,0.225], [0.075,0.075,0.075], "black"),
            part("Nose", "Sphere", [0,-0.03,0.26], [0.08,0.08,0.08], "skin")]
    # The chest turns fully to the aim and carries the shoot points, so a throw leaves from where it always
    # has; everything drawn hangs on Lean, which the Player turns back towards upright (Player::maxLean).
    lean = group("Lean", (0,0,0), id="chestLean", children=[
        body("Torso", "Capsule", [0,0.36,0], [0.4,0.33,0.42], "torso"),
        group("Head", (0,0.98,0), id="head", children=[body("HeadMesh", "Sphere", [0,0,0], [0.52,0.52,0.52], "headMesh", "skin")]
              + face + attach["Head"]),
        # The back arm, which throws, on the camera's side; the front arm, which holds the bow, beyond.
        arm("ArmFront", -0.25), arm("ArmBack", 0.25),
    ] + attach["Chest"])
    chest = group("Chest", (0,0.02,0), id="chest", rot=BONE_REST["Chest"], children=[
        lean,
        group("BowShootPos", (0,0.52,0.7), id="bowShootPos"),
        group("ThrowShootPos", (0,0.9,0.4), id="throwShootPos"),
    ])
    hips = group("Hips", (0,0.95,0), id="hips", children=[
        body("Pelvis", "Sphere", [0,0.02,0], [0.44,0.34,0.4], "pelvis", "trousers"),
        chest, leg("LegFront", -0.1, 8), leg("LegBack", 0.1, -8)])
    model = group("Model", (0,0,0), children=[hips])
    setups = []
    for t in PLAYER_TYPES:
        setups.append({"PlayerType": t, "DummyColor": COLORS[t], "ClothItems": cloth_ids[t]})
    ammo_setups = []
    for t, bone, g in items:
        bow = bone == "ArmFront"
        ammo_setups.append({"AmmunitionType": t, "AimAnimName": "AimBow" if bow else "AimThrow",
                            "ShootAnimName": "ShootBow" if bow else "ShootThrow",
                            "AmmunitionPrefab": {"template": "templates/ammunition/%s.json" % FILE(t)},
                            "ShootPos": "bowShootPos" if bow else "throwShootPos", "OtherItems": [g["id"]]})
    order = ["Arrow","Hammer","Shuriken","Spear","Lightsaber","IceArrow","FireArrow","StickArrow","AmericanFootballBall"]
    ammo_setups.sort(key=lambda s: order.index(s["AmmunitionType"]))
    renderers = ["armfrontMesh", "armbackMesh"]
    root = {"name": "Player", "components": [
        {"type": "Animator", "fields": {"controller": {"asset": "data/animation/player.json"}}},
        {"type": "Player", "fields": {"animator": {"id": "player", "component": "Animator"},
            "meshRenderer": {"id": "torso", "component": "MeshRenderer"},
            "bodyRenderers": [{"id": r, "component": "MeshRenderer"} for r in renderers],
            "aimChest": "chest", "offset": [0, 0, 0], "lean": "chestLean", "arms": ["armfront", "armback"],
            "head": "head", "maxLean": 30,
            # The string hand draws to where the arrow leaves; a throwing arm keeps its swing.
            "reachArm": "armback", "reachShootPos": "bowShootPos", "reachLength": -HAND,
            "customPlayerSetups": setups}}],
        "id": "player",
        "children": [model, {"name": "Weapon", "components": [{"type": "Ammunition", "fields": {"customAmmunitionSetups": ammo_setups}}]}]}
    write("templates/player/player.json", {"root": root})

# ---------- the hostage ----------
# Faces the camera (-z). Only the visual children are designed here; the bodies, colliders and joints are
# the physics of the hanging figure and stay as they are. Head, hands and trousers keep their own colours,
# so a skin's colour is its shirt and sleeves.
HOSTAGE_MATS = {"body": "#FFFFFF", "skin": "#F1C27D", "trousers": "#3D4466", "shoe": "#24252F", "black": "#1A1A1A",
                "grey": "#6C757D", "metal": "#ADB5BD", "white": "#F8F9FA", "red": "#D62828", "orange": "#F77F00",
                "yellow": "#FFC300", "lime": "#B5E48C", "hair": "#5B3A29", "hair-dark": "#2B2D42",
                "alien": "#6BD66B", "leather": "#7A4A26"}
write_materials("hostage", HOSTAGE_MATS)
def hpart(name, mesh, pos, scale, material, id=None, rot=None, active=True):
    return part(name, mesh, pos, scale, material, rot=rot, id=id, active=active, folder="hostage")
def cloth(name, mesh, pos, scale, material, rot=None):
    return hpart(name, mesh, pos, scale, material, id=name[0].lower() + name[1:], rot=rot, active=False)
def limb(name, pos, mass, collider, anchor, limit, mesh, extra):
    return {"name": name, "layer": 10, "position": pos, "components": [
        {"type": "Rigidbody", "fields": {"mass": mass, "angularDrag": 0.5, "constraints": "FreezePositionZ"}}, collider,
        {"type": "ConfigurableJoint", "fields": {"connectedBody": {"id": "body", "component": "Rigidbody"}, "anchor": anchor,
            "xMotion": "Locked", "yMotion": "Locked", "zMotion": "Locked", "angularXMotion": "Limited",
            "angularYMotion": "Limited", "angularZMotion": "Limited", "lowAngularXLimit": -limit,
            "highAngularXLimit": limit, "angularYLimit": limit, "angularZLimit": limit}},
        {"type": "HostageDamageSetter", "fields": {"hostage": {"id": "body", "component": "Hostage"}}}],
        "children": [mesh] + extra}
HOSTAGE_SKINS = [  # type, shirt colour, items
 ("Default", "#F28C38", ["hair", "headband"]),
 ("OfficeDude", "#5B8DEF", ["tie", "glasses", "officeHair", "briefcase"]),
 ("CriminalDude", "#2B2D42", ["eyeMask", "beanie", "stripeTop", "stripeMiddle", "stripeBottom"]),
 ("Alien", "#9AA5B1", ["alienHead", "alienEyeL", "alienEyeR", "antennaL", "antennaR", "antennaTipL", "antennaTipR", "cuffL", "cuffR"]),
 ("ImperialStormtrooper", "#DCE1E7", ["helmet", "visor", "grille", "belt", "shinL", "shinR"]),
 ("Clown", "#F15BB5", ["nose", "hairL", "hairR", "ruff", "buttonTop", "buttonBottom"]),
 ("FootballPlayer", "#C1121F", ["stripes", "number", "shorts", "sockL", "sockR", "bootL", "bootR"]),
]
def hostage_head():
    return [hpart("HeadMesh", "Sphere", [0,0,0], 0.38, "skin", id="headMesh"),
            # Wide eyes and an open mouth: someone in trouble.
            hpart("EyeL", "Sphere", [-0.065,0.03,-0.17], 0.065, "black"),
            hpart("EyeR", "Sphere", [0.065,0.03,-0.17], 0.065, "black"),
            hpart("Mouth", "Sphere", [0,-0.075,-0.17], [0.05,0.045,0.03], "black"),
            cloth("Hair", "Sphere", [0,0.08,0.03], [0.41,0.3,0.41], "hair"),
            cloth("Headband", "Cylinder", [0,0.11,0.01], [0.39,0.032,0.39], "red"),
            cloth("Glasses", "Box", [0,0.035,-0.19], [0.3,0.07,0.03], "black"),
            cloth("OfficeHair", "Sphere", [0.02,0.09,0.03], [0.41,0.28,0.41], "hair-dark", rot=[0,0,-8]),
            cloth("EyeMask", "Box", [0,0.035,-0.165], [0.4,0.09,0.08], "black"),
            cloth("Beanie", "Sphere", [0,0.1,0.01], [0.42,0.28,0.42], "grey"),
            cloth("AlienHead", "Sphere", [0,0.02,0], [0.44,0.5,0.44], "alien"),
            cloth("AlienEyeL", "Sphere", [-0.085,0.03,-0.19], [0.1,0.14,0.05], "black", rot=[0,0,25]),
            cloth("AlienEyeR", "Sphere", [0.085,0.03,-0.19], [0.1,0.14,0.05], "black", rot=[0,0,-25]),
            cloth("AntennaL", "Cylinder", [-0.09,0.29,0], [0.03,0.1,0.03], "alien", rot=[0,0,20]),
            cloth("AntennaR", "Cylinder", [0.09,0.29,0], [0.03,0.1,0.03], "alien", rot=[0,0,-20]),
            cloth("AntennaTipL", "Sphere", [-0.13,0.39,0], 0.09, "yellow"),
            cloth("AntennaTipR", "Sphere", [0.13,0.39,0], 0.09, "yellow"),
            cloth("Helmet", "Sphere", [0,0.03,0.01], [0.45,0.44,0.45], "white"),
            cloth("Visor", "Box", [0,0.03,-0.19], [0.3,0.08,0.1], "black"),
            cloth("Grille", "Box", [0,-0.09,-0.2], [0.1,0.06,0.06], "grey"),
            cloth("Nose", "Sphere", [0,-0.02,-0.2], 0.12, "red"),
            cloth("HairL", "Sphere", [-0.19,0.08,0.02], 0.2, "orange"),
            cloth("HairR", "Sphere", [0.19,0.08,0.02], 0.2, "orange")]
def hostage_arm(side):
    """The arm's mesh and its other parts, centred on the arm (the shoulder is 0.19 above)."""
    return (hpart("ArmMesh", "Capsule", [0,0,0], [0.14,0.21,0.14], "body", id="arm%sMesh" % side),
            [hpart("Hand", "Sphere", [0,-0.2,0], 0.13, "skin")] +
            ([cloth("Briefcase", "Box", [0,-0.33,0], [0.28,0.2,0.08], "leather")] if side == "R" else []))
def hostage_leg(side):
    return (hpart("LegMesh", "Capsule", [0,0,0], [0.17,0.24,0.17], "trousers", id="leg%sMesh" % side),
            [hpart("Shoe", "Box", [0,-0.23,-0.03], [0.18,0.08,0.22], "shoe"),
             cloth("Boot" + side, "Box", [0,-0.22,-0.03], [0.2,0.11,0.25], "yellow"),
             cloth("Sock" + side, "Cylinder", [0,-0.1,0], [0.185,0.07,0.185], "white"),
             cloth("Shin" + side, "Capsule", [0,-0.08,0], [0.19,0.14,0.19], "white"),
             cloth("Cuff" + side, "Cylinder", [0,-0.17,0], [0.19,0.03,0.19], "lime")])
def hostage_body_cloth():
    return [cloth("Tie", "Box", [0,0.04,-0.14], [0.08,0.32,0.03], "red"),
            cloth("StripeTop", "Box", [0,0.14,0], [0.4,0.055,0.27], "white"),
            cloth("StripeMiddle", "Box", [0,0.0,0], [0.44,0.055,0.28], "white"),
            cloth("StripeBottom", "Box", [0,-0.14,0], [0.4,0.055,0.27], "white"),
            cloth("Belt", "Box", [0,-0.2,0], [0.4,0.06,0.26], "black"),
            cloth("Ruff", "Cylinder", [0,0.27,0], [0.42,0.04,0.34], "white"),
            cloth("ButtonTop", "Sphere", [0,0.08,-0.13], 0.08, "yellow"),
            cloth("ButtonBottom", "Sphere", [0,-0.08,-0.13], 0.08, "yellow"),
            cloth("Stripes", "Box", [0,0.2,0], [0.36,0.045,0.27], "white"),
            cloth("Number", "Box", [0,-0.03,-0.132], [0.1,0.16,0.02], "white"),
            cloth("Shorts", "Box", [0,-0.27,0], [0.44,0.14,0.28], "white")]
def check_items(e):
    """Every item switched off in the model is worn by some skin."""
    ids = {i for _, _, items in HOSTAGE_SKINS for i in items}
    if e.get("active") is False: assert e.get("id") in ids, "an item no skin wears: %s" % e["name"]
    for k in e.get("children", []): check_items(k)
# Where a hostage's speech bubble points: above its head.
BUBBLE_POINT = {"name": "BubblePoint", "position": [0, 0.8, 0], "components": [{"type": "BubblePoint"}]}
def build_hostage():
    head = hostage_head()
    arm = lambda side, x: limb("Arm" + side, [x,0.02,0], 0.15, {"type": "CapsuleCollider", "fields": {"radius": 0.07, "height": 0.42}},
        [0,0.19,0], 60, *hostage_arm(side))
    leg = lambda side, x: limb("Leg" + side, [x,-0.52,0], 0.25, {"type": "CapsuleCollider", "fields": {"radius": 0.085, "height": 0.48}},
        [0,0.22,0], 40, *hostage_leg(side))
    hit = {"name": "HitEffect", "id": "hitEffect", "components": [{"type": "ParticleSystem", "fields": {
        "duration": 0.4, "looping": False, "playOnAwake": False, "bursts": [{"time": 0, "count": 30}], "shape": "Sphere",
        "radius": 0.05, "simulationSpace": "World", "stopAction": "Destroy", "fadeOut": True, "startLifetime": [0.4, 0.9],
        "startSpeed": [2.0, 4.5], "startSize": [0.06, 0.12], "renderMode": "Square",
        "palette": ["#E63946", "#FFB703", "#FFFFFF"], "gravity": 1.0, "drag": 0.5, "angularVelocity": [-360, 360]}}]}
    setups = [{"HostageType": t, "ClothItems": items, "DummyColor": c} for t, c, items in HOSTAGE_SKINS]
    body = {"name": "Body", "id": "body", "layer": 10, "components": [
        {"type": "Rigidbody", "fields": {"mass": 1.0, "angularDrag": 0.5, "constraints": "FreezePositionZ"}},
        {"type": "BoxCollider", "fields": {"size": [0.42, 0.55, 0.26]}},
        # The limbs hold to the torso as a rope's links hold together.
        {"type": "DirectJoints"},
        {"type": "Hostage", "fields": {"hostageParent": "root", "meshRenderer": {"id": "bodyMesh", "component": "MeshRenderer"},
            "bodyPartRenderers": [{"id": "armLMesh", "component": "MeshRenderer"}, {"id": "armRMesh", "component": "MeshRenderer"}],
            "particleSystem": {"id": "hitEffect", "component": "ParticleSystem"}, "customHostageSetups": setups}}],
        "children": [hpart("BodyMesh", "Capsule", [0,0,0], [0.42,0.28,0.26], "body", id="bodyMesh"),
                     limb("Head", [0,0.47,0], 0.3, {"type": "SphereCollider", "fields": {"radius": 0.18}}, [0,-0.18,0], 25, head[0], head[1:]),
                     arm("L", -0.29), arm("R", 0.29), leg("L", -0.11), leg("R", 0.11), hit, BUBBLE_POINT] + hostage_body_cloth()}
    check_items(body)
    write("templates/gameplay/hostage.json", {"root": {"name": "Hostage", "id": "root", "children": [body]}})

# ---------- the saved figure ----------
# The hostage's own model without bodies or colliders, standing with both arms up on a stand in the colour
# theme's Hostage colour; the root is at its feet. SavedHostage dresses it and waves the arms.
write_materials("hostage", {"stand": "#B8432F", "stand-rim": "#FFFFFF"})
def build_saved_hostage():
    head = hostage_head()
    def raised_arm(side, x):
        mesh, extra = hostage_arm(side)
        # The shoulder pivot, turned so that the arm points up and out; the arm hangs 0.2 below it.
        return {"name": "Shoulder" + side, "id": "shoulder" + side, "position": [x, 0.19, 0],
                "rotation": [0, 0, -150 if side == "L" else 150],
                "children": [{"name": "Arm" + side, "position": [0, -0.2, 0], "children": [mesh] + extra}]}
    def standing_leg(side, x):
        mesh, extra = hostage_leg(side)
        return {"name": "Leg" + side, "position": [x, -0.52, 0], "children": [mesh] + extra}
    figure = {"name": "Figure", "position": [0, 0.95, 0], "children": [
        hpart("BodyMesh", "Capsule", [0,0,0], [0.42,0.28,0.26], "body", id="bodyMesh"),
        {"name": "Head", "position": [0, 0.47, 0], "children": head},
        raised_arm("L", -0.21), raised_arm("R", 0.21), standing_leg("L", -0.11), standing_leg("R", 0.11)] + hostage_body_cloth()}
    check_items(figure)
    setups = [{"HostageType": t, "ClothItems": items, "DummyColor": c} for t, c, items in HOSTAGE_SKINS]
    write("templates/gameplay/saved-hostage.json", {"root": {"name": "SavedHostage", "components": [
        {"type": "SavedHostage", "fields": {"point": {"id": "bubblePoint", "component": "BubblePoint"},
            "renderer": {"id": "bodyMesh", "component": "MeshRenderer"},
            "bodyPartRenderers": [{"id": "armLMesh", "component": "MeshRenderer"}, {"id": "armRMesh", "component": "MeshRenderer"}],
            "themeRenderers": [{"id": "stand", "component": "MeshRenderer"}],
            "cheeringArms": ["shoulderL", "shoulderR"], "customHostageSetups": setups}}],
        "children": [hpart("Stand", "Cylinder", [0, 0.06, 0], [0.95, 0.06, 0.95], "stand", id="stand"),
                     hpart("StandRim", "Cylinder", [0, 0.06, 0], [1.02, 0.04, 1.02], "stand-rim"),
                     figure,
                     {"name": "BubblePoint", "id": "bubblePoint", "position": [0, 1.85, 0],
                      "components": [{"type": "BubblePoint"}]}]}})

# ---------- ropes ----------
# The rope's links, joints and cut detection belong to the rope facility; each skin adds only a material
# and, over every few links, a decoration without colliders that makes it read as its own at phone size.
ROPE_MATS = {"hemp": "#7E5230", "hemp-twist": "#4E321E", "chain": "#5E6673", "electric-wire": "#23233A",
             "wire-insulator": "#FFC233", "liana": "#3C7A3A", "liana-leaf": "#7CC24A"}
write_materials("ropes", ROPE_MATS)
def rpart(name, mesh, pos, scale, material, rot=None): return part(name, mesh, pos, scale, material, rot=rot, folder="ropes")
ROPE_SKINS = [  # type, material, break effect, decoration and the links between two of them
 ("Rope", "hemp", "rope-break", "hemp-twist", 2),
 ("Chain", "chain", "chain-break", None, 0),
 ("ElectricWire", "electric-wire", "wire-break", "wire-insulator", 6),
 ("Liana", "liana", "liana-break", "liana-leaf", 3),
]
def build_ropes():
    # A link is 0.1 long along its y axis, inside a tube 0.1 across.
    write("templates/gameplay/rope-decorations/hemp-twist.json", {"root": {"name": "HempTwist", "children": [
        rpart("Twist", "Cylinder", [0,0,0], [0.12,0.014,0.12], "hemp-twist", rot=[0,0,35])]}})
    write("templates/gameplay/rope-decorations/wire-insulator.json", {"root": {"name": "WireInsulator", "children": [
        rpart("Bead", "Cylinder", [0,0,0], [0.17,0.035,0.17], "wire-insulator"),
        rpart("Rim", "Cylinder", [0,0.05,0], [0.13,0.012,0.13], "wire-insulator")]}})
    write("templates/gameplay/rope-decorations/liana-leaf.json", {"root": {"name": "LianaLeaf", "children": [
        rpart("Leaf", "Sphere", [0.1,0.02,0], [0.2,0.08,0.035], "liana-leaf", rot=[0,0,35]),
        rpart("Stem", "Box", [0.035,0,0], [0.06,0.012,0.012], "liana", rot=[0,0,35])]}})
    bar = lambda name, pos, scale: rpart(name, "Box", pos, scale, "chain")
    write("templates/gameplay/chain-link.json", {"root": {"name": "ChainLink", "children": [
        bar("SideL", [-0.035,0.031,0], [0.028,0.19,0.028]), bar("SideR", [0.035,0.031,0], [0.028,0.19,0.028]),
        bar("Top", [0,0.116,0], [0.098,0.028,0.028]), bar("Bottom", [0,-0.054,0], [0.098,0.028,0.028])]}})
    setups, decorations = [], []
    for t, material, effect, decoration, every in ROPE_SKINS:
        setup = {"RopeType": t, "Material": {"asset": "data/materials/ropes/%s.json" % material},
                 "BreakEffectPrefab": {"template": "templates/gameplay/effects/%s.json" % effect}}
        if t == "Chain": setup["segmentObject"] = {"template": "templates/gameplay/chain-link.json"}
        setups.append(setup)
        if decoration:
            decorations.append({"RopeType": t, "decoration": {"template": "templates/gameplay/rope-decorations/%s.json" % decoration},
                                "everyLinks": every})
    write("templates/gameplay/rope.json", {"root": {"name": "Rope", "layer": 16, "components": [
        {"type": "Rope", "fields": {"customRopeSetups": setups, "attachableObject": None, "attachableArchorObject": None,
            "linkJointSpring": 0.0, "linkJointDamper": 0.0, "linkJointMaxForce": 50.0, "linkJointAngularXLimit": 10.0,
            "linkJointAngularYLimit": 30.0, "linkJointAngularZLimit": 30.0, "beginPoint": "begin", "endPoint": "end"}},
        {"type": "RopeDecoration", "fields": {"decorations": decorations}}],
        "children": [{"name": "Begin", "id": "begin"},
                     {"name": "End", "id": "end", "position": [0, -2, 0], "components": [{"type": "Rigidbody", "fields": {"mass": 0.3}}]}]}})

# ---------- landing zones and spikes ----------
# A safe zone must read as the place to land on every theme's floor, spikes as the place to avoid.
write_materials("zones", {"safe-zone": "#34C47A", "hazard-base": "#A4161A", "hazard-spike": "#C3CAD4"})
write_materials("zones", {"safe-zone-edge": "#FFFFFF", "safe-zone-glow": "#6FE3A388"}, "Unlit")
def zpart(name, mesh, pos, scale, material, extra=(), rot=None):
    return part(name, mesh, pos, scale, material, folder="zones", extra=extra, rot=rot)
def build_zones():
    # The pad's top lies in the floor's top face; the drawn top sits a little above it, so the two never fight.
    write("templates/gameplay/safe-zone.json", {"root": {"name": "SafeZone", "components": [
        {"type": "BoxCollider", "fields": {"size": [2.4, 1.0, 2.0], "isTrigger": True, "center": [0, 0.5, 0]}},
        {"type": "HostageDetector", "fields": {"hostageManager": None}},
        # The saved hostage stands cheering on the pad where it came down, its stand inside the pad's edges.
        {"type": "LandingCheer", "fields": {"figurePrefab": {"template": "templates/gameplay/saved-hostage.json",
                                                             "component": "SavedHostage"},
                                            "standHeight": 0.06, "halfWidth": 0.7}}], "children": [
        zpart("Pad", "Box", [0, -0.08, 0], [2.4, 0.16, 1.2], "safe-zone", [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]),
        zpart("PadTop", "Box", [0, 0.03, 0], [2.36, 0.06, 1.16], "safe-zone"),
        zpart("EdgeFront", "Box", [0, 0.045, -0.58], [2.36, 0.05, 0.04], "safe-zone-edge"),
        zpart("EdgeLeft", "Box", [-1.16, 0.045, 0], [0.05, 0.05, 1.16], "safe-zone-edge"),
        zpart("EdgeRight", "Box", [1.16, 0.045, 0], [0.05, 0.05, 1.16], "safe-zone-edge"),
        zpart("Glow", "Box", [0, 0.5, 0.55], [2.4, 1.0, 0.04], "safe-zone-glow"),
        zpart("GlowTop", "Box", [0, 1.0, 0.55], [2.4, 0.05, 0.05], "safe-zone-edge"),
        # A framed box with arrows down into it: read by its shape on every floor, whatever the colours look like.
        zpart("GlowLeft", "Box", [-1.175, 0.5, 0.55], [0.05, 1.0, 0.05], "safe-zone-edge"),
        zpart("GlowRight", "Box", [1.175, 0.5, 0.55], [0.05, 1.0, 0.05], "safe-zone-edge")] + [
        zpart("Chevron%d%s" % (i, side), "Box", [sign * 0.13, y, 0.5], [0.38, 0.09, 0.04], "safe-zone-edge",
              rot=[0, 0, sign * 40])
        for i, y in enumerate((0.72, 0.42)) for side, sign in (("L", -1), ("R", 1))]}})

def rot(bone, times, values): return {"bone": bone, "times": times, "values": values}
def pos(bone, times, values): return {"bone": bone, "times": times, "values": values}
def still(name, rots): return {"name": name, "length": 0.2, "rotations": [rot(b, [0], [v]) for b, v in rots]}
def build_animator():
    clips = [
        {"name": "Idle", "length": 2.0, "loop": True, "rotations": [
            rot("Chest", [0, 1, 2], [[0,90,0], [3,90,0], [0,90,0]]),
            rot("Hips", [0], [[0,0,0]]), rot("Head", [0, 1, 2], [[0,0,0], [-4,0,0], [0,0,0]]),
            rot("ArmFront", [0, 1, 2], [[-6,0,0], [4,0,0], [-6,0,0]]),
            rot("ArmBack", [0, 1, 2], [[6,0,0], [-4,0,0], [6,0,0]])],
         "positions": [pos("Hips", [0, 1, 2], [[0,0.95,0], [0,0.93,0], [0,0.95,0]])]},
        {"name": "Dance", "length": 0.8, "loop": True, "rotations": [
            rot("Chest", [0, 0.4, 0.8], [[0,60,-12], [0,120,12], [0,60,-12]]),
            rot("Head", [0, 0.2, 0.4, 0.6, 0.8], [[0,0,0], [-15,0,0], [0,0,0], [-15,0,0], [0,0,0]]),
            rot("ArmFront", [0, 0.4, 0.8], [[170,0,20], [150,0,-10], [170,0,20]]),
            rot("ArmBack", [0, 0.4, 0.8], [[150,0,-10], [170,0,20], [150,0,-10]]),
            rot("Hips", [0, 0.4, 0.8], [[0,-15,0], [0,15,0], [0,-15,0]])],
         "positions": [pos("Hips", [0, 0.2, 0.4, 0.6, 0.8], [[0,0.95,0], [0,1.1,0], [0,0.95,0], [0,1.1,0], [0,0.95,0]])]},
        still("AimBow", [("ArmFront", [-90,0,0]), ("ArmBack", [-75,0,0])]),
        still("ShootBow", [("ArmFront", [-90,0,0]), ("ArmBack", [-40,0,0])]),
        still("AimThrow", [("ArmFront", [-60,0,0]), ("ArmBack", [150,0,0])]),
        still("ShootThrow", [("ArmFront", [-20,0,0]), ("ArmBack", [-80,0,0])]),
    ]
    params = [{"name": n, "type": "Bool"} for n in ["AimBow", "ShootBow", "AimThrow", "ShootThrow", "Complete"]]
    params.append({"name": "DanceNumber", "type": "Int"})
    cond = lambda p, m="If", th=0: {"parameter": p, "mode": m, "threshold": th}
    base = {"name": "Base", "defaultState": "Idle", "states": [
        {"name": "Idle", "clip": "Idle", "transitions": [{"to": "Dance", "conditions": [cond("Complete"), cond("DanceNumber", "Equals", 0)], "duration": 0.2}]},
        {"name": "Dance", "clip": "Dance", "transitions": [{"to": "Idle", "conditions": [cond("Complete", "IfNot")], "duration": 0.2}]}]}
    def pose_states(kind):
        return [
            {"name": "Aim" + kind, "clip": "Aim" + kind, "transitions": [
                {"to": "Shoot" + kind, "conditions": [cond("Shoot" + kind)], "duration": 0.05},
                {"to": "Empty", "conditions": [cond("Aim" + kind, "IfNot")], "duration": 0.15}]},
            {"name": "Shoot" + kind, "clip": "Shoot" + kind, "transitions": [
                {"to": "Empty", "hasExitTime": True, "exitTime": 1.0, "duration": 0.2}]}]
    arms = {"name": "Arms", "weight": 1.0, "mask": ["ArmFront", "ArmBack"], "defaultState": "Empty", "states": [
        {"name": "Empty", "clip": "", "transitions": [
            {"to": "AimBow", "conditions": [cond("AimBow")], "duration": 0.1},
            {"to": "AimThrow", "conditions": [cond("AimThrow")], "duration": 0.1}]}] + pose_states("Bow") + pose_states("Throw")}
    write("data/animation/player.json", {"type": "AnimatorController", "fields": {"machine": {
        "parameters": params, "clips": clips, "layers": [base, arms]}}})

def build_props():
    write("templates/props/wood.json", {"root": {"name": "Wood", "layer": 11, "scale": [2.0, 0.3, 0.6], "components": [
        {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}, {"type": "MeshFilter", "fields": {"mesh": "Box"}},
        {"type": "MeshRenderer", "fields": {"material": mat("wood")}}],
        "children": [part("Grain", "Box", [0, 0.2, -0.01], [0.9, 0.12, 1.0], "wood-dark")]}})
    write("templates/props/wood-crate.json", {"root": {"name": "WoodCrate", "layer": 11, "components": [
        {"type": "Rigidbody", "fields": {"mass": 2.0}}, {"type": "BoxCollider", "fields": {"size": [0.9, 0.9, 0.9]}}],
        "children": [part("Box", "Box", [0,0,0], [0.9,0.9,0.9], "wood"),
                     part("SlatA", "Box", [0,0,-0.02], [0.95,0.14,0.9], "wood-dark", rot=[0,0,45]),
                     part("SlatB", "Box", [0,0,-0.02], [0.95,0.14,0.9], "wood-dark", rot=[0,0,-45])]}})
    write("templates/props/rock.json", {"root": {"name": "Rock", "layer": 12, "components": [
        {"type": "Rigidbody", "fields": {"mass": 4.0}}, {"type": "SphereCollider", "fields": {"radius": 0.45}}],
        "children": [part("Stone", "Sphere", [0,0,0], [0.95,0.82,0.9], "rock"),
                     part("Chip", "Sphere", [0.25,0.2,-0.1], [0.4,0.3,0.4], "grey")]}})
    write("templates/props/rock-slab.json", {"root": {"name": "RockSlab", "layer": 12, "scale": [2.0, 0.5, 0.8], "components": [
        {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}, {"type": "MeshFilter", "fields": {"mesh": "Box"}},
        {"type": "MeshRenderer", "fields": {"material": mat("rock")}}]}})
    explosion = {"name": "Explosion", "id": "explosion", "active": False, "components": [
        {"type": "ParticleSystem", "fields": {"duration": 0.6, "looping": False, "playOnAwake": True,
         "startLifetime": [0.35, 0.7], "startSpeed": [3, 7], "startSize": [0.25, 0.6], "endSize": 0.1,
         "palette": ["#FFD166", "#F3722C", "#D62828", "#6C757D"], "gravity": -1.0, "drag": 2.0,
         "bursts": [{"time": 0, "count": 40}], "shape": "Sphere", "radius": 0.3, "simulationSpace": "World"}}]}
    write("templates/props/bomb.json", {"root": {"name": "Bomb", "layer": 19, "scale": 0.8, "components": [
        {"type": "Rigidbody", "fields": {"mass": 1.5, "collisionDetectionMode": "ContinuousDynamic"}},
        {"type": "SphereCollider", "fields": {"radius": 0.45}},
        {"type": "Bomb", "fields": {"explosionParticleSystemContainer": "explosion"}}],
        "children": [part("Shell", "Sphere", [0,0,0], [0.9,0.9,0.9], "bomb"),
                     part("Cap", "Cylinder", [0,0.45,0], [0.25,0.06,0.25], "steel-dark"),
                     part("Fuse", "Cylinder", [0.05,0.58,0], [0.05,0.1,0.05], "fuse", rot=[0,0,-20]),
                     part("Spark", "Sphere", [0.1,0.7,0], [0.1,0.1,0.1], "fire-glow"), explosion]}})

def build_trajectory():
    # The path sets each dot's own scale (1 down to 0.7), so the ball's size lives on a child.
    write("templates/player/trajectory-dot.json", {"root": {"name": "Dot", "children": [
        {"name": "Ball", "scale": 0.16, "components": [
            {"type": "MeshFilter", "fields": {"mesh": "Sphere"}},
            {"type": "MeshRenderer", "fields": {"material": mat("trajectory-dot")}}]}]}})
    write("templates/player/trajectory.json", {"root": {"name": "TrajectoryRenderer", "components": [
        {"type": "TrajectoryRenderer", "fields": {"dotPrefab": {"template": "templates/player/trajectory-dot.json"},
         "dotMaterial": {"asset": "data/materials/gameplay/trajectory-dot.json"}, "dotsCount": 24}}]}})

build_player(); build_hostage(); build_saved_hostage(); build_ropes(); build_zones(); build_animator(); build_props(); build_trajectory()
