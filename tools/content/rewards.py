"""The reward panels of "MainMenu" (the daily bonus, the free-cash popup template, the lucky-level
panel) and the route guidance of a level or ride (its direction points and the arrow over the car).

Each function returns objects for a scene built elsewhere, with paths given by the caller: the
gameplay scene takes up the route guidance and the lucky-level copy of its level complete panel.
"""
import math

from .scene import r3
from .widgets import button, click, image, panel, text, ui

DAILY_REWARDS = [100, 150, 200, 250, 300, 400, 500]
LUCKY_LEVELS = [3, 6, 9]
PRIZE_SPRITES = ["prize_100", "prize_150", "prize_200", "prize_box"]
FREE_CASH_PAGES = ["MainPanel", "TapjoyPanel", "VideoCashPanel", "TimerRewardPanel_timer_running",
                   "TimerRewardPanel_No_Timer"]
POINT_SPACING = 60.0   # metres between direction points along a route
POINT_CLEAR = 25.0     # no point this close to the route's start or end
POINT_APART = 15.0     # nor this close to another point (its trigger is 9 m square)
ARROW_HEIGHT = 1.1     # metres above the car's origin: over the road, clear of the bonnet
ARROW_AHEAD = 11.0     # metres ahead of the car, toward the point it shows
ROUTE_COLOUR = (1, 0.3, 0.85, 1)  # the arrow's colour, and the route's on the minimap
MAP_LAYER = 9          # seen by the map camera only


# ------------------------------------------------------------------------------------ daily bonus

def daily_bonus(path, menu):
    """The daily bonus panel at `path` (hidden until the check opens it) and the check beside it.
    `menu` is the path of the menu's UIController object."""
    days = []
    for i, amount in enumerate(DAILY_REWARDS):
        x = -450 + 150 * i
        days.append(ui("Day%d" % (i + 1), (x, 20), (130, 170),
                       comps=[image("button", (0.16, 0.42, 0.72, 1)),
                              {"type": "Button", "interactable": False,
                               "onClick": [click(path, "DailyBonusUiController", "RewardCollected_Day%d" % (i + 1))]}],
                       children=[ui("Collected", (0, 0), (76, 76), comps=[image("tick")], active=False),
                                 ui("Amount", (0, -60), (130, 40), comps=[text("X%d" % amount, 26)]),
                                 ui("Day", (0, 60), (130, 40), comps=[text("Day %d" % (i + 1), 22)])]))
    controller = {"type": "DailyBonusUiController",
                  "RewardImages": [{"ref": "%s/Day%d" % (path, i + 1), "component": "Button"}
                                   for i in range(len(DAILY_REWARDS))],
                  "RewardAmount": list(DAILY_REWARDS),
                  "CoinsEffect": {"template": "CoinBurst"},
                  "CoinSound": "coins"}
    name = path.rsplit("/", 1)[1]
    bonus = panel(name, [controller], days + [
        ui("Title", (0, 220), (800, 70), comps=[text("Daily Bonus", 44)]),
        button("Close", "Close", (0, -220), [click(path, "DailyBonusUiController", "ClosePress")])])
    bonus["active"] = False
    check = {"name": "DailyCheck", "components": [{"type": "CheckDailyBonuns", "DailyBonus": path}]}
    return bonus, check


# --------------------------------------------------------------------------------------- free cash

VIDEO_CASH = 250     # what a watched video pays, as the free-cash popup's video page says
VIDEOS_PER_HOUR = 3  # so a short video cannot buy a car in minutes


def cash_video(status):
    """Cash for a rewarded video, its status label at the path `status` from its object."""
    return {"type": "CashVideoReward", "reward": VIDEO_CASH, "perHour": VIDEOS_PER_HOUR,
            "status": {"ref": status, "component": "Text"}}


