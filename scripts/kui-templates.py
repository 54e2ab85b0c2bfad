#!/usr/bin/env python3
"""Writes the UI kit's object templates (assets/resources/KUI/...) and their animations
(assets/anim/KUI/...). The layouts live here so that the variants stay in step; run it
after changing them and commit what it writes."""
import json
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

def write(path, data):
    full = os.path.join(ROOT, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")

# ---- building blocks ------------------------------------------------------------------

def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5)):
    return {"type": "platform::RectTransform", "fields": {
        "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor), "pivot": list(pivot),
        "anchoredPosition": list(pos), "sizeDelta": list(size)}}

def stretch():
    return rect(size=(0, 0), anchor=(0, 0), anchor_max=(1, 1))

def image(sprite="", color=(1, 1, 1, 1), kind="Simple", raycast=False, **extra):
    f = {"sprite": sprite, "color": list(color), "type": kind, "raycastTarget": raycast}
    f.update(extra)
    return {"type": "platform::UIImage", "fields": f}

def text(value, size=64, color=(1, 1, 1, 1), bold=True, align="MiddleCenter"):
    return {"type": "platform::TextLabel", "fields": {
        "text": value, "fontSize": size, "color": list(color), "bold": bold,
        "alignment": align, "wrap": False}}

def button(**fields):
    return {"type": "platform::UIButton", "fields": fields}

def animator(controller):
    return {"type": "platform::Animator", "fields": {"controller": controller}}

def obj(name, components, children=(), id=None, active=True):
    o = {"name": name, "components": list(components)}
    if children:
        o["children"] = list(children)
    if id:
        o["id"] = id
    if not active:
        o["active"] = False
    return o

def canvas(order, safe=False):
    f = {"sortingOrder": order}
    if safe:
        # The HUD keeps out of a notch and the status bar; full-screen panels do not.
        f["safeArea"] = True
    return {"type": "platform::Canvas", "fields": f}

def key(t, v):
    return {"time": t, "value": v}

def curve(path, prop, keys, component=None):
    c = {"path": path, "property": prop, "keys": [key(t, v) for t, v in keys]}
    if component:
        c["component"] = component
    return c

def scale_curves(path, keys):
    return [curve(path, "localScale." + a, keys) for a in "xy"]

def clip(name, length, curves, loop=False, events=()):
    write("anim/KUI/" + name, {"type": "platform::AnimationClip", "fields": {
        "length": length, "loop": loop, "curves": curves, "events": list(events)}})
    return "anim/KUI/" + name

def controller(name, states, transitions, triggers=()):
    write("anim/KUI/" + name, {"type": "platform::AnimatorController", "fields": {
        "parameters": [{"name": t, "kind": "Trigger"} for t in triggers],
        "states": [{"name": n, "clip": c} for n, c in states],
        "transitions": transitions, "defaultState": states[0][0]}})
    return "anim/KUI/" + name

def template(path, root):
    write("resources/KUI/" + path, {"object": root})

WHITE = (1, 1, 1, 1)
INK = (0.16, 0.18, 0.27, 1)
SHADOW = (0, 0, 0, 0.25)

def shadowed_text(name, value, size, pos, box, color=WHITE, id=None, comp_id=None):
    # A soft drop shadow one step below the text keeps it readable on any background.
    label = text(value, size, color)
    if comp_id:
        label["id"] = comp_id
    return obj(name, [rect(pos, box)], [
        obj("Shadow", [rect((0, -6), box), text(value, size, SHADOW)]),
        obj("Text", [rect((0, 0), box), label], id=id)])

# ---- shared clips ---------------------------------------------------------------------

POP_IN = clip("PopupShow", 0.45, scale_curves("Popup", [(0, 0.6), (0.25, 1.06), (0.45, 1)]))
POP_OUT = clip("PopupHide", 1.0, scale_curves("Popup", [(0, 1), (0.1, 1.06), (0.35, 0)]) +
               [curve("", "active", [(0, 1), (0.99, 1), (1.0, 0)])])
