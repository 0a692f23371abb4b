"""Writes the reward screens: python3 tools/assetgen/reward_screens.py

assets/templates/ui/complete-screen.json the level-complete screen with its gift bar, prize viewer and buttons
assets/templates/ui/chest-screen.json    the chest room's entry page and the room: chests, coins, keys, prize
assets/templates/ui/shop-window.json     the shop window: four tab pages of skin tiles, the unlock-for-video
                                         button and the prize overlay

Drawn in the style of the game's other screens (assets/scenes/game.json): dimmed or navy backdrops, white cards
with soft shadows and a round badge on the top edge, bold navy headlines, pill buttons with shadows. A button
and its shadow sit together under an area that holds the button's canvas group, so hiding the button hides
both. The game scene places a copy of each: the complete and chest screens on the canvas, the shop window last
on the canvas, so it draws over the start screen's own buttons (the main screen holds it by reference); it
points the skin catalogue at the shop's four pages and the complete screen at the chest screen.
"""
import json
import math
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "templates", "ui")

NAVY = "#2B2D42"
GREY_TEXT = "#5C5F77"
WHITE = "#FFFFFF"
GREEN = "#34C38F"
ORANGE = "#FF8A3D"
GOLD = "#FFD166"
GOLD_DARK = "#E0A800"
FRAME = "#FFB703"
FRAME_FACE = "#FFF4D6"
BACKDROP = "#2B2D42F2"
BUTTON_SHADOW = "#00000030"
CARD_SHADOW = "#00000033"
DIM = "#1B1D2C80"
WOOD = "#A0522D"
WOOD_DARK = "#7A3E1D"
BAND = "#5A2E0C"
QUIET = "#FFFFFF40"

# The skins, by shop page: (tile name = type name, caption, picture colour). The first of each page is the
# free default skin; the catalogue expects it first.
PLAYER_SKINS = [("Default", "DEFAULT", "#3D405B"), ("Robin", "ROBIN", "#2F9E44"), ("Thor", "THOR", "#D94841"),
                ("OlympicAthlete", "ATHLETE", "#F2A541"), ("DarthVader", "DARK LORD", "#22223B"),
                ("Ninja", "NINJA", "#2B4162"), ("AmericanFootballer", "GRIDIRON", "#E0703C")]
HOSTAGE_SKINS = [("Default", "DEFAULT", "#5C677D"), ("OfficeDude", "OFFICE", "#4A6FA5"),
                 ("CriminalDude", "CONVICT", "#E9813F"), ("Alien", "ALIEN", "#6CC551"),
                 ("ImperialStormtrooper", "TROOPER", "#E8E8E8"), ("Clown", "CLOWN", "#E84A7F"),
                 ("FootballPlayer", "STRIKER", "#2A9D8F")]
ROPE_SKINS = [("Rope", "ROPE", "#8B5E3C"), ("Chain", "CHAIN", "#8D99AE"), ("ElectricWire", "WIRE", "#F4C430"),
              ("Liana", "LIANA", "#5A8F29")]
AMMUNITION_SKINS = [("Arrow", "ARROW", "#8B5E3C"), ("Hammer", "HAMMER", "#6C757D"),
                    ("Shuriken", "SHURIKEN", "#495057"), ("Spear", "SPEAR", "#A47148"),
                    ("Lightsaber", "SABER", "#4CC9F0"), ("IceArrow", "ICE ARROW", "#90E0EF"),
                    ("FireArrow", "FIRE ARROW", "#F3722C"), ("StickArrow", "STICK", "#B08968"),
                    ("AmericanFootballBall", "FOOTBALL", "#7F4F24")]
# (tab number, page, tab caption, tile component, its type field, skins, the id the game scene names)
PAGES = [(0, "ShooterPage", "SHOOTER", "CustomPlayerItem", "playerType", PLAYER_SKINS, "player"),
         (1, "HostagePage", "HOSTAGES", "CustomHostageItem", "hostageType", HOSTAGE_SKINS, "hostage"),
         (2, "RopePage", "ROPES", "CustomRopeItem", "ropeType", ROPE_SKINS, "rope"),
         (3, "WeaponPage", "WEAPONS", "CustomAmmunitionItem", "ammunitionType", AMMUNITION_SKINS, "ammunition")]


