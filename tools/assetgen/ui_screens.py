"""Writes the pause menu and the settings screen: python3 tools/assetgen/ui_screens.py

assets/templates/ui/pause-menu.json     the pause button of play and the pause menu over it
assets/templates/ui/settings-screen.json the start screen's settings button and the settings screen

Both are drawn in the style of the game's other screens (assets/scenes/game.json): a dimmed backdrop, a white
card with a soft shadow and a round badge on its top edge, bold navy headlines, pill buttons with shadows,
and the colour theme's trajectory colour (ThemeTint) for the themed parts. The scene places a copy of each
at the end of its canvas, so they draw over the other screens.
"""
import json
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "templates", "ui")

NAVY = "#2B2D42"
GREY_TEXT = "#5C5F77"
CARD = "#FFFFFFF5"
CARD_SHADOW = "#00000033"
PILL_SHADOW = "#00000026"
BUTTON_SHADOW = "#00000030"
DIM = "#1B1D2C80"
GREEN = "#34C38F"
RED = "#E5484D"
SLATE = "#8E94B0"
THEMED = "#FF8A3D"  # replaced by the theme's trajectory colour at start
FACE = "#FFFFFFEE"
TRACK_OFF = "#D5D9E4"
RING = "#FFD166E6"
CLEAR = "#FFFFFF00"


def rt(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), anchor_max=None, pivot=None):
    f = {"anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor), "anchoredPosition": list(pos),
         "sizeDelta": list(size)}
    if pivot:
        f["pivot"] = list(pivot)
    return {"type": "RectTransform", "fields": f}


def stretch(pos=(0, 0), size=(0, 0)):
    return rt(pos, size, (0, 0), (1, 1))


def image(color, radius=None, raycast=True):
    f = {"color": color}
    if radius is not None:
        f["cornerRadius"] = radius
    if not raycast:
        f["raycastTarget"] = False
    return {"type": "Image", "fields": f}


def text(value, size, color=NAVY, bold=True, alignment=None):
    f = {"text": value, "fontSize": size, "color": color, "bold": bold}
    if alignment:
        f["alignment"] = alignment
    return {"type": "Text", "fields": f}


def group(shown):
    return {"type": "CanvasGroup", "fields": {"alpha": 1 if shown else 0, "blocksRaycasts": shown,
                                              "interactable": shown}}


def tint():
    return {"type": "ThemeTint", "fields": {"colorName": "TrajectoryColor"}}


def node(name, components, children=None, id=None, active=None):
    n = {"name": name}
    if id:
        n["id"] = id
    if active is not None:
        n["active"] = active
    n["components"] = components
    if children:
        n["children"] = children
    return n


def own_group(id):
    return {"id": id, "component": "CanvasGroup"}


def pill(name, id, caption, color, y, themed=False, width=560, height=150):
    """A pill button with its shadow: two siblings, the shadow first so it draws below."""
    face = [rt((0, y), (width, height)), group(True), image(color, height / 2),
            {"type": "Button", "fields": {"canvasGroup": own_group(id)}}]
    if themed:
        face.append(tint())
    return [
        node(name + "Shadow", [rt((0, y - 12), (width, height)), image(PILL_SHADOW, height / 2, False)]),
        node(name, face, [node("Caption", [stretch(), text(caption, 60, "#FFFFFF")])], id=id),
    ]


def corner_button(name, id, anchor, pos, glyph_children, size=(150, 150)):
    """A button like the game screen's restart button: its shadow and face inside, so it hides whole."""
    return node(name, [rt(pos, size, anchor), group(False),
                       {"type": "Button", "fields": {"canvasGroup": own_group(id)}}], [
        node("Shadow", [stretch((0, -12)), image(BUTTON_SHADOW, 44, False)]),
        node("Face", [stretch(), image(FACE, 44)], glyph_children),
    ], id=id)


def pause_bars(width, height, gap, color, themed):
    bars = []
    for side, x in (("Left", -gap), ("Right", gap)):
        components = [rt((x, 0), (width, height)), image(color, width / 3, False)]
        if themed:
            components.append(tint())
        bars.append(node("Bar" + side, components))
    return bars


def card(height, y, badge_children, headline, headline_y, body):
    return [
        node("Dim", [stretch(), image(DIM)]),
        node("CardShadow", [rt((0, y - 14), (880, height)), image(CARD_SHADOW, 80, False)]),
        node("Card", [rt((0, y), (880, height)), image(CARD, 80, False)], [
            node("Badge", [rt((0, -10), (220, 220), (0.5, 1)), image(THEMED, 110, False), tint()], badge_children),
            node("Headline", [rt((0, headline_y), (780, 150)), text(headline, 110)]),
        ] + body),
    ]


def ring(id):
    return node("FocusRing", [rt((0, 0), (600, 190)), image(RING, 56, False)], id=id, active=False)


def pause_menu():
    # Named apart from the other screens' buttons, so a script's tap names one element.
    buttons = [("PauseResume", "resumeButton", "RESUME", GREEN, False),
               ("PauseRestart", "restartButton", "RESTART", THEMED, True),
               ("PauseSettings", "settingsButton", "SETTINGS", SLATE, False),
               ("PauseQuit", "quitButton", "QUIT", RED, False)]
    body = [ring("pauseRing")]
    for i, (name, id, caption, color, themed) in enumerate(buttons):
        body += pill(name, id, caption, color, 150 - 180 * i, themed)
    menu = node("PauseMenu", [
        stretch(), group(False),
        {"type": "PauseMenu", "fields": {
            "canvasGroup": own_group("pauseMenu"), "pauseButton": "pauseButton", "resumeButton": "resumeButton",
            "restartButton": "restartButton", "settingsButton": "settingsButton", "quitButton": "quitButton"}},
        {"type": "KeyboardFocus", "fields": {
            "items": ["resumeButton", "restartButton", "settingsButton", "quitButton"],
            "ring": {"id": "pauseRing", "component": "RectTransform"}}},
    ], card(1100, 0, pause_bars(30, 92, 24, "#FFFFFF", False), "PAUSED", 380, body), id="pauseMenu")
    # Under the restart button, where SKINS stands on the start screen, and as low: on a 9:16 screen the play area's
    # top (Level.playArea) is 362 units from the top, so the second row of corner buttons is 100 high.
    button = corner_button("PauseButton", "pauseButton", (1, 1), (-120, -290), pause_bars(24, 60, 20, NAVY, True),
                           size=(150, 100))
    return node("PauseLayer", [stretch()], [button, menu])