POPUP = controller("Popup", [("Show", POP_IN), ("Hide", POP_OUT)],
                   [{"to": "Hide", "trigger": "hide"}], ["hide"])

# ---- tutorials ------------------------------------------------------------------------

def hand_clip(name, curves, length):
    return clip(name, length, curves, loop=True)

def tutorial(name, caption, gesture_curves, length, extras=()):
    ctrl = controller("Tutorial" + name, [("Play", hand_clip("Tutorial" + name + "Hand",
                                                              gesture_curves, length))], [])
    hint = obj("Hint", [rect((0, 360), (860, 150), anchor=(0.5, 0)),
                        image("panel_rounded", (0, 0, 0, 0.45), "Sliced")], [
        obj("Caption", [rect((0, 0), (820, 130)), text(caption, 66)])])
    gesture = obj("Gesture", [rect((0, 640), (600, 400), anchor=(0.5, 0)), animator(ctrl)],
                  list(extras) + [
                      obj("Hand", [rect((0, 0), (230, 230), pivot=(0.35, 0.85)),
                                   image("hand", preserveAspect=True)])])
    root = obj("Tutorial" + name, [canvas(10), {"type": "KUI::TutorialManager",
                                                "fields": {"timeNotInteractable": 1.0}}], [
        obj("Content", [stretch()], [
            obj("Background", [stretch(), image("white", (0, 0, 0, 0.18), raycast=True),
                               button()]),
            gesture, hint], active=False)])
    template("Tutorials/Tutorial" + name, root)

def px(path, keys):
    return curve(path, "localPosition.x", keys)

def py(path, keys):
    return curve(path, "localPosition.y", keys)

track = obj("Track", [rect((0, -40), (560, 26)), image("bar_rounded", (1, 1, 1, 0.55), "Sliced")])
arrows_h = [obj("ArrowLeft", [rect((-320, -40), (90, 90)), image("arrow", WHITE)],),
            obj("ArrowRight", [rect((320, -40), (90, 90)), image("arrow", WHITE)])]
arrows_h[0]["transform"] = {"rotation": [0, 0, 180]}
arrow_up = obj("ArrowUp", [rect((0, 210), (90, 90)), image("arrow", WHITE)])
arrow_up["transform"] = {"rotation": [0, 0, 90]}
arrow_down = obj("ArrowDown", [rect((0, -210), (90, 90)), image("arrow", WHITE)])
arrow_down["transform"] = {"rotation": [0, 0, -90]}
ring = obj("Ring", [rect((0, 0), (200, 200)), image("circle_outline", (1, 1, 1, 0.9))])

tutorial("Move", "DRAG TO STEER", [px("Hand", [(0, 0), (0.6, 230), (1.8, -230), (2.4, 0)])],
         2.4, [track])
tutorial("SlideHorizontal", "SLIDE LEFT AND RIGHT",
         [px("Hand", [(0, -230), (0.9, 230), (1.8, -230)])], 1.8, [track] + arrows_h)
tutorial("SlideVertical", "SLIDE UP AND DOWN",
         [py("Hand", [(0, -150), (0.9, 150), (1.8, -150)])], 1.8, [arrow_up, arrow_down])
tutorial("Tap", "TAP TO PLAY",
         scale_curves("Hand", [(0, 1), (0.25, 0.82), (0.45, 1), (1.2, 1)]) +
         scale_curves("Ring", [(0, 0.3), (0.25, 0.3), (0.8, 1.3), (1.2, 1.3)]) +
         [curve("Ring", "color.a", [(0, 0), (0.25, 1), (0.8, 0), (1.2, 0)], "platform::UIImage")],
         1.2, [ring])
tutorial("HoldAndRelease", "HOLD AND RELEASE",
         scale_curves("Hand", [(0, 1), (0.3, 0.82), (1.4, 0.82), (1.6, 1), (2.2, 1)]) +
         scale_curves("Ring", [(0, 0.2), (0.3, 0.3), (1.4, 1.1), (1.6, 1.1), (2.2, 0.2)]) +
         [curve("Ring", "color.a", [(0, 0), (0.3, 1), (1.4, 1), (1.7, 0), (2.2, 0)],
                "platform::UIImage")], 2.2, [ring])