def rt(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), anchor_max=None):
    return {"type": "RectTransform", "fields": {"anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
                                                "anchoredPosition": list(pos), "sizeDelta": list(size)}}


def stretch(inset=0):
    return rt((0, 0), (-2 * inset, -2 * inset), (0, 0), (1, 1))


def image(color, radius=None, raycast=False, **extra):
    f = {"color": color}
    if radius:
        f["cornerRadius"] = radius
    if not raycast:
        f["raycastTarget"] = False
    f.update(extra)
    return {"type": "Image", "fields": f}


def text(value, size, color=NAVY, bold=True):
    return {"type": "Text", "fields": {"text": value, "fontSize": size, "color": color, "bold": bold}}


def group(shown):
    return {"type": "CanvasGroup", "fields": {"alpha": 1 if shown else 0, "blocksRaycasts": shown,
                                              "interactable": shown}}


def node(name, components, children=None, id=None, active=None, rotation=None):
    n = {"name": name}
    if id:
        n["id"] = id
    if active is not None:
        n["active"] = active
    if rotation is not None:
        n["rotation"] = rotation
    n["components"] = components
    if children:
        n["children"] = children
    return n


def ref(id, component):
    return {"id": id, "component": component}


def label(name, value, size, color=NAVY, pos=(0, 0), box=(800, 100), anchor=(0.5, 0.5), bold=True, id=None):
    return node(name, [rt(pos, box, anchor), text(value, size, color, bold)], id=id)


def button(name, id, caption, pos, size=(640, 160), color=GREEN, caption_color=WHITE, anchor=(0.5, 0.5),
           font=64, shadow=True):
    """The object `name` carries the image and the Button (taps find it by that name); its canvas group is on
    the area around it, which also holds the shadow."""
    radius = min(size) / 2
    children = [node(name + "Shadow", [rt((0, -12), size), image(BUTTON_SHADOW, radius)])] if shadow else []
    children.append(node(name, [rt((0, 0), size), image(color, radius, raycast=True),
                                {"type": "Button", "fields": {"canvasGroup": ref(id + "Area", "CanvasGroup")}}],
                         [node("Caption", [stretch(), text(caption, font, caption_color)])], id=id))
    return node(name + "Area", [rt(pos, size, anchor), group(True)], children, id=id + "Area")


def quiet_button(name, id, caption, pos, anchor=(0.5, 0.5)):
    """The quiet way out (no thanks, lose it): a translucent pill with a light caption."""
    return button(name, id, caption, pos, (440, 120), QUIET, WHITE, anchor, font=50, shadow=False)


def sparkles(name, id, pos, ray_length, ray_width, spark_size, burst, interval, distance, lifetime, palette,
             ray_color):
    """A SparkleEffect with its turning rays and its spark template, all off until it plays."""
    return node(name, [rt(pos, (10, 10)), {"type": "SparkleEffect", "fields": {
        "spark": ref(id + "Spark", "Image"), "rays": id + "Rays", "burst": burst, "interval": interval,
        "distance": distance, "lifetime": lifetime, "palette": palette}}], [
        node("Rays", [rt((0, 0), (10, 10))],
             [node("Ray%d" % i, [rt((0, 0), (ray_length, ray_width)), image(ray_color, ray_width / 2)],
                   rotation=[0, 0, 30 * i]) for i in range(6)], id=id + "Rays", active=False),
        node("Spark", [rt((0, 0), (spark_size, spark_size)), image(GOLD, spark_size / 4)], id=id + "Spark",
             active=False),
    ], id=id, active=False)


def prize_viewer(name, id, pos, size, anchor=(0.5, 0.5), inset=None):
    """A GiftItemViewer: a gold-rimmed frame with the prize's picture in it, hidden until shown."""
    inset = inset if inset is not None else size * 0.16
    return node(name, [rt(pos, (size, size), anchor), group(False), {"type": "GiftItemViewer", "fields": {
        "canvasGroup": ref(id, "CanvasGroup"), "iconImage": ref(id + "Icon", "Image")}}], [
        node("Rim", [stretch(), image(FRAME, size * 0.26)]),
        node("Frame", [stretch(size * 0.04), image(FRAME_FACE, size * 0.22)]),
        node("Icon", [stretch(inset), image(NAVY, size * 0.15)], id=id + "Icon"),
    ], id=id)


