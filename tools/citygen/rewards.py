"""The reward panels of "MainMenu" (the daily bonus, the free-cash popup template, the lucky-level
panel) and the route guidance of a level or ride (its direction points and the arrow over the car).

Not yet called by generate.py: each function returns objects for a scene built elsewhere, with
paths given by the caller, so the menu and the gameplay scenes can take them up when they are ready.
"""
import math

from hud import button, click, image, panel, text, ui

DAILY_REWARDS = [100, 150, 200, 250, 300, 400, 500]
LUCKY_LEVELS = [3, 6, 9]
PRIZE_SPRITES = ["prize_100", "prize_150", "prize_200", "prize_box"]
FREE_CASH_PAGES = ["MainPanel", "TapjoyPanel", "VideoCashPanel", "TimerRewardPanel_timer_running",
                   "TimerRewardPanel_No_Timer"]
POINT_SPACING = 60.0   # metres between direction points along a route
POINT_CLEAR = 25.0     # no point this close to the route's start or end
ARROW_HEIGHT = 3.0     # metres above the car


def _r3(v):
    v = round(float(v), 3)
    return 0.0 if v == 0 else v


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

def free_cash_template():
    """The free-cash popup the menu copies: its pages by the names the panel opens them by, the
    countdown label and the buttons. Paths inside point at the copy's own parts."""
    pages = []
    for name in FREE_CASH_PAGES:
        kids = [ui("Title", (0, 150), (900, 140), comps=[text("", 32)])]
        if name == "MainPanel":
            kids += [button("Timer", "Free Cash", (-300, -40), [click("../../..", "FreeCashPanel", "OpenPanel",
                                                                       "TimerRewardPanel_timer_running")]),
                     button("Video", "Video", (0, -40), [click("../../..", "FreeCashPanel", "OpenPanel", "VideoCashPanel")]),
                     button("Offers", "Offers", (300, -40), [click("../../..", "FreeCashPanel", "OpenPanel", "TapjoyPanel")])]
        elif name.startswith("TimerRewardPanel"):
            kids.append(button("Collect", "Collect", (0, -120), [click("../../..", "FreeCashPanel", "CollectTimerReward")]))
        if name != "MainPanel":
            kids.append(button("Back", "Back", (380, -220), [click("../../..", "FreeCashPanel", "ClosePanel", name)],
                               size=(160, 88)))
        pages.append(ui(name, size=(1000, 560), comps=[image(None, (0.08, 0.1, 0.16, 0.95))], children=kids,
                        active=False))
    cash = {"type": "FreeCashPanel", "FreeCashTimeTxt": {"ref": "Time", "component": "Text"},
            "TapJoyPanel": "Pages/TapjoyPanel",
            "Panels": [{"panel": "Pages/" + n, "TitleMsg": {"ref": "Pages/%s/Title" % n, "component": "Text"},
                        "msgSpeed": 0.05} for n in FREE_CASH_PAGES]}
    # The backdrop dims the menu behind and keeps its buttons from taking the popup's touches.
    return {"name": "FreeCash", "components": [{"type": "RectTransform", "anchorMin": [0, 0, 0],
                                                "anchorMax": [1, 1, 0], "sizeDelta": [0, 0, 0]},
                                               image(None, (0, 0, 0, 0.6)), cash],
            "children": [ui("Pages", size=(1000, 560), children=pages),
                         ui("Time", (0, -200), (600, 90), comps=[text("", 30)]),
                         ui("Anim", comps=[{"type": "Animator", "controller": "FreeCashPopup"}]),
                         button("Close", "Close", (410, 226), [click("..", "FreeCashPanel", "ClosePanel", "MainPanel")],
                                size=(160, 88))]}


# ------------------------------------------------------------------------------------ lucky level

def lucky_level_panel(path, level_clear):
    """The lucky-level panel at `path`; `level_clear` for the copy shown after a cleared level."""
    congrats = panel("Congrats", [], [
        ui("Prize", (0, 60), (200, 200), comps=[image(PRIZE_SPRITES[0])]),
        ui("Message", (0, -80), (800, 60), comps=[text("", 30)]),
        button("Claim", "Claim", (0, -180), [click(path, "GameStatePanel", "showRewardPOP")]),
        button("Done", "OK", (0, -280), [click(path, "GameStatePanel", "disableCongratsPanel")])])
    congrats["active"] = False
    name = path.rsplit("/", 1)[1]
    state = {"type": "GameStatePanel", "luckyLevels": list(LUCKY_LEVELS), "isLevelClearState": bool(level_clear),
             "ref_BonusText": {"ref": path + "/BonusText", "component": "Text"},
             "ref_bonusMsg": {"ref": path + "/Congrats/Message", "component": "Text"},
             "ref_Bonus_btn": {"ref": path + "/Bonus", "component": "Button"},
             "ref_congratsPanel": path + "/Congrats",
             "ref_HandPointing": path + "/Hand",
             "ref_Locker": path + "/Locker",
             "ref_inventory": {"ref": path + "/Congrats/Prize", "component": "Image"},
             "ref_inventorySprites": list(PRIZE_SPRITES)}
    bonus = button("Bonus", "Lucky Bonus", (0, 0), [click(path, "GameStatePanel", "bonusClick")], size=(260, 88))
    next(c for c in bonus["components"] if c["type"] == "Button")["interactable"] = False
    return panel(name, [state], [
        ui("Title", (0, 120), (600, 60), comps=[text("Lucky Level", 36)]),
        ui("BonusText", (0, 60), (600, 50), comps=[text("", 28)]),
        bonus,
        ui("Locker", (150, 0), (60, 60), comps=[image("lock")]),
        ui("Hand", (0, -80), (80, 80), comps=[image("hand")], active=False),
        button("Video", "Watch video: 100 Cash", (0, -180), [click(path, "GameStatePanel", "Reward")], size=(360, 88)),
        congrats])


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
    points = []
    for i, (x, z) in enumerate(_along(route, POINT_SPACING, POINT_CLEAR)):
        points.append({"name": "Point%02d" % i, "position": [_r3(x), 0.0, _r3(z)],
                       "components": [{"type": "BoxCollider", "size": [9.0, 4.0, 9.0], "centre": [0.0, 2.0, 0.0],
                                       "isTrigger": True},
                                      {"type": "TriggerCall", "target": {"ref": "../..", "component": "DirectionArrow"},
                                       "handler": "GetNextPoint"}],
                       "children": [{"name": "Marker", "position": [0.0, 0.03, 0.0], "scale": [3.0, 0.02, 3.0],
                                     "components": [{"type": "MeshRenderer", "mesh": "cylinder",
                                                     "material": "RouteMarker"}]}]})
    return {"name": name, "components": [{"type": "DirectionArrow", "Destination": destination}],
            "children": [{"name": "Points", "children": points}]}


def route_arrow():
    """The arrow over the player's car: a cone laid forward, turned toward the route's next point."""
    return {"name": "RouteArrow", "components": [{"type": "RouteArrow", "pointer": "Cone", "height": ARROW_HEIGHT}],
            "children": [{"name": "Cone", "rotation": [90.0, 0.0, 0.0], "scale": [0.7, 1.4, 0.35],
                          "components": [{"type": "MeshRenderer", "mesh": "cone", "material": "RouteArrow"}]}]}