tutorial("Swipe", "SWIPE",
         [px("Hand", [(0, -200), (0.45, 220), (0.6, 220), (1.4, -200)]),
          py("Hand", [(0, -60), (0.45, 80), (0.6, 80), (1.4, -60)]),
          curve("Hand", "color.a", [(0, 1), (0.45, 1), (0.6, 0), (1.2, 0), (1.4, 1)],
                "platform::UIImage")], 1.4, arrows_h[1:])

# ---- pause menu -----------------------------------------------------------------------

MENU_CLOSED = clip("PauseClosed", 0.1, scale_curves("Buttons", [(0, 0), (0.1, 0)]))
MENU_OPEN = clip("PauseOpen", 0.3, scale_curves("Buttons", [(0, 0), (0.2, 1.08), (0.3, 1)]))
MENU_CLOSE = clip("PauseClose", 0.2, scale_curves("Buttons", [(0, 1), (0.2, 0)]))
PAUSE = controller("PauseMenu", [("Closed", MENU_CLOSED), ("Open", MENU_OPEN),
                                 ("Close", MENU_CLOSE)],
                   [{"to": "Open", "trigger": "open"}, {"to": "Close", "trigger": "close"}],
                   ["open", "close"])

def round_button(name, pos, color, icon, id, icon_id=None):
    icon_img = image(icon, WHITE, raycast=True, preserveAspect=True)
    if icon_id:
        icon_img["id"] = icon_id
    return obj(name, [rect(pos, (150, 150), anchor=(0.5, 1), pivot=(0.5, 1))], [
        obj("Shadow", [rect((0, -8), (150, 150)), image("circle", SHADOW)]),
        obj("Back", [rect((0, 0), (150, 150)), image("circle_" + color)]),
        obj("Icon", [rect((0, 0), (84, 84)), icon_img, button()], id=id)])

for color, title in [("blue", "Blue"), ("green", "Green"), ("grey", "Grey"), ("pink", "Pink")]:
    menu = obj("Menu", [rect((-40, -40), (150, 560), anchor=(1, 1), pivot=(1, 1)),
                        animator(PAUSE)], [
        obj("Buttons", [rect((0, -170), (150, 380), anchor=(0.5, 1), pivot=(0.5, 1))], [
            round_button("Restart", (0, 0), color, "icon_restart", "restart"),
            round_button("Vibration", (0, -190), color, "icon_vibration_on", "vibration")]),
        round_button("Pause", (0, 0), color, "icon_pause", "pause")], id="menu", active=False)
    root = obj("PauseMenu" + title, [canvas(20, safe=True), {"type": "KUI::PauseManager", "fields": {
        "buttonVibrationSprites": ["icon_vibration_on", "icon_vibration_off"],
        "buttonPauseSprites": ["icon_pause", "icon_close"],
        "buttonPause": "#pause/platform::UIButton",
        "buttonVibration": "#vibration/platform::UIButton",
        "buttonRefresh": "#restart/platform::UIButton",
        "animator": "#menu/platform::Animator"}}], [menu])
    template("Pause/PauseMenu" + title, root)

# ---- level complete / lost ------------------------------------------------------------

def popup_root(name, manager, order, popup_children, panel_visible):
    popup = obj("Popup", [rect((0, 40), (900, 1180)),
                          image("panel_rounded_blue", WHITE if panel_visible else (1, 1, 1, 0),
                                "Sliced")], popup_children, id="popup")
    return obj(name, [canvas(order), manager], [
        obj("Container", [stretch(), animator(POPUP)], [
            obj("Panel", [stretch(), image("white", (0, 0, 0, 0), raycast=True)], id="panel"),
            popup], id="container", active=False)])

def continue_button(label, sprite):
    return obj("Continue", [rect((0, 60), (600, 170), anchor=(0.5, 0), pivot=(0.5, 0)),
                            image(sprite, WHITE, "Sliced", raycast=True), button()], [
        shadowed_text("Label", label, 78, (0, 6), (560, 150))], id="continue")