def free_cash_template(backdrop=(0, 0, 0, 0.985)):
    """The free-cash popup the menu copies: its pages by the names the panel opens them by, the
    countdown label and the buttons, over a `backdrop` colour covering the menu. Paths inside point
    at the copy's own parts."""
    pages = []
    for name in FREE_CASH_PAGES:
        # The pages over the first one say more, up to six lines: their titles take the page's top
        # half, clear of the buttons below.
        if name == "MainPanel":
            kids = [ui("Title", (0, 150), (900, 140), comps=[text("", 32)])]
        else:
            kids = [ui("Title", (0, 100), (900, 320), comps=[text("", 30)])]
        if name == "MainPanel":
            kids += [button("Timer", "Free Cash", (-300, -40), [click("../../..", "FreeCashPanel", "OpenPanel",
                                                                       "TimerRewardPanel_timer_running")]),
                     button("Video", "Video", (0, -40), [click("../../..", "FreeCashPanel", "OpenPanel", "VideoCashPanel")]),
                     button("Offers", "Offers", (300, -40), [click("../../..", "FreeCashPanel", "OpenPanel", "TapjoyPanel")]),
                     # The timed reward's state under its button; the pages above it quote it in
                     # their titles, so it shows on this page only.
                     ui("Time", (-300, -150), (320, 90), comps=[text("", 28)])]
        elif name in ("VideoCashPanel", "TapjoyPanel"):
            # No offer wall here: both pages pay for a video, within the store's hourly cap.
            kids += [button("Watch", "Watch video", (0, -120), [click("..", "CashVideoReward", "WatchVideo")],
                            size=(300, 88)),
                     ui("VideoStatus", (0, -190), (600, 44), comps=[text("", 24)])]
        elif name.startswith("TimerRewardPanel"):
            kids.append(button("Collect", "Collect", (0, -120), [click("../../..", "FreeCashPanel", "CollectTimerReward")]))
        if name != "MainPanel":
            kids.append(button("Back", "Back", (380, -220), [click("../../..", "FreeCashPanel", "ClosePanel", name)],
                               size=(160, 88)))
        comps = [image(None, (0.08, 0.1, 0.16, 0.95))]
        if name in ("VideoCashPanel", "TapjoyPanel"):
            comps.append(cash_video("VideoStatus"))
        pages.append(ui(name, size=(1000, 560), comps=comps, children=kids, active=False))
    cash = {"type": "FreeCashPanel", "FreeCashTimeTxt": {"ref": "Pages/MainPanel/Time", "component": "Text"},
            "TapJoyPanel": "Pages/TapjoyPanel",
            "Panels": [{"panel": "Pages/" + n, "TitleMsg": {"ref": "Pages/%s/Title" % n, "component": "Text"},
                        "msgSpeed": 0.05} for n in FREE_CASH_PAGES]}
    # The backdrop keeps the menu's buttons from taking the popup's touches, and is all but opaque:
    # the window blends a see-through backdrop brighter than its alpha says, so at less the menu's
    # labels read through between the popup's.
    return {"name": "FreeCash", "components": [{"type": "RectTransform", "anchorMin": [0, 0, 0],
                                                "anchorMax": [1, 1, 0], "sizeDelta": [0, 0, 0]},
                                               image(None, backdrop), cash],
            "children": [ui("Pages", size=(1000, 560), children=pages),
                         ui("Anim", comps=[{"type": "Animator", "controller": "FreeCashPopup"}]),
                         button("Close", "Close", (410, 226), [click("..", "FreeCashPanel", "ClosePanel", "MainPanel")],
                                size=(160, 88))]}


# ------------------------------------------------------------------------------------ lucky level

def _lucky_state(path, level_clear, congrats):
    return {"type": "GameStatePanel", "luckyLevels": list(LUCKY_LEVELS), "isLevelClearState": bool(level_clear),
            "ref_BonusText": {"ref": path + "/BonusText", "component": "Text"},
            "ref_bonusMsg": {"ref": congrats + "/Message", "component": "Text"},
            "ref_Bonus_btn": {"ref": path + "/Bonus", "component": "Button"},
            "ref_congratsPanel": congrats,
            "ref_HandPointing": path + "/Hand",
            "ref_Locker": path + "/Locker",
            "ref_inventory": {"ref": congrats + "/Prize", "component": "Image"},
            "ref_inventorySprites": list(PRIZE_SPRITES)}


def _lucky_congrats(path, congrats):
    name = congrats.rsplit("/", 1)[1]
    c = panel(name, [], [
        ui("Prize", (0, 90), (200, 200), comps=[image(PRIZE_SPRITES[0], (1, 0.8, 0.1, 1))]),
        ui("Message", (0, -40), (800, 60), comps=[text("", 30)]),
        # Side by side, clear of a banner along the bottom edge.
        button("Claim", "Claim", (-130, -150), [click(path, "GameStatePanel", "showRewardPOP")]),
        button("Done", "OK", (130, -150), [click(path, "GameStatePanel", "disableCongratsPanel")])])
    c["active"] = False
    return c