def card(pos, size, children):
    return [node("CardShadow", [rt((pos[0], pos[1] - 14), size), image(CARD_SHADOW, 80)]),
            node("Card", [rt(pos, size), image("#FFFFFFF5", 80)], children)]


# The level-complete screen.

def gift_bar():
    return node("GiftBar", [rt((0, -50), (760, 360)), group(False), {"type": "GiftManager", "fields": {
        "canvasGroup": ref("giftBar", "CanvasGroup"), "fillingImageContainer": ref("giftFilling", "CanvasGroup"),
        "fillingImage": ref("giftFill", "Image"), "fillingDuration": 1.0,
        "percentsText": ref("giftPercents", "Text"), "fullFillingEffects": ref("giftEffects", "SparkleEffect"),
        "giftItemViewer": "giftViewer"}}], [
        sparkles("FullFillingEffects", "giftEffects", (0, -70), 520, 48, 28, 8, 0.45, 300, 0.9,
                 [GOLD, ORANGE, "#4CC9F0", GREEN], "#FFD16659"),
        label("Caption", "NEW SKIN", 40, GREY_TEXT, pos=(0, 160), box=(700, 60)),
        label("Percents", "0%", 64, NAVY, pos=(0, 100), box=(700, 80), id="giftPercents"),
        node("Filling", [rt((0, 0), (700, 74)), {"type": "CanvasGroup", "fields": {
            "alpha": 1, "blocksRaycasts": False, "interactable": False}}], [
            node("Track", [stretch(), image("#E9ECEF", 37)]),
            node("Fill", [stretch(6), image(ORANGE, 31, fillMethod="Horizontal", fillAmount=0)], id="giftFill"),
        ], id="giftFilling"),
        prize_viewer("GiftViewer", "giftViewer", (0, -70), 230, inset=40),
    ], id="giftBar")


def next_level_button():
    """The way on once nothing is left to unlock; it is shown on that path alone, so the words that say why the
    gift bar is gone come and go with it."""
    area = button("NextLevelButton", "nextLevelButton", "NEXT LEVEL", (0, -420))
    area["children"][:0] = [
        node("AllSkinsBadge", [rt((0, 420), (170, 170)), image(GOLD, 85)],
             [node("Star", [stretch(), text("\u2605", 110, WHITE)])]),
        label("AllSkins", "Every skin is yours!", 56, GREY_TEXT, pos=(0, 260), box=(780, 80), bold=False),
    ]
    return area


def complete_screen():
    return node("CompleteScreen", [stretch(), group(True), {"type": "CompleteScreen", "fields": {
        "canvasGroup": ref("completeScreen", "CanvasGroup"), "text": ref("completeText", "Text"),
        "giftManager": ref("giftBar", "GiftManager"), "giftShowDuration": 1.0,
        "getBonusProgressButton": "bonusButton", "claimButton": "claimButton", "noThanksButton": "noThanksButton",
        "looseItButton": "looseItButton", "nextLevelButton": "nextLevelButton",
        "continueButton": "continueButton"}}],
        [node("Dim", [stretch(), image(DIM, raycast=True)])] + card((0, 140), (880, 1120), [
            node("Badge", [rt((0, -10), (220, 220), (0.5, 1)), image(GREEN, 110)],
                 [node("Mark", [stretch(), text("\u2714", 120, WHITE)])]),
            label("Headline", "LEVEL 1 COMPLETE!", 96, NAVY, pos=(0, 340), box=(800, 230), id="completeText"),
            label("Praise", "Everyone is safe!", 54, GREY_TEXT, pos=(0, 185), box=(780, 80), bold=False),
            gift_bar(),
            button("BonusButton", "bonusButton", "\u25B6  +20% BONUS", (0, -420), color=ORANGE, font=60),
            button("ClaimButton", "claimButton", "\u25B6  CLAIM SKIN", (0, -420), font=60),
            button("ContinueButton", "continueButton", "CONTINUE", (0, -420)),
            next_level_button(),
        ]) + [quiet_button("NoThanksButton", "noThanksButton", "NO, THANKS", (0, -570)),
              quiet_button("LooseItButton", "looseItButton", "LOSE IT", (0, -570))],
        id="completeScreen")


# The chest room.