def level_complete(name, panel):
    title_color = INK if panel else WHITE
    stars = []
    slots = []
    for i, (x, y, s) in enumerate([(-230, -20, 170), (0, 20, 210), (230, -20, 170)]):
        slots.append(obj("Slot%d" % i, [rect((x, y), (s, s)), image("star_empty",
                                                                    (0, 0, 0, 0.25))]))
        stars.append(obj("Star%d" % i, [rect((x, y), (s, s)), image("star_yellow")],
                         id="star%d" % i))
    children = [
        obj("Title", [rect((0, -60), (860, 130), anchor=(0.5, 1), pivot=(0.5, 1)),
                      text("WELL DONE!", 96, title_color)], id="title"),
        obj("Emoticon", [rect((0, -195), (200, 200), anchor=(0.5, 1), pivot=(0.5, 1)),
                         image("emoji_happy", preserveAspect=True)], id="emoticon"),
        obj("StarsBase", [rect((0, 30), (760, 250)),
                          image("panel_rounded_blue", (1, 1, 1, 0.3 if panel else 0.2),
                                "Sliced")], slots, id="starsBase"),
        obj("Stars", [rect((0, 30), (760, 250))], stars, id="stars", active=False),
        obj("Reward", [rect((0, -190), (420, 130))], [
            obj("Pill", [rect((0, 0), (420, 130)), image("panel_rounded", (0.16, 0.18, 0.27, 0.9),
                                                         "Sliced")]),
            obj("Coin", [rect((-120, 0), (110, 110)), image("icon_coin", preserveAspect=True)]),
            obj("Amount", [rect((60, 0), (240, 120)),
                           text("+10", 84, (1, 0.86, 0.3, 1), align="MiddleLeft")],
                id="amount")], id="reward", active=False),
        continue_button("CONTINUE", "button_rounded_green"),
    ]
    manager = {"type": "KUI::LevelCompleteManager", "fields": {
        "titleTexts": ["WELL DONE!", "GREAT!", "PERFECT!"],
        "starsBaseSprites": ["panel_rounded_green", "panel_rounded_grey", "panel_rounded_blue"],
        "buttonSprites": ["button_rounded_blue", "button_rounded_pink", "button_rounded_grey",
                          "button_rounded_orange", "button_rounded_green"],
        "emoticons": ["emoji_happy", "emoji_cool", "emoji_love"],
        # By colour: BLUE 0, GREEN 1, GRAY 2, PINK 3 (TRANSPARENT draws no card).
        "popupBackgrounds": ["popup_blue", "popup_green", "popup_grey", "popup_pink"] if panel
                            else ["panel_rounded"] * 4,
        "popUpImage": "#popup/platform::UIImage",
        "animator": "#container/platform::Animator",
        "coinsToEarnText": "#amount/platform::TextLabel",
        "container": "#container",
        "ButtonContinue": "#continue/platform::UIButton",
        "starsContainer": "#stars",
        "stars": ["#star0", "#star1", "#star2"],
        "reward": "#reward",
        "titleText": "#title/platform::TextLabel",
        "emoticonImage": "#emoticon/platform::UIImage",
        "starsBaseImage": "#starsBase/platform::UIImage",
        "panelBackGround": "#panel/platform::UIImage",
        "coinsRewardAtLevelCompletes": 25}}
    template("LevelCompleted/" + name, popup_root(name, manager, 30, children, panel))