def _lucky_bonus_button(path, size, pos=(0, 0)):
    bonus = button("Bonus", "Lucky Bonus", pos, [click(path, "GameStatePanel", "bonusClick")], size=size)
    next(c for c in bonus["components"] if c["type"] == "Button")["interactable"] = False
    return bonus


# The lock and the pointing hand are pictures of their own (sprites.py paints them): the lock shown
# as painted, the hand tinted gold so it stands out on the panels.
LOCK_COLOUR = (1, 1, 1, 1)
HAND_COLOUR = (1, 0.85, 0.2, 1)


def lucky_level_panel(path, level_clear):
    """The lucky-level panel at `path`; `level_clear` for the copy shown after a cleared level."""
    congrats = path + "/Congrats"
    name = path.rsplit("/", 1)[1]
    return panel(name, [_lucky_state(path, level_clear, congrats)], [
        ui("Title", (0, 120), (600, 60), comps=[text("Lucky Level", 36)]),
        ui("BonusText", (0, 60), (600, 50), comps=[text("", 28)]),
        _lucky_bonus_button(path, (260, 88)),
        ui("Locker", (150, 0), (60, 60), comps=[image("lock", LOCK_COLOUR)]),
        ui("Hand", (0, -80), (80, 80), comps=[image("hand", HAND_COLOUR)], active=False),
        button("Video", "Watch video: 100 Cash", (0, -170), [click(path, "GameStatePanel", "Reward")], size=(360, 88)),
        _lucky_congrats(path, congrats)])


def lucky_level_clear(path, congrats, pos, size=(300, 380)):
    """The level-clear copy as a box at `pos` on a level complete panel, and its congratulations
    panel for `congrats` (a path outside the box, so it can cover the whole screen). Returns both."""
    box = ui(path.rsplit("/", 1)[1], pos, size, comps=[image(None, (0.1, 0.14, 0.24, 0.9)),
                                                        _lucky_state(path, True, congrats)], children=[
        ui("Title", (0, 155), (size[0], 50), comps=[text("Lucky Level", 30, (1, 0.85, 0.2, 1))]),
        ui("BonusText", (0, 110), (size[0], 40), comps=[text("", 24)]),
        _lucky_bonus_button(path, (220, 88), (0, 40)),
        ui("Locker", (118, 40), (44, 44), comps=[image("lock", LOCK_COLOUR)]),
        ui("Hand", (0, -40), (56, 56), comps=[image("hand", HAND_COLOUR)], active=False),
        _one_line(button("Video", "Watch video: 100 Cash", (0, -128), [click(path, "GameStatePanel", "Reward")],
                         size=(280, 88)), 22)])
    return box, _lucky_congrats(path, congrats)


def _one_line(b, font):
    """A button whose label is set at `font`, small enough for its words to stay on one line."""
    b["children"][0]["components"][1]["fontSize"] = font
    return b


# ------------------------------------------------------------------------------------------ menu

def coin_burst_template():
    """The coins that burst from a collected daily bonus."""
    return {"name": "CoinBurst", "components": [
        {"type": "ParticleSystem", "startColour": [1, 0.82, 0.15, 1], "rate": 90, "lifetime": 0.9,
         "isPlaying": True, "startSize": 0.25, "startSpeed": 3.5, "gravity": 5, "shapeRadius": 0.2}]}


def add_to_menu(canvas, path, menu):
    """Puts the daily bonus panel and the lucky-level panel on the menu's `canvas` (the object at
    `path`); `menu` is the path of the menu's UIController object. Returns the objects for the
    scene's top level (the daily check) and the templates to write (the free-cash popup the menu
    copies, the coin burst) by name."""
    bonus, check = daily_bonus(path + "/DailyBonus", menu)
    canvas.setdefault("children", []).extend([bonus, lucky_level_panel(path + "/LuckyLevel", False)])
    return [check], {"FreeCash": free_cash_template(), "CoinBurst": coin_burst_template()}


# ---------------------------------------------------------------------------------- route guidance