def chest_picture(name, scale, id=None):
    s = scale
    return node(name, [rt((0, 0), (200 * s, 200 * s))], [
        node("Body", [rt((0, -30 * s), (190 * s, 110 * s)), image(WOOD_DARK, 22 * s)]),
        node("Lid", [rt((0, 40 * s), (200 * s, 74 * s)), image(WOOD, 26 * s)]),
        node("Band", [rt((0, 4 * s), (200 * s, 14 * s)), image(BAND, 4 * s)]),
        node("LockPlate", [rt((0, -8 * s), (46 * s, 56 * s)), image(GOLD, 10 * s)]),
        node("Keyhole", [rt((0, -12 * s), (12 * s, 22 * s)), image(BAND, 6 * s)]),
    ], id=id)


def coin(name, size, pos=(0, 0), anchor=(0.5, 0.5), id=None, active=None):
    return node(name, [rt(pos, (size, size), anchor), image(GOLD_DARK, size / 2)],
                [node("Face", [stretch(size * 0.12), image(GOLD, size * 0.38)])], id=id, active=active)


def chest(i):
    cid = "chest%d" % (i + 1)
    pos = ((-235, 0, 235)[i % 3], (235, 0, -235)[i // 3])
    return node("Chest%d" % (i + 1), [rt(pos, (212, 212)), image("#FFFFFF1A", 44, raycast=True),
                                      {"type": "Chest", "fields": {
                                          "awardIconObject": cid + "Award", "noAwardIconObject": cid + "Coins",
                                          "lockedIconObject": cid + "Locked",
                                          "coinText": ref(cid + "Amount", "Text")}}], [
        chest_picture("Locked", 0.88, id=cid + "Locked"),
        node("Coins", [stretch()], [
            coin("Coin", 106, (0, 24)),
            label("Amount", "0", 48, GOLD, pos=(0, -64), box=(200, 56), id=cid + "Amount"),
        ], id=cid + "Coins", active=False),
        node("Award", [stretch()], [
            node("Glow", [rt((0, 0), (190, 190)), image("#FF8A3D55", 95)]),
            node("Badge", [rt((0, 0), (140, 140)), image(ORANGE, 70)],
                 [node("Star", [stretch(), text("\u2605", 100, WHITE)])]),
        ], id=cid + "Award", active=False),
    ], id=cid)


def key_picture(name, pos, color, hole=WHITE, id=None):
    """A key lying at 35 degrees, as the keys indicator of play draws it; `hole` is the colour behind it."""
    def part(part_name, x, y, w, h, radius, c=color):
        return node(part_name, [rt((x, y), (w, h)), image(c, radius)])
    return node(name, [rt(pos, (130, 130))], [node("Key", [rt((0, 0), (130, 130))], [
        part("Shaft", 18, 0, 70, 16, 4), part("ToothTip", 46, -16, 12, 22, 3), part("ToothInner", 28, -13, 12, 16, 3),
        part("Bow", -30, 0, 58, 58, 29), part("Hole", -30, 0, 22, 22, 11, hole),
    ], rotation=[0, 0, 35])], id=id)


def keys_indicator():
    """The room's own keys indicator: a slot per key, a grey key when empty and a gold one when held."""
    slots = []
    for k in range(3):
        x = -135 + 135 * k
        slots.append(node("Slot%d" % (k + 1), [rt((x, 0), (130, 130))], [
            key_picture("Empty", (0, 0), "#2B2D4230"),
            key_picture("Held", (0, 0), "#F4C430", id="roomKeyIcon%d" % (k + 1)),
        ]))
    return node("RoomKeysIndicator", [rt((0, 520), (450, 150), (0.5, 0)), group(True), {
        "type": "KeysIndicator", "fields": {"canvasGroup": ref("roomKeysIndicator", "CanvasGroup"),
                                            "keys": ["roomKeyIcon1", "roomKeyIcon2", "roomKeyIcon3"]}}], [
        node("Shadow", [rt((0, -10), (450, 150)), image("#00000026", 75)]),
        node("Backdrop", [rt((0, 0), (450, 150)), image("#FFFFFFEE", 75)]),
    ] + slots, id="roomKeysIndicator")


def chest_screen():
    entry = node("EntryPage", [stretch()], [
        label("Title", "CHEST ROOM", 120, WHITE, pos=(0, -300), box=(1000, 170), anchor=(0.5, 1)),
        label("Subtitle", "Three keys open three chests", 56, "#FFFFFFCC", pos=(0, -430), box=(1000, 80),
              anchor=(0.5, 1), bold=False),
        node("Glow", [rt((0, 120), (640, 640)), image("#FFD16626", 320)]),
        node("BigChest", [rt((0, 120), (10, 10))], [chest_picture("Picture", 2.4)]),
        node("Keys", [rt((0, -260), (450, 150))],
             [key_picture("Key%d" % (k + 1), (-135 + 135 * k, 0), "#F4C430", NAVY) for k in range(3)]),
        button("ChestRoomButton", "chestRoomButton", "OPEN", (0, 430), (560, 160), ORANGE, anchor=(0.5, 0)),
    ], id="entryPage")
    # Laid out above the banner, which stays up in the room (up to 267 units high in a landscape window).
    room = node("ChestRoom", [stretch(), group(False), {"type": "KeysMiniGameHandler", "fields": {
        "canvasGroup": ref("chestRoom", "CanvasGroup"), "keysIndicator": ref("roomKeysIndicator", "KeysIndicator"),
        "giftItemViewer": "roomPrizeViewer", "chests": ["chest%d" % (i + 1) for i in range(9)],
        "getKeysButton": "getKeysButton", "noThanksButton": "roomNoThanks", "claimButton": "roomClaim",
        "coins": ref("coinsTotal", "Text"), "coinImageExample": "flyingCoin", "coinImageHeader": "headerCoin"}}], [
        node("CoinsBar", [rt((0, -130), (380, 110), (0.5, 1)), image("#00000040", 55)], [
            coin("HeaderCoin", 76, (-120, 0), id="headerCoin"),
            label("Total", "0", 64, WHITE, pos=(40, 0), box=(240, 100), id="coinsTotal"),
        ]),
        label("PrizeCaption", "PRIZE", 48, GOLD, pos=(0, 695), box=(600, 70)),
        node("Grid", [rt((0, 30), (700, 700))], [chest(i) for i in range(9)]),
        keys_indicator(),
        button("GetKeysButton", "getKeysButton", "\u25B6  +2 KEYS", (0, 520), (620, 160), ORANGE, anchor=(0.5, 0)),
        button("ChestClaimButton", "roomClaim", "CLAIM", (0, 520), (560, 160), GREEN, anchor=(0.5, 0)),
        quiet_button("ChestNoThanksButton", "roomNoThanks", "NO, THANKS", (0, 350), anchor=(0.5, 0)),
        # After the grid, so the prize grows over the chests; the coin template last, so its copies fly on top.
        # Anchored at the middle, as the chests are: showing the prize takes it to the middle (0, 0).
        prize_viewer("PrizeViewer", "roomPrizeViewer", (0, 540), 230, inset=36),
        coin("FlyingCoin", 64, id="flyingCoin", active=False),
    ], id="chestRoom")
    return node("ChestScreen", [stretch(), group(False), image(BACKDROP, raycast=True), {
        "type": "ChestScreen", "fields": {"canvasGroup": ref("chestScreen", "CanvasGroup"),
                                          "chestRoomButton": "chestRoomButton", "firstScreen": "entryPage",
                                          "secondScreen": "chestRoom"}}], [entry, room], id="chestScreen")


# The shop window.

def padlock():
    return node("Lock", [rt((78, 78), (76, 76)), image("#343A40", 38)], [
        node("Shackle", [rt((0, 9), (34, 34)), image(WHITE, 17)]),
        node("ShackleHole", [rt((0, 9), (18, 20)), image("#343A40", 9)]),
        node("Body", [rt((0, -10), (42, 30)), image(WHITE, 7)]),
    ])


def tile(component, type_field, kind, index, count, skin):
    name, caption, color = skin
    rows = math.ceil(count / 3)
    pos = (-280.0 + 280 * (index % 3), 140.0 * (rows - 1) - 280 * (index // 3))
    prefix = kind + name
    lock = padlock()
    lock["id"] = prefix + "Lock"
    return node(name, [rt(pos, (240, 240)), image("#E9ECEF", 36, raycast=True), {"type": component, "fields": {
        type_field: name, "unselectedColor": "#E9ECEF", "selectedColor": "#FFB703", "icon": prefix + "Icon",
        "lockedIconObject": prefix + "Lock"}}], [
        node("Icon", [rt((0, 18), (160, 160)), image(color, 28)], id=prefix + "Icon"),
        lock,
        label("Name", caption, 28, NAVY, pos=(0, -90), box=(230, 40)),
    ])


def shop_window():
    pages, tabs = [], []
    for number, page, caption, component, type_field, skins, kind in PAGES:
        tiles = [tile(component, type_field, kind, i, len(skins), s) for i, s in enumerate(skins)]
        pages.append(node(page, [rt((0, 60), (900, 900)), {"type": "PageArea", "fields": {"Id": number}}], tiles,
                          id=page[0].lower() + page[1:]))
        tab_id = "tab" + page.replace("Page", "")
        tabs.append(node("Tab" + page.replace("Page", ""), [
            rt((-375 + 250 * number, 0), (236, 120)), image("#FFFFFF26", 60, raycast=True),
            {"type": "TabButton", "fields": {"image": ref(tab_id, "Image"), "unselectedColor": "#FFFFFF26",
                                             "selectedColor": ORANGE, "Id": number}}],
            [node("Caption", [stretch(), text(caption, 36, WHITE)])], id=tab_id))
    overlay = node("ShopRewardForAds", [stretch(), group(False), image("#1B1D2CE0", raycast=True), {
        "type": "ShopRewardForAds", "fields": {"canvasGroup": ref("shopReward", "CanvasGroup"),
                                               "giftItemViewer": "shopPrizeViewer", "claimButton": "shopClaim"}}], [
        label("Headline", "NEW SKIN!", 120, WHITE, pos=(0, 560), box=(1000, 170)),
        label("Subline", "It's yours, claim it", 54, "#FFFFFFCC", pos=(0, 450), box=(1000, 80), bold=False),
        sparkles("RewardEffects", "shopEffects", (0, 80), 900, 70, 46, 14, 0.35, 420, 1.0,
                 [GOLD, WHITE, ORANGE, "#4CC9F0"], "#FFD16633"),
        prize_viewer("PrizeViewer", "shopPrizeViewer", (0, 80), 440, inset=70),
        button("ShopClaimButton", "shopClaim", "CLAIM", (0, -380), (560, 160)),
    ], id="shopReward")
    return node("ShopWindow", [stretch(), group(False), image(BACKDROP, raycast=True), {
        "type": "ShopWindow", "fields": {
            "canvasGroup": ref("shopWindow", "CanvasGroup"), "tabsHandler": ref("shopTabs", "TabsHandler"),
            "closeButton": "shopClose", "unlockForRewardButtonContainer": "shopUnlockOffer",
            "unlockForRewardButton": "shopUnlock", "shopRewardForAds": "shopReward",
            "rewardEffects": ref("shopEffects", "SparkleEffect")}}], [
        label("ShopTitle", "SKINS", 110, WHITE, pos=(0, -200), box=(900, 160), anchor=(0.5, 1)),
        node("Tabs", [rt((0, -390), (1000, 120), (0.5, 1)), {"type": "TabsHandler", "fields": {
            "tabButtons": [t["id"] for t in tabs], "tabAreas": [ref(p["id"], "PageArea") for p in pages]}}],
            tabs, id="shopTabs"),
        node("Pages", [rt((0, 0), (900, 900))], pages),
        node("UnlockOffer", [rt((0, 440), (660, 170), (0.5, 0))], [
            button("UnlockSkinButton", "shopUnlock", "\u25B6  UNLOCK A SKIN", (0, 0), (660, 160), ORANGE, font=56),
        ], id="shopUnlockOffer"),
        button("ShopCloseButton", "shopClose", "CLOSE", (0, 250), (520, 150), WHITE, NAVY, anchor=(0.5, 0)),
        overlay,
    ], id="shopWindow")


def write(name, root):
    path = os.path.join(OUT, name)
    with open(path, "w", encoding="utf-8") as f:
        json.dump({"root": root}, f, indent=1, ensure_ascii=False)
        f.write("\n")
    print("wrote", os.path.normpath(path))


if __name__ == "__main__":
    write("complete-screen.json", complete_screen())
    write("chest-screen.json", chest_screen())
    write("shop-window.json", shop_window())