def level_lost(name, panel):
    title_color = INK if panel else WHITE
    children = [
        obj("Title", [rect((0, -90), (860, 130), anchor=(0.5, 1), pivot=(0.5, 1)),
                      text("LEVEL FAILED", 92, title_color)]),
        obj("Emoticon", [rect((0, 90), (340, 340)), image("emoji_sad", preserveAspect=True)],
            id="emoticon"),
        obj("Hint", [rect((0, -170), (760, 90)),
                     text("Keep your crew together!", 52,
                          (0.35, 0.38, 0.47, 1) if panel else (1, 1, 1, 0.85), bold=False)]),
        continue_button("TRY AGAIN", "button_rounded_orange"),
    ]
    manager = {"type": "KUI::LevelLostManager", "fields": {
        "buttonSprites": ["button_rounded_blue", "button_rounded_orange", "button_rounded_grey",
                          "button_rounded_pink", "button_rounded_green"],
        "emoticons": ["emoji_sad", "emoji_cry", "emoji_dizzy"],
        # By colour: BLUE 0, ORANGE 1, GRAY 2, PINK 3.
        "popupBackgrounds": ["popup_blue", "popup_orange", "popup_grey", "popup_pink"] if panel
                            else ["panel_rounded"] * 4,
        "popUpImage": "#popup/platform::UIImage",
        "animator": "#container/platform::Animator",
        "container": "#container",
        "ButtonContinue": "#continue/platform::UIButton",
        "emoticonImage": "#emoticon/platform::UIImage",
        "panelBackGround": "#panel/platform::UIImage"}}
    template("LevelLost/" + name, popup_root(name, manager, 30, children, panel))

level_complete("LevelCompleted", True)
level_complete("LevelCompletedNoPanel", False)
level_lost("LevelLost", True)
level_lost("LevelLostTransparent", False)

# ---- coins counter --------------------------------------------------------------------

SLIDE_IN = clip("CoinsShow", 0.35, [px("", [(0, -420), (0.25, 20), (0.35, 0)])])
SLIDE_OUT = clip("CoinsHide", 0.3, [px("", [(0, 0), (0.3, -420)]),
                                    curve("", "active", [(0, 1), (0.29, 1), (0.3, 0)])])
COINS = controller("Coins", [("Show", SLIDE_IN), ("Hide", SLIDE_OUT)],
                   [{"to": "Hide", "trigger": "hide"}], ["hide"])
# Over the end screens, so the reward is seen to land on an undimmed counter.
template("Coins/Coins", obj("Coins", [canvas(35, safe=True), {"type": "KUI::CoinsManager", "fields": {
    "container": "#frame/platform::UIButton",
    "coinsText": "#count/platform::TextLabel",
    "containerImage": "#frame/platform::UIImage",
    "containerSprites": ["panel_rounded_blue", "panel_rounded_green", "panel_rounded_grey",
                         "panel_rounded_pink"]}},
    # A credited reward flies from the complete screen's coin to this one.
    {"type": "KUI::CoinsFlight", "fields": {"to": "#counterCoin/platform::RectTransform"}}], [
    # The holder pins the corner; the frame slides inside it, in screen-independent units.
    obj("Holder", [rect((205, -120), (330, 120), anchor=(0, 1))], [
     obj("Frame", [rect((0, 0), (330, 120)),
                  image("panel_rounded_blue", WHITE, "Sliced", raycast=True), button(),
                  animator(COINS)], [
        obj("Coin", [rect((-40, 0), (140, 140), anchor=(0, 0.5), pivot=(0, 0.5)),
                     image("icon_coin", preserveAspect=True)], id="counterCoin"),
        obj("Count", [rect((30, 0), (200, 110)), text("0", 72)], id="count")],
        id="frame", active=False)])]))

# ---- progress bars --------------------------------------------------------------------

BAR_IN = clip("BarShow", 0.4, [py("", [(0, 260), (0.3, -12), (0.4, 0)])])
BAR_OUT = clip("BarHide", 0.35, [py("", [(0, 0), (0.35, 320)]),
                                 curve("", "active", [(0, 1), (0.34, 1), (0.35, 0)])])
BAR = controller("ProgressBar", [("Show", BAR_IN), ("Out", BAR_OUT)],
                 [{"to": "Out", "trigger": "out"}], ["out"])

def sparks(name, color, speed, rate):
    return obj(name, [rect((0, 0), (10, 10)), {"type": "platform::ParticleEffect", "fields": {
        "duration": 1, "looping": True, "playOnAwake": False, "startLifetime": 0.5,
        "startSpeed": speed, "startSize": 22, "endSizeFactor": 0.2, "startColor": list(color),
        "emissionRate": rate, "coneAngle": 70, "shapeRadius": 6, "maxParticles": 80,
        "gravityModifier": 0, "simulationSpace": "Local"}},
        {"type": "platform::UIParticles", "fields": {"sprite": "dot"}}], id=name.lower())