def _along(points, step, clear):
    """Positions every `step` metres along a polyline, none within `clear` of either end."""
    lengths = [math.dist(a, b) for a, b in zip(points, points[1:])]
    total = sum(lengths)
    out, s = [], clear
    while s <= total - clear:
        left = s
        for (a, b), seg in zip(zip(points, points[1:]), lengths):
            if left <= seg and seg > 0:
                t = left / seg
                out.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
                break
            left -= seg
        s += step
    return out


def direction_points(name, route, destination):
    """A route's guidance object: the DirectionArrow and, under its first child, a point every
    POINT_SPACING metres of `route` (x, z pairs along the lane), each a trigger that hands out the
    next when the car drives through it. `destination` is the path the arrow points at last."""
    kept = []
    for p in _along(route, POINT_SPACING, POINT_CLEAR):
        # A route that turns back at a junction passes its own points again: one trigger at a place
        # is enough, or the car would touch a later point on the way out and skip the turn.
        if all(math.dist(p, q) >= POINT_APART for q in kept):
            kept.append(p)
    points = []
    for i, (x, z) in enumerate(kept):
        points.append({"name": "Point%02d" % i, "position": [r3(x), 0.0, r3(z)],
                       "components": [{"type": "BoxCollider", "size": [9.0, 4.0, 9.0], "centre": [0.0, 2.0, 0.0],
                                       "isTrigger": True},
                                      {"type": "TriggerCall", "target": {"ref": "../..", "component": "DirectionArrow"},
                                       "handler": "GetNextPoint"}],
                       "children": [{"name": "Marker", "position": [0.0, 0.03, 0.0], "scale": [3.0, 0.02, 3.0],
                                     "components": [{"type": "MeshRenderer", "mesh": "cylinder",
                                                     "material": "RouteMarker"}]},
                                    # The route on the minimap: a dot only the map camera sees, under
                                    # the ride and car markers; it goes when its point is passed.
                                    {"name": "MapDot", "layer": MAP_LAYER, "position": [0.0, 70.0, 0.0],
                                     "rotation": [90.0, 0.0, 0.0], "scale": [16.0, 16.0, 1.0],
                                     "components": [{"type": "Image", "colour": list(ROUTE_COLOUR)}]}]})
    return {"name": name, "components": [{"type": "DirectionArrow", "Destination": destination}],
            "children": [{"name": "Points", "children": points}]}


def _yaw_turn(x, z, yaw):
    """(x, z) turned by -yaw degrees about the vertical (yaw 0 faces +Z, 90 faces +X)."""
    c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    return x * c - z * s, x * s + z * c


def add_guidance(level, route):
    """Gives a career level or a ride (`level`, with its "Start" and "FinalDestination" children)
    its route guidance: under the pick-up a guide with no points, so the arrow points straight at
    the pick-up; under the destination the points along `route` (x, z pairs from the pick-up),
    then the destination. Each becomes the route the arrow follows when its parent first shows. The
    destination stands turned on the road; its guidance undoes that turn and position, so the
    points keep the route's world positions."""
    base = "/Levels/" + level["name"]
    parts = {c["name"]: c for c in level["children"]}
    parts["Start"].setdefault("children", []).append(
        {"name": "Guide", "components": [{"type": "DirectionArrow", "Destination": base + "/Start"}],
         "children": [{"name": "Points"}]})
    dest = parts["FinalDestination"]
    onward = direction_points("Route", route, base + "/FinalDestination")
    yaw = dest.get("rotation", [0, 0, 0])[1]
    x, z = _yaw_turn(-dest["position"][0], -dest["position"][2], yaw)
    onward["position"] = [r3(x), 0.0, r3(z)]
    onward["rotation"] = [0.0, r3((-yaw) % 360), 0.0]
    dest.setdefault("children", []).append(onward)


def route_arrow():
    """The arrow ahead of the player's car, turned toward the route's next point."""
    return {"name": "RouteArrow", "components": [{"type": "RouteArrow", "pointer": "Cone", "height": ARROW_HEIGHT,
                                                  "ahead": ARROW_AHEAD}],
            # A cone pressed flat: a chevron over the road, its tip forward and tilted up toward the
            # chase camera, which would see one lying flat edge-on.
            "children": [{"name": "Cone", "rotation": [70.0, 0.0, 0.0], "scale": [2.6, 3.4, 0.08],
                          "components": [{"type": "MeshRenderer", "mesh": "cone", "material": "RouteArrow"}]}]}