def slider_row(label, id, y):
    return [
        node(label.title() + "Label", [rt((-230, y), (380, 110)), text(label, 46, alignment="MiddleLeft")]),
        node(label.title() + "Slider", [rt((100, y), (300, 110)), image(CLEAR),
                                        {"type": "Slider", "fields": {
                                            "fill": {"id": id + "Fill", "component": "RectTransform"},
                                            "knob": {"id": id + "Knob", "component": "RectTransform"},
                                            "valueText": {"id": id + "Value", "component": "Text"}}}], [
            node("Track", [rt((0, 0), (0, 40), (0, 0.5), (1, 0.5)), image(TRACK_OFF, 20, False)]),
            node("Fill", [rt((0, 0), (300, 40), (0, 0.5), pivot=(0, 0.5)), image(THEMED, 20, False), tint()],
                 id=id + "Fill"),
            node("Knob", [rt((150, 0), (76, 76))], [
                node("Shadow", [stretch((0, -6)), image(BUTTON_SHADOW, 38, False)]),
                node("Face", [stretch(), image("#FFFFFF", 38, False)]),
            ], id=id + "Knob"),
        ], id=id),
        node(label.title() + "Value", [rt((355, y), (140, 110)), text("100%", 44, GREY_TEXT, False, "MiddleRight")],
             id=id + "Value"),
    ]


def switch_views():
    def view(name, on):
        return node(name, [stretch()], [
            node("Track", [stretch(), image(THEMED if on else TRACK_OFF, 50, False)] + ([tint()] if on else [])),
            node("KnobShadow", [rt((45 if on else -45, -5), (80, 80)), image(BUTTON_SHADOW, 40, False)]),
            node("Knob", [rt((45 if on else -45, 0), (80, 80)), image("#FFFFFF", 40, False)]),
        ], id=None)
    return view("On", True), view("Off", False)


def switch_row(label, id, y, component):
    on, off = switch_views()
    on["id"], off["id"] = id + "On", id + "Off"
    if component == "VibroSwitchButton":
        behaviour = {"type": "VibroSwitchButton", "fields": {"_activeView": id + "On", "_inActiveView": id + "Off"}}
    else:
        behaviour = {"type": "ToggleSwitch", "fields": {"onView": id + "On", "offView": id + "Off"}}
    return [
        node(label.title() + "Label", [rt((-230, y), (380, 110)), text(label, 46, alignment="MiddleLeft")]),
        node(label.title() + "Switch", [rt((320, y), (190, 100)), image(CLEAR), behaviour], [on, off], id=id),
    ]


def settings_screen():
    rows = [ring("settingsRing")]
    rows += slider_row("SOUND", "soundSlider", 220)
    rows += slider_row("MUSIC", "musicSlider", 70)
    rows += switch_row("VIBRATION", "vibroSwitch", -80, "VibroSwitchButton")
    rows += switch_row("FULLSCREEN", "fullscreenSwitch", -230, "ToggleSwitch")
    rows += pill("SettingsDone", "doneButton", "DONE", GREEN, -410)
    screen = node("SettingsScreen", [
        stretch(), group(False),
        {"type": "SettingsScreen", "fields": {
            "canvasGroup": own_group("settingsScreen"), "soundSlider": "soundSlider", "musicSlider": "musicSlider",
            "fullscreenSwitch": "fullscreenSwitch", "closeButton": "doneButton", "openButton": "settingsButton"}},
        {"type": "KeyboardFocus", "fields": {
            "items": ["soundSlider", "musicSlider", "vibroSwitch", "fullscreenSwitch", "doneButton"],
            "ring": {"id": "settingsRing", "component": "RectTransform"}}},
    ], card(1100, 0, [node("Mark", [stretch((0, 6)), text("\u2699", 140, "#FFFFFF")])], "SETTINGS", 380, rows),
        id="settingsScreen")
    button = corner_button("SettingsButton", "settingsButton", (0, 1), (120, -150),
                           [node("Mark", [stretch((0, 4)), text("\u2699", 100), tint()])])
    return node("SettingsLayer", [stretch()], [button, screen])


def dump(value, indent=0):
    """One object per line, children indented below it, as the hand-written templates are laid out."""
    pad = " " * indent
    if not value.get("children"):
        return pad + json.dumps(value, ensure_ascii=False)
    head = {k: v for k, v in value.items() if k != "children"}
    text_ = json.dumps(head, ensure_ascii=False)[:-1] + ', "children": [\n'
    text_ += ",\n".join(dump(c, indent + 1) for c in value["children"])
    return pad + text_ + "\n" + pad + "]}"


def write(name, root):
    path = os.path.join(OUT, name)
    with open(path, "w") as f:
        f.write('{"root":\n' + dump(root, 1) + "\n}\n")
    print("wrote", os.path.relpath(path))


if __name__ == "__main__":
    write("pause-menu.json", pause_menu())
    write("settings-screen.json", settings_screen())