def progress_bar(name, shape):
    w = 760
    root = obj(name, [canvas(12, safe=True), {"type": "KUI::ProgressbarManager", "fields": {
        "progressContainerImage": "#base/platform::UIImage",
        "progressImageFill": "#fill/platform::UIImage",
        "containersSprites": ["bar_%s_grey" % shape, "bar_%s_blue" % shape],
        "fillbarSprites": ["bar_fill_%s_blue" % shape, "bar_fill_%s_green" % shape,
                           "bar_fill_%s_grey" % shape, "bar_fill_%s_pink" % shape],
        "startPointSpike": "#start/platform::Transform",
        "endPointSpike": "#end/platform::Transform",
        "particleTransform": "#spike/platform::Transform",
        "particles": ["#sparks/platform::ParticleEffect", "#glints/platform::ParticleEffect"],
        "container": "#bar",
        "speedPointsAnimation": 0.35,
        "offsetStartXSpike": 0}}], [
        # The second row of the top bar, under the coins, the level and the pause button.
        obj("Holder", [rect((0, -262), (w, 64), anchor=(0.5, 1))], [
         obj("Bar", [rect((0, 0), (w, 64)), animator(BAR)], [
            obj("Shadow", [rect((0, -6), (w + 16, 80)),
                           image("bar_" + shape, SHADOW, "Sliced")]),
            obj("Base", [rect((0, 0), (w + 16, 80)), image("bar_%s_grey" % shape, WHITE,
                                                            "Sliced")], id="base"),
            obj("Fill", [rect((0, 0), (w, 56)),
                         image("bar_fill_%s_blue" % shape, WHITE, "Filled",
                               fillMethod="Horizontal", fillAmount=0)], id="fill"),
            obj("Start", [rect((-w / 2, 0), (4, 4))], id="start"),
            obj("End", [rect((w / 2, 0), (4, 4))], id="end"),
            obj("Spike", [rect((-w / 2, 0), (40, 96))], [
                sparks("Sparks", (1, 0.9, 0.4, 1), 260, 60),
                sparks("Glints", (1, 1, 1, 1), 150, 25),
                obj("Marker", [rect((0, 0), (40, 96)), image("spike", WHITE)])], id="spike"),
        ], id="bar", active=False)])])
    template("ProgressBar/" + name, root)

progress_bar("ProgressbarRounded", "rounded")
progress_bar("ProgressbarSquared", "squared")

dots, slots = [], []
for i in range(5):
    x = -200 + 100 * i
    slots.append(obj("Slot%d" % i, [rect((x, 0), (64, 64)), image("circle", (0, 0, 0, 0.25))]))
    d = obj("Dot%d" % i, [rect((x, 0), (64, 64)), image("circle_white")], id="dot%d" % i)
    d["transform"] = {"scale": [0, 0, 0]}
    dots.append(d)
template("ProgressBar/DotProgressbar", obj("DotProgressbar", [canvas(12, safe=True), {
    "type": "KUI::DotProgressbarManager", "fields": {
        "progressContainerImage": "#base/platform::UIImage",
        "containersSprites": ["panel_rounded_blue", "panel_rounded_grey", "panel_rounded_pink",
                              "panel_rounded_purple"],
        "container": "#bar",
        "dots": ["#dot%d" % i for i in range(5)],
        "speedPointsAnimation": 0.4}}], [
    obj("Holder", [rect((0, -270), (560, 112), anchor=(0.5, 1))], [
        obj("Bar", [rect((0, 0), (560, 112)), animator(BAR)], [
            obj("Base", [rect((0, 0), (560, 112)), image("panel_rounded_blue", WHITE,
                                                         "Sliced")], id="base")] + slots + dots,
            id="bar", active=False)])]))

# ---- level label ----------------------------------------------------------------------

template("KUILevel/KUILevel", obj("KUILevel", [canvas(11, safe=True), {
    "type": "KUI::KUILevelManager", "fields": {
        "colorsText": ["#FFFFFF", "#3D8CF2", "#4CCC66", "#F56BA8", "#9EA1A8", "#9E66E6"],
        "textLevel": "#number/platform::TextLabel",
        "speedAnimation": 0.4}}], [
    # "LEVEL" then the number, in the top bar between the coins and the pause button, off the
    # road; the caption is no part of the label's text (a plain number) and fades with it.
    # A dark translucent pill behind the row keeps white type readable on a light track.
    # A little right of the centre: the middle of the gap between the coins and the pause
    # button, on tall phones as on 16:9 ones.
    obj("Badge", [rect((60, -115), (260, 96), anchor=(0.5, 1)),
                  image("panel_rounded", (0.08, 0.1, 0.18, 0), "Sliced"),
                  {"type": "KUI::FollowAlpha", "fields": {
                      "source": "#number/platform::TextLabel", "scale": 0.35}}]),
    # The row is centred for one- and two-digit numbers.
    obj("Caption", [rect((86, -115), (220, 96), anchor=(0.5, 1), pivot=(1, 0.5)),
                    text("LEVEL", 50, (1, 1, 1, 0), align="MiddleRight"),
                    {"type": "KUI::FollowAlpha", "fields": {
                        "source": "#number/platform::TextLabel", "scale": 0.9}}]),
    obj("Level", [rect((100, -115), (220, 96), anchor=(0.5, 1), pivot=(0, 0.5)),
                  text("1", 72, (1, 1, 1, 0), align="MiddleLeft")], id="number")]))

# ---- gratifications -------------------------------------------------------------------

MESSAGE = clip("GratificationMessage", 1.5,
               scale_curves("", [(0, 0), (0.2, 1.2), (0.35, 1), (1.1, 1), (1.4, 0)]),
               events=[{"time": 1.45, "function": "DisableGO"}])
MESSAGE_CTRL = controller("Gratification", [("Pop", MESSAGE)], [])

def burst(name, color, speed):
    return obj(name, [rect((0, 420), (10, 10)), {"type": "platform::ParticleEffect", "fields": {
        "duration": 1, "looping": False, "playOnAwake": False, "startLifetime": 0.9,
        "startSpeed": speed, "startSize": 34, "endSizeFactor": 0.3, "startColor": list(color),
        "emissionRate": 0, "bursts": [{"time": 0, "count": 40}], "coneAngle": 180,
        "shapeRadius": 40, "maxParticles": 120, "gravityModifier": 30,
        "simulationSpace": "Local"}},
        {"type": "platform::UIParticles", "fields": {"sprite": "star"}}], id=name.lower())

def message(name, sprite):
    return obj(name, [rect((0, 420), (820, 220)), image(sprite, preserveAspect=True),
                      animator(MESSAGE_CTRL), {"type": "DisableAfterAnimation"}],
               id=name.lower(), active=False)

def words(color, tint):
    return {"color": color, "great": "word_great_" + tint, "amazing": "word_fantastic_" + tint,
            "awesome": "word_awesome_" + tint, "bravo": "word_bravo_" + tint,
            "completed": "word_completed_" + tint}

template("Gratifications/Gratifications", obj("Gratifications", [canvas(25), {
    "type": "KUI::GratificationsManger", "fields": {
        "gratificationResources": [words("WHITE_BLUE", "blue"), words("WHITE_ORANGE", "orange"),
                                   words("YELLOW", "yellow")],
        "particles": ["#confetti/platform::ParticleEffect", "#stardust/platform::ParticleEffect"],
        "greatGO": "#great/platform::UIImage",
        "fantasticGO": "#fantastic/platform::UIImage",
        "completedGO": "#completed/platform::UIImage",
        "awesomeGO": "#awesome/platform::UIImage",
        "bravoGO": "#bravo/platform::UIImage",
        "gratificationSentences": ["GOOD", "FANTASTIC", "AWESOME", "BRAVO"]}}], [
    burst("Confetti", (1, 0.85, 0.25, 1), 900),
    burst("Stardust", (1, 1, 1, 1), 600),
    message("Great", "word_great"), message("Fantastic", "word_fantastic"),
    message("Awesome", "word_awesome"), message("Bravo", "word_bravo"),
    message("Completed", "word_completed")]))

print("KUI templates written under", os.path.normpath(ROOT))

# ---- settings and the demo scene ------------------------------------------------------

def settings(path, **fields):
    write("settings/" + path, {"type": "KUI::KUISettings", "fields": fields})

# settings/KUISettings (the game's choice of screens) is the game's data, not written here.
settings("KUIDemoSettings", tutorialType="TAP", pauseColor="PINK", levelCompleteCoins="YES",
         levelCompleteColor="BLUE", levelCompleteStars="YES", LevelLostColor="BLUE",
         CoinsColorContainer="PINK", ProgressBar_type="ROUNDED", ProgressBar_colorBase="GRAY",
         ProgressBar_colorBar="GREEN", ProgressBar_colorDotted="PURPLE",
         LevelLabel_color="WHITE", Gratifications_color="WHITE_ORANGE",
         Gratifications_particlesON="YES")

DEMO_BUTTONS = [("BT_TUTORIAL", "TUTORIAL"), ("BT_LVC", "LEVEL WIN"), ("BT_GO", "LEVEL LOST"),
                ("BT_PB_show", "BAR SHOW"), ("BT_PB_add", "BAR +5"), ("BT_PB_hide", "BAR HIDE"),
                ("BT_PB_reset", "BAR RESET"), ("BT_Lev_show", "LEVEL SHOW"),
                ("BT_Lev_add", "LEVEL +1"), ("BT_Lev_hide", "LEVEL HIDE"),
                ("BT_Lev_reset", "LEVEL RESET"), ("BT_gratification", "PRAISE"),
                ("BT_completed", "COMPLETED")]

def demo_button(id, label, col, row, sprite="button_rounded_purple", extra=()):
    return obj(label.title().replace(" ", ""), [
        rect((-350 + 350 * col, 40 + 118 * (4 - row)), (330, 100), anchor=(0.5, 0),
             pivot=(0.5, 0)),
        image(sprite, WHITE, "Sliced", raycast=True), button()] + list(extra), [
        obj("Label", [rect((0, 4), (310, 90)), text(label, 42)])], id=id)

buttons = [demo_button(id.lower(), label, i % 3, i // 3) for i, (id, label) in
           enumerate(DEMO_BUTTONS)]
toggle = demo_button("toggle", "HIDE UI", 1, 4, "button_rounded", [
    {"type": "ToggleHideUI", "fields": {"images": ["#buttons", "#toggle"]}}])
toggle["components"][2]["fields"] = {"onClick": [
    {"target": "#toggle", "component": "ToggleHideUI", "method": "Toggle"}]}
toggle["children"][0]["components"][1] = text("HIDE UI", 42, (0, 0, 0, 1))

write("scenes/KUIDemo", {"name": "KUIDemo", "objects": [
    {"name": "Main Camera", "tag": "MainCamera",
     "transform": {"position": [0, 6, -8], "rotation": [35, 0, 0]},
     "components": [{"type": "platform::Camera",
                     "fields": {"clearColor": [0.36, 0.62, 0.93]}}]},
    {"name": "Sun", "transform": {"rotation": [50, 20, 0]},
     "components": [{"type": "platform::DirectionalLight"}]},
    {"name": "Floor", "transform": {"position": [0, 0, 3]},
     "components": [{"type": "platform::MeshRenderer", "fields": {
         "mesh": "meshes/Floor", "sharedMaterial": "materials/Floor"}}]},
    {"name": "KUI Facade", "components": [{"type": "KUI::KUIPrefabManager", "fields": {
        "settings": "settings/KUIDemoSettings", "autoShowLobby": True}}]},
    {"name": "Demo", "components": [canvas(5), {"type": "KUIDemo::KUIDemoManager", "fields": {
        id: "#%s/platform::UIButton" % id.lower() for id, _ in DEMO_BUTTONS}}], "children": [
        obj("Buttons", [stretch()], buttons, id="buttons"), toggle]},
]})
