"""The front-end scenes: "Splash", the tap that leads to the main menu, and "MainMenu" with its panels,
showroom, dialogs and the store popup's template."""
from . import rewards, sprites
from .cars import CAR_MODELS
from .looks import CAR_COLOURS, SOUNDS
from .scene import dump
from .widgets import button, click, image, stretch, text, ui

BANNER_STRIP = 140  # reference pixels kept free of buttons at the top and the bottom


def sound_controller():
    sound = dict(SOUNDS)
    sound["type"] = "SoundController"
    return {"name": "SoundController", "components": [sound, {"type": "AudioSource", "volume": 1.0}]}


def splash():
    # The screen is the tap target but for the strips at the edges where the ad banner may sit; the
    # label blinks until the tap is handled.
    backdrop = {"name": "Backdrop", "components": [stretch(), image(None, (0.05, 0.08, 0.16, 1))]}
    tap_rect = stretch()
    tap_rect["sizeDelta"] = [0, -2 * BANNER_STRIP, 0]
    tap = {"name": "Tap", "components": [tap_rect, image(None, (0, 0, 0, 0)), {
        "type": "Button", "onClick": [click("/Canvas", "SplashUI", "SceneChange")]}], "children": [
        ui("Title", (0, 120), (1000, 140), comps=[text("CURBSIDE", 96, (1, 0.85, 0.2, 1))]),
        ui("Subtitle", (0, 30), (1000, 60), comps=[text("Limousine service", 36)]),
        ui("Loading_txt", (0, -200), (700, 70), comps=[
            text("Tap to start", 40), {"type": "Animator", "controller": "Blink"}]),
    ]}
    canvas = {"name": "Canvas", "components": [
        {"type": "Canvas", "referenceSize": [1280, 720, 0]}, stretch(),
        {"type": "SplashUI", "Loading_txt": {"ref": "/Canvas/Tap/Loading_txt", "component": "Text"}}],
        "children": [backdrop, tap]}
    camera = {"name": "MainCamera", "components": [
        {"type": "Camera", "isMain": True, "fieldOfView": 60, "nearClip": 0.3, "farClip": 100},
        {"type": "Skybox", "material": "SkyNight"}]}
    return {"name": "Splash", "objects": [camera, sound_controller(), canvas]}




# ------------------------------------------------------------------------------------- main menu

C = "/Canvas"
HOME = C + "/ModePanel"
LEVELS = C + "/LevelPanel"
VEHICLES = C + "/VehicleScreen"
LOADING = C + "/LoadingPanel"
OPTIONS = C + "/Options"
QUIT = C + "/Quit"
DIALOG = "/Dialogs"
SOUND = "/SoundController"
DAILY_BONUS = C + "/DailyBonus"
LUCKY = C + "/LuckyLevel"
VEHICLE_PRICES = [5000, 6000, 7000, 8000, 10000, 12000]
COLOUR_PRICES = [1000, 1500, 2000, 2500, 3000, 3500, 4000, 4500]
PANEL = (0.04, 0.06, 0.12, 0.82)
# Panels that open over another screen: nearly opaque, so the screen's own labels and buttons do not
# read through between theirs.
OVERLAY = (0.04, 0.06, 0.12, 0.985)
SWITCH = {"type": "ActiveSwitch"}


def show(path):
    return click(path, "ActiveSwitch", "show")


def hide(path):
    return click(path, "ActiveSwitch", "hide")


def ref(path, component):
    return {"ref": path, "component": component}


def label(name, value, pos, size, font=30, anchor=(0.5, 0.5), colour=(1, 1, 1, 1), align="MiddleCenter",
          active=True):
    return ui(name, pos, size, anchor, [text(value, font, colour, align)], active=active)


def menu_panel(name, comps, children, active=False, colour=PANEL):
    o = {"name": name, "components": [stretch(), image(None, colour), SWITCH] + comps, "children": children}
    if not active:
        o["active"] = False
    return o


FREE_MODES = ("Free ride", "Off-road", "Village")


def mode_panel():
    # A free mode's button also picks which name the loading panel gives it.
    def named(mode):
        return [(show if m == mode else hide)(LOADING + "/FreeMode/Mode%d" % m) for m, _ in enumerate(FREE_MODES, 1)]
    modes = [("Career", 0, [show(C + "/MissionPanel")])] + [
        (name, mode, [show(VEHICLES)] + named(mode)) for mode, name in enumerate(FREE_MODES, 1)]
    buttons = []
    for k, (name, mode, then) in enumerate(modes):
        buttons.append(button("Mode%d" % mode, name, (-390 + 260 * k, -160), [
            click(C, "UIController", "modeSelection", mode), click(C, "UIController", "CheckRateUS"),
            hide(C + "/ModePanel")] + then, size=(230, 120)))
    # A keyboard's first key lands on the first mode: the choice this screen is for.
    next(c for c in buttons[0]["components"] if c["type"] == "Button")["defaultFocus"] = True
    # The home screen: its balances, links and menu buttons go when a choice is made.
    gained = {"type": "GainNotice", "source": ref(C + "/ModePanel/Cash", "Text"),
              "notice": ref(C + "/ModePanel/Paid", "Text"), "suffix": " paid"}
    return menu_panel("ModePanel", [gained], top_bar() + [label("Title", "Choose a mode", (0, -40), (800, 80), 52)] + buttons,
                      active=True, colour=(0, 0, 0, 0))


def mission_panel():
    names = ["Downtown", "Rush hour", "Night shift"]
    buttons = [button("Mission%d" % (m + 1), names[m], (-300 + 300 * m, -10), [
        click(C, "UIController", "PressedMissionMode", m + 1),
        click(LEVELS, "LevelSelection", "CheckToUpdateLevelsUnlock"),
        hide(C + "/MissionPanel"), show(LEVELS),
        click(LEVELS, "PositionTween", "resetToBeginning"), click(LEVELS, "PositionTween", "playForward")],
        size=(260, 120)) for m in range(3)]
    back = button("BackBtn", "Back", (110, 220), [hide(C + "/MissionPanel"), show(C + "/ModePanel")],
                  size=(160, 88), anchor=(0, 0))
    return menu_panel("MissionPanel", [], [label("Title", "Mission mode", (0, 170), (800, 80), 52)] + buttons + [back])


def level_panel():
    levels, stars = [], []
    for n in range(1, 11):
        col, row = (n - 1) % 5, (n - 1) // 5
        star_objects = [ui("Star%d" % s, (-30 + 30 * s, -40), (26, 26), active=False, comps=[image("star")])
                        for s in range(3)]
        # A locked level's face is its lock: drawn whole, where the usual half-faded look of a
        # button that takes no press would leave the lock too faint to read.
        levels.append(ui("Level%d" % n, (-360 + 180 * col, 120 - 150 * row), (140, 120), comps=[
            image("level_locked"), {"type": "Button", "disabledTint": [0.85, 0.85, 0.85, 1], "onClick": [
                click(LEVELS, "LevelSelection", "LevelsClick", n),
                click(LEVELS, "LevelSelection", "LevelObjectiveDescription", n),
                show(LEVELS + "/PlayBtn")]}], children=[
            ui("Unlocked", (0, 0), (140, 120), active=False, comps=[text(str(n), 44)]),
        ] + star_objects))
        stars.append({"name": "Level%d" % n, "totalStar": [LEVELS + "/Level%d/Star%d" % (n, s) for s in range(3)]})
    objectives = ["Reach the pick-up point", "Wait for the passengers to board", "Drive them to the destination",
                  "Beat the clock", "Pass the green rings and grab the star"]
    # One objective a line, in the order they come, each line the panel's width so none wraps.
    description = ui("Description", (0, -185), (800, 180), active=False, comps=[image(None, (0, 0, 0, 0.6))],
                     children=[label("Objective%d" % k, "- " + t, (0, 64 - 32 * k), (760, 32), 22, align="MiddleLeft",
                                     active=False)
                               for k, t in enumerate(objectives)])
    play = button("PlayBtn", "Play", (-130, 220), [hide(LEVELS), show(VEHICLES)], size=(200, 96), anchor=(1, 0),
                  active=False)
    play["components"].append(SWITCH)
    back = button("BackBtn", "Back", (110, 220), [
        click(LEVELS, "LevelSelection", "BackBtnClicked"), hide(LEVELS), show(C + "/MissionPanel")],
        size=(160, 88), anchor=(0, 0))
    selection = {
        "type": "LevelSelection", "levelList": [LEVELS + "/Level%d" % n for n in range(1, 11)],
        "LevelImgList": ["level_face_0", "level_face_1", "level_face_2", "level_locked"],
        "levelwiseStars": stars, "totalObjectivesList": [LEVELS + "/Description/Objective%d" % k for k in range(5)],
        "LevelUIPanel": LEVELS, "playBtn": LEVELS + "/PlayBtn", "DiscriptionPanel": LEVELS + "/Description",
        "levelNumber": ref(LEVELS + "/Title", "Text")}
    slide = {"type": "PositionTween", "from": [440, 0, 0], "to": [0, 0, 0], "duration": 0.25, "enabled": False}
    return menu_panel("LevelPanel", [selection, slide],
                      [label("Title", "Choose a level", (0, 280), (800, 70), 48)] + levels + [description, play, back])


def vehicle_screen(car_names, colours):
    v = VEHICLES
    thumbs = []
    for k, name in enumerate(car_names):
        thumbs.append(ui("Thumb%d" % k, (-400 + 160 * k, 140), (150, 88), (0.5, 0), [
            image(None, (0.16, 0.42, 0.72, 1)), {"type": "Button", "onClick": [
                click(v, "VehicleSelection", "DirectVehicleShow", k)]}], [
            # The name in the upper part, the lock on the corner above it and the Selected band
            # below it: none of them covers another.
            label("Name", name, (0, 8), (150, 40), 24),
            ui("Selected", (0, -30), (150, 28), active=False, comps=[image(None, (0.95, 0.75, 0.15, 1))],
               children=[label("Label", "Selected", (0, 0), (150, 28), 18, colour=(0.1, 0.1, 0.1, 1))]),
            ui("Lock", (64, 46), (30, 30), active=False, comps=[image("lock")])]))
    swatches = []
    for k, c in enumerate(colours):
        swatches.append(ui("Colour%d" % k, (-336 + 96 * k, 250), (88, 88), (0.5, 0), [
            image(None, c), {"type": "Button", "onClick": [click(v, "VehicleSelection", "ColorClicked", k),
                                                            click(v, "ShowroomColours", "ColourChosen", k)]}], [
            # A locked colour is dimmed, with the thumbnails' gold lock over it and its price below;
            # asking to buy it tries it on the car.
            ui("Buy", (0, 0), (88, 88), active=False, comps=[
                image(None, (0, 0, 0, 0.45)), {"type": "Button", "onClick": [
                    click(v, "VehicleSelection", "ColorBuyBtnClicked", k),
                    click(v, "ShowroomColours", "PreviewColour", k)]}], children=[
                ui("Lock", (0, 14), (40, 40), comps=[image("lock")]),
                label("Price", str(COLOUR_PRICES[k]), (0, -28), (88, 28), 18)]),
            # The colour the car is painted with, in the corner clear of the lock.
            ui("Selected", (32, 32), (26, 26), active=False, comps=[image("tick")])]))
    stats = [ui("Stats%d" % k, (170, 60), (280, 140), (0, 0.5), active=False, comps=[image(None, (0, 0, 0, 0.5))],
                children=[label("Name", name, (0, 30), (260, 50), 34), label("Price", "$%d" % VEHICLE_PRICES[k],
                                                                             (0, -25), (260, 40), 26)])
             for k, name in enumerate(car_names)]
    p = v + "/PurchasePopUp"
    purchase = menu_panel("PurchasePopUp", [{"type": "PurchasingPopUp", "msg": ref(p + "/Msg", "Text"),
                                             "title": ref(p + "/Title", "Text"), "noBtn": p + "/No",
                                             "yesBtn": p + "/Yes", "backBtn": p + "/Back",
                                             "storeBtn": p + "/StoreBtn"}], [
        # In a band below the car, the rest only dimmed, so a colour asked about shows on the car.
        ui("Band", (0, -205), (2400, 270), comps=[image(None, (0.04, 0.06, 0.12, 0.92))]),
        label("Title", "Confirmation", (0, -100), (700, 70), 44),
        label("Msg", "Are You Sure ?", (0, -172), (800, 74), 28),
        button("Yes", "Yes", (-150, -256), [click(p, "PurchasingPopUp", "YesBtnClicked")]),
        button("No", "No", (150, -256), [click(p, "PurchasingPopUp", "NoBtnClicked")]),
        button("Back", "Back", (-150, -256), [click(p, "PurchasingPopUp", "BackBtnClicked")]),
        button("StoreBtn", "Go To Store", (150, -256), [click(p, "PurchasingPopUp", "StoreBtnClicked")]),
    ], colour=(0.02, 0.03, 0.08, 0.5))
    msg = menu_panel("MsgPopUp", [], [
        label("Text", "Watch a video to start without a car of your own", (0, 40), (900, 100), 32),
        button("Close", "Close", (0, -120), [click(v, "VehicleSelection", "BackBtnPopUp")])])
    selection = {
        "type": "VehicleSelection", "vehicleList": ["/Showroom/Turntable/Car_%d" % k for k in range(len(car_names))],
        "vehicleBodyList": ["/Showroom/Turntable/Car_%d" % k for k in range(len(car_names))],
        "vehicleColorList": [list(c) for c in colours], "loadingPanel": LOADING, "vehicleSelection_UI": v,
        "MsgPopUp": v + "/MsgPopUp", "mainCam": C + "/ModePanel", "EnergyMsg": ref(v + "/EnergyMsg", "Text"),
        "vehicle_LowerLockList": [v + "/Thumb%d/Lock" % k for k in range(len(car_names))],
        "ColorBtnList": [v + "/Colour%d/Buy" % k for k in range(len(colours))],
        "ColorList": [ref(v + "/Colour%d" % k, "Button") for k in range(len(colours))],
        "vehicle_CenterLock": v + "/CenterLock", "buyBtn": v + "/BuyBtn",
        "continueBtn": ref(v + "/ContinueBtn", "Button"), "vehicleBuy_txt": ref(v + "/BuyBtn/Price", "Text"),
        "StatsList": [v + "/Stats%d" % k for k in range(len(car_names))],
        "vehiclePriceList": VEHICLE_PRICES, "colorPriceList": COLOUR_PRICES, "purchasingPopUp": p}
    # An owned car shows no price: its stats drop it and an Owned badge takes the buy button's place.
    title = label("Title", "Showroom", (200, -70), (360, 70), 44, anchor=(0, 1))
    title["components"].append({"type": "ActiveMirror", "source": v + "/BuyBtn", "invert": True,
                                "targets": [v + "/Owned"]})
    children = [
        title,
        label("CarCash", "0", (-420, -70), (200, 60), 34, anchor=(1, 1), colour=(1, 0.85, 0.2, 1)),
        button("BackBtn", "Back", (-130, -70), [click(v, "VehicleSelection", "BackBtnClicked")], size=(160, 88),
               anchor=(1, 1)),
        button("LeftArrow", "<", (-250, 90), [click(v, "VehicleSelection", "ArrowBtnClicked", "Left")],
               size=(100, 100)),
        button("RightArrow", ">", (250, 90), [click(v, "VehicleSelection", "ArrowBtnClicked", "Right")],
               size=(100, 100)),
        ui("CenterLock", (0, 40), (120, 120), active=False, comps=[image("lock", (1, 1, 1, 0.8))]),
        button("BuyBtn", "Buy", (-140, -200), [click(v, "VehicleSelection", "vehicleBuyBtnClicked")],
               size=(220, 96), anchor=(1, 1), active=False),
        button("ContinueBtn", "Continue", (-140, -310), [click(v, "VehicleSelection", "ContinueBtnClicked")],
               size=(220, 96), anchor=(1, 1)),
        button("VideoBtn", "Watch video", (-140, -420), [click(v, "VehicleSelection", "WatchVideoGetEnergy")],
               size=(220, 96), anchor=(1, 1)),
        label("EnergyMsg", "", (0, -150), (700, 50), 24, anchor=(0.5, 1)),
        ui("Owned", (-140, -200), (220, 96), (1, 1), active=False, comps=[image(None, (0.1, 0.45, 0.2, 0.9))],
           children=[label("Label", "Owned", size=(220, 96), pos=(0, 0), font=30)]),
    ]
    children[6]["children"].append(label("Price", str(VEHICLE_PRICES[0]), (0, -34), (220, 28), 22))
    prices = {"type": "ActiveMirror", "source": v + "/BuyBtn", "targets": [v + "/Stats%d/Price" % k
                                                                          for k in range(len(car_names))]}
    # The car on show is the one the game drives: its thumbnail says so.
    chosen = [{"type": "ActiveMirror", "source": "/Showroom/Turntable/Car_%d" % k,
               "targets": [v + "/Thumb%d/Selected" % k]} for k in range(len(car_names))]
    colours_ = {"type": "ShowroomColours", "selection": ref(v, "VehicleSelection"), "purchasePopUp": p,
                "selectedMarks": [v + "/Colour%d/Selected" % k for k in range(len(colours))]}
    return menu_panel("VehicleScreen", [selection, prices, colours_] + chosen, children + stats + thumbs + swatches + [purchase, msg],
                      colour=(0, 0, 0, 0))


def loading_panel():
    lp = LOADING
    career_only = {"type": "ActiveMirror", "source": lp + "/CareerMode", "targets": [lp + "/Heading"]}
    return menu_panel("LoadingPanel", [career_only, {
        "type": "Loading", "ProgressBarSlider": ref(lp + "/BarPanel/Bar", "Image"), "ProgressBarPanel": lp + "/BarPanel",
        "continueBtn": lp + "/ContinueBtn", "freemode": lp + "/FreeMode", "careerMode": lp + "/CareerMode",
        "levelNo": ref(lp + "/Heading", "Text")}], [
        label("Heading", "level # 1", (0, 200), (600, 80), 52),
        label("CareerMode", "Pick up your passengers and beat the clock", (0, 60), (1000, 60), 32, active=False),
        # A free mode's name in the heading's place (the heading's level number means nothing there).
        dict(label("FreeMode", "Roam the map: take calls and ride offers", (0, 60), (1000, 60), 32, active=False),
             children=[dict(n, components=n["components"] + [SWITCH]) for n in (
                 label("Mode%d" % m, name, (0, 140), (600, 80), 52, active=False)
                 for m, name in enumerate(FREE_MODES, 1))]),
        ui("BarPanel", (0, -60), (700, 40), children=[
            ui("Back", (0, 0), (700, 40), comps=[image(None, (0.1, 0.1, 0.1, 1))]),
            ui("Bar", (0, 0), (690, 30), comps=[image(None, (0.2, 0.8, 0.3, 1), fillAmount=0.0,
                                                      fillDirection="LeftToRight")])]),
        button("ContinueBtn", "Continue", (0, -60), [click(lp, "Loading", "ContinueBtnClicked")], size=(260, 96),
               active=False),
    ], colour=(0.04, 0.06, 0.12, 1))


def options_panel():
    o = OPTIONS
    return menu_panel("Options", [{
        "type": "OptionsUIController", "btnOn_Img": "toggle_on", "btnOff_Img": "toggle_off",
        "music_Img": ref(o + "/MusicBtn", "Image"), "sound_Img": ref(o + "/SoundBtn", "Image"),
        "checkboxOn": "checkbox_on", "checkboxOff": "checkbox_off", "tilt_Img": ref(o + "/TiltBtn", "Image"),
        "button_Img": ref(o + "/ButtonsBtn", "Image"), "consent_Img": ref(o + "/ConsentBtn", "Image"),
        "windowSize_Txt": ref(o + "/Window/SizeValue", "Text"), "fullscreen_Img": ref(o + "/Window/FullscreenBtn", "Image"),
        "tiltSensitivity_Txt": ref(o + "/Window/SensitivityValue", "Text"),
        "tiltDeadzone_Txt": ref(o + "/Window/DeadzoneValue", "Text"),
        "volume_Txt": ref(o + "/Window/VolumeValue", "Text"),
        "musicVolume_Txt": ref(o + "/Window/MusicVolumeValue", "Text"),
        "effectsVolume_Txt": ref(o + "/Window/EffectsVolumeValue", "Text")}], [
        label("Title", "Options", (0, 230), (600, 80), 52),
        label("MusicLabel", "Music", (-250, 110), (240, 60), 32),
        ui("MusicBtn", (0, 110), (120, 88), comps=[image("toggle_on"), {"type": "Button", "onClick": [
            click(o, "OptionsUIController", "MusicClicked")]}]),
        label("SoundLabel", "Sound", (-250, 0), (240, 60), 32),
        ui("SoundBtn", (0, 0), (120, 88), comps=[image("toggle_on"), {"type": "Button", "onClick": [
            click(o, "OptionsUIController", "SoundClicked")]}]),
        label("ControlsLabel", "Steering", (-250, -110), (240, 60), 32),
        ui("TiltBtn", (0, -110), (88, 88), comps=[image("checkbox_off"), {"type": "Button", "onClick": [
            click(o, "OptionsUIController", "CheckBoxClicked", "tilt")]}]),
        label("TiltLabel", "Tilt", (100, -110), (100, 60), 28),
        ui("ButtonsBtn", (220, -110), (88, 88), comps=[image("checkbox_on"), {"type": "Button", "onClick": [
            click(o, "OptionsUIController", "CheckBoxClicked", "buttons")]}]),
        label("ButtonsLabel", "Buttons", (340, -110), (140, 60), 28),
        label("ConsentLabel", "Ads that fit my interests", (330, 55), (300, 100), 28),
        ui("ConsentBtn", (330, -20), (120, 88), comps=[image("toggle_off"), {"type": "Button", "onClick": [
            click(o, "OptionsUIController", "ConsentClicked")]}]),
        button("WindowBtn", "Window", (-450, -230), [click(o, "OptionsUIController", "WindowSettingsUpdateUI"),
                                                     show(o + "/Window")], size=(200, 88)),
        button("BackBtn", "Back", (0, -230), [click(o, "OptionsUIController", "BackPressed"), hide(o)]),
        window_options(o),
    ], colour=OVERLAY)


def window_options(o):
    """The window's own settings, on a page of their own over the options: a value label between - and +.
    The window and the tilt on the left, the three volumes on the right."""
    w = o + "/Window"

    def caption(name, text, right, y):
        # Right-aligned, ending a little before the control it names, however long the text.
        return label(name + "Caption", text, (right - 120, y), (240, 60), 28, align="MiddleRight")

    def sign(b):
        b["children"][0]["components"][1]["fontSize"] = 44
        return b

    def stepper(name, text, handler, pos):
        x, y = pos
        return [caption(name, text, x - 84, y),
                sign(button(name + "Down", "-", (x - 20, y), [click(o, "OptionsUIController", handler, -1)],
                            size=(88, 88))),
                label(name + "Value", "", (x + 80, y), (110, 60), 30),
                sign(button(name + "Up", "+", (x + 180, y), [click(o, "OptionsUIController", handler, 1)],
                            size=(88, 88)))]

    rows = (150, 55, -40, -135)  # 95 apart: 88-high controls with a gap between
    return menu_panel("Window", [], [
        label("Title", "Window", (0, 250), (600, 80), 52),
        caption("Size", "Size", -400, rows[0]),
        button("SizeBtn", "Change", (-300, rows[0]), [click(o, "OptionsUIController", "WindowSizeClicked")],
               size=(160, 88)),
        label("SizeValue", "", (-130, rows[0]), (180, 60), 30),
        caption("Fullscreen", "Full screen", -400, rows[1]),
        ui("FullscreenBtn", (-300, rows[1]), (120, 88), comps=[image("toggle_off"), {"type": "Button", "onClick": [
            click(o, "OptionsUIController", "FullscreenClicked")]}]),
        *stepper("Sensitivity", "Tilt strength", "TiltSensitivityClicked", (-316, rows[2])),
        *stepper("Deadzone", "Tilt deadzone", "TiltDeadzoneClicked", (-316, rows[3])),
        *stepper("Volume", "Volume", "VolumeClicked", (330, rows[0])),
        *stepper("MusicVolume", "Music volume", "MusicVolumeClicked", (330, rows[1])),
        *stepper("EffectsVolume", "Effects volume", "EffectsVolumeClicked", (330, rows[2])),
        button("BackBtn", "Back", (0, -250), [hide(w)]),
    ], colour=(0.04, 0.06, 0.12, 1))


def quit_panel():
    q = QUIT
    return menu_panel("Quit", [{"type": "QuitUIController"}], [
        label("Title", "Leave the game?", (0, 120), (800, 80), 48),
        button("Yes", "Yes", (-150, -40), [click(q, "QuitUIController", "YesPressed")]),
        button("No", "No", (150, -40), [click(q, "QuitUIController", "NoPressed"), hide(q)]),
    ], colour=OVERLAY)


def top_bar():
    return [
        label("CashCaption", "Cash", (80, -60), (120, 60), 30, anchor=(0, 1)),
        label("Cash", "0", (240, -60), (200, 60), 36, anchor=(0, 1), colour=(1, 0.85, 0.2, 1), align="MiddleLeft"),
        label("ScoreCaption", "Score", (80, -115), (120, 44), 24, anchor=(0, 1)),
        label("Score", "0", (240, -115), (200, 44), 26, anchor=(0, 1), align="MiddleLeft"),
        button("StoreBtn", "Store", (-130, -70), [click(C, "UIController", "StoreBtnClicked")], size=(160, 88),
               anchor=(1, 1)),
        button("SettingsBtn", "Options", (-310, -70), [click(C, "UIController", "SettingBtnClicked"), show(OPTIONS)],
               size=(170, 88), anchor=(1, 1)),
        button("ExitBtn", "Quit", (-130, 70), [click(C, "UIController", "ExitBtnClicked"), show(QUIT)],
               size=(160, 88), anchor=(1, 0)),
        button("PrivacyBtn", "Privacy", (100, 70), [click(C, "UIController", "PrivcyPolicy")], size=(160, 88),
               anchor=(0, 0)),
        button("MoreGamesBtn", "More", (280, 70), [click(C, "UIController", "MoreGames")], size=(160, 88),
               anchor=(0, 0)),
        button("RateBtn", "Rate", (-310, 70), [click(C, "UIController", "Rateus")], size=(160, 88), anchor=(1, 0)),
        button("VideoBtn", "+100", (-130, -180), [click(C, "UIController", "WatchVideo")], size=(160, 88),
               anchor=(1, 1)),
        # What the balance just gained, under the video button that pays it (shown by GainNotice).
        label("Paid", "", (-130, -250), (200, 40), 26, anchor=(1, 1), colour=(0.45, 0.95, 0.45, 1), active=False),
        # The bonus can be looked at any time; its days only take a press while one is due.
        button("DailyBonusBtn", "Daily Bonus", (120, -200), [click(C, "UIController", "DailyBonusBtnClicked"),
                                                             click("/DailyCheck", "CheckDailyBonuns",
                                                                   "ShowDailyBonusPopUp")],
               size=(200, 88), anchor=(0, 1)),
        button("FreeCashBtn", "Free Cash", (120, -300), [click(C, "UIController", "FreeCashBtnClicked")],
               size=(200, 88), anchor=(0, 1)),
        button("LuckyBtn", "Lucky Levels", (120, -400), [click(SOUND, "SoundController", "ButtonSoundPlay"), show(LUCKY)],
               size=(200, 88), anchor=(0, 1)),
        label("MoreGames", "More games by the Curbside team are on the way", (0, -200), (900, 50), 26,
              active=False),
    ]


def dialog():
    d = DIALOG + "/Dialog"
    sound = [click(SOUND, "SoundController", "ButtonSoundPlay")]
    return {"name": "Dialogs", "components": [
        {"type": "Canvas", "referenceSize": [1280, 720, 0], "sortOrder": 5}, stretch(),
        {"type": "MainMenuPopUp", "headingText": ref(d + "/Heading", "Text"),
         "instructionText": ref(d + "/Question", "Text"), "positiveButton": ref(d + "/Yes", "Button"),
         "negativeButton": ref(d + "/No", "Button"), "Dialog": d}], "children": [
        menu_panel("Dialog", [], [
            label("Heading", "", (0, 150), (800, 70), 48),
            label("Question", "", (0, 40), (1000, 100), 32),
            button("Yes", "Yes", (-150, -120), sound),
            button("No", "No", (150, -120), sound)], colour=OVERLAY)]}


def rate_us():
    # Its own root and canvas: it is kept across loads, and keeping an object keeps its whole tree.
    def prompt(name):
        return menu_panel(name, [], [
            label("Title", "Enjoying the ride?", (0, 120), (800, 80), 48),
            button("Rate", "Rate us", (-150, -40), [click("/RateUs", "RateUS_Popup", "btnRateClick")]),
            button("No", "Later", (150, -40), [click("/RateUs", "RateUS_Popup", "btnNoClick")]),
        ], colour=OVERLAY)
    return {"name": "RateUs", "components": [
        {"type": "Canvas", "referenceSize": [1280, 720, 0], "sortOrder": 10}, stretch(),
        {"type": "RateUS_Popup", "popUp": "/RateUs/Prompt", "popUpDefault": "/RateUs/PromptAtStart"}],
        "children": [prompt("Prompt"), prompt("PromptAtStart")]}


def reward_panels():
    """The daily bonus panel with its check, and the lucky-level panel telling the next lucky level."""
    bonus, check = rewards.daily_bonus(DAILY_BONUS, C)
    lucky = rewards.lucky_level_panel(LUCKY, False)
    for panel in (bonus, lucky):
        next(c for c in panel["components"] if c["type"] == "Image")["colour"] = list(OVERLAY)
    lucky["components"].append(SWITCH)
    # Below its video button, in the one gap of the home screen's buttons there (between the mode
    # buttons and the bottom row, above the ad banner), so none of theirs shows around its edges.
    lucky["children"].append(button("Close", "Close", (0, -265), [hide(LUCKY)], size=(160, 88)))
    # Claim and OK side by side, clear of the ad banner's strip at the bottom.
    congrats = next(c for c in lucky["children"] if c["name"] == "Congrats")
    for child in congrats["children"]:
        if child["name"] in ("Claim", "Done"):
            child["components"][0]["anchoredPosition"] = [-150 if child["name"] == "Claim" else 150, -180, 0]
    return bonus, check, lucky


def coin_burst():
    return {"name": "CoinBurst", "components": [{
        "type": "ParticleSystem", "startColour": [1, 0.8, 0.15, 1], "rate": 90, "lifetime": 0.8, "isPlaying": True,
        "startSize": 0.25, "startSpeed": 3, "gravity": 5, "shapeRadius": 0.2}]}


def showroom(car_models):
    cars = []
    for k, (name, length, cabin, _torque) in enumerate(car_models):
        half = length / 2
        # The car's model draws it, painted with CarBody_k (the colour the showroom sets); its parts
        # keep their places and draw nothing.
        wheels = [{"name": "Wheel%d" % w, "position": [sx * 0.95, 0.36, sz * (half - 0.8)], "rotation": [0, 0, 90],
                   "scale": [0.72, 0.13, 0.72]}
                  for w, (sx, sz) in enumerate([(-1, 1), (1, 1), (-1, -1), (1, -1)])]
        cars.append({"name": "Car_%d" % k, "active": k == 0,
                     "components": [{"type": "MeshRenderer", "mesh": name, "material": "CarBody_%d" % k}],
                     "children": [{"name": "Body", "position": [0, 0.8, 0], "scale": [1.9, 0.7, length]},
                                  {"name": "Cabin", "position": [0, 1.45, -0.2], "scale": [1.7, 0.6, cabin]}] +
                     wheels})
    return {"name": "Showroom", "children": [
        {"name": "Floor", "position": [0, -0.05, 0], "scale": [9, 0.1, 9],
         "components": [{"type": "MeshRenderer", "mesh": "cylinder", "material": "Pavement"}]},
        {"name": "Turntable", "components": [{"type": "CharacterRotation", "speed": 2}], "children": cars}]}


def main_menu(car_models, colours):
    names = [m[0] for m in car_models]
    canvas = {"name": "Canvas", "components": [
        {"type": "Canvas", "referenceSize": [1280, 720, 0]}, stretch(),
        {"type": "UIController", "totalCash": ref(HOME + "/Cash", "Text"), "totalScore": ref(HOME + "/Score", "Text"),
         "CarCash": ref(VEHICLES + "/CarCash", "Text"), "storeUI": {"template": "MenuStore"},
         "freeCash": {"template": "FreeCash"}, "moreGames": HOME + "/MoreGames"}],
        "children": [mode_panel(), mission_panel(), level_panel(), vehicle_screen(names, colours),
                                 loading_panel(), options_panel(), quit_panel()]}
    bonus, check, lucky = reward_panels()
    canvas["children"] += [bonus, lucky]
    # In front of the turntable and to one side, so the car shows its nose and flank.
    camera = {"name": "MainCamera", "position": [4.2, 3.6, 6.4], "rotation": [24, 213, 0], "components": [
        {"type": "Camera", "isMain": True, "fieldOfView": 50, "nearClip": 0.3, "farClip": 200},
        {"type": "Skybox", "material": "SkyNight"}]}
    sun = {"name": "Sun", "position": [0, 20, 0], "rotation": [50, 330, 0], "components": [
        {"type": "Light", "directional": True, "colour": [1, 0.96, 0.88, 1], "intensity": 1.1}]}
    return {"name": "MainMenu", "objects": [camera, sun, sound_controller(), showroom(car_models), canvas, check,
                                            dialog(), rate_us()]}


STORE_COLOUR = (0.05, 0.1, 0.2, 1)


def store_components(paused=False):
    """The store's slide-in and its behaviour. Over a paused game the slide runs on unscaled time, or
    the panel would wait below the screen until time ran again."""
    tween = {"type": "PositionTween", "from": [0, -720, 0], "to": [0, 0, 0], "duration": 0.3, "enabled": False}
    if paused:
        tween["ignoreTimeScale"] = True
    return [tween, {"type": "Store", "tweenPos": {"ref": ".", "component": "PositionTween"}},
            rewards.cash_video("VideoStatus")]


def store_content():
    """What the store offers and its back button, the same in the menu's popup and the gameplay panel."""
    return [
        label("Title", "STORE", (0, 250), (600, 80), 56),
        label("Info", "Cash packs are on their way. Earn cash by driving passengers,\nor watch a video:",
              (0, 130), (1000, 110), 30),
        button("VideoBtn", "Watch video", (0, 0), [click("..", "CashVideoReward", "WatchVideo")], size=(300, 100)),
        label("VideoStatus", "", (0, -90), (900, 50), 26),
        button("BackBtn", "Back", (0, -230), [click("..", "Store", "BackBtnClicked")]),
    ]


def store_template():
    return {"name": "MenuStore", "components": [stretch(), image(None, STORE_COLOUR)] + store_components(),
            "children": store_content()}


def outputs():
    files = {"assets/scenes/Splash.json": dump(splash()),
             "assets/scenes/MainMenu.json": dump(main_menu(CAR_MODELS, CAR_COLOURS)),
             "assets/templates/MenuStore.json": dump(store_template()),
             "assets/templates/FreeCash.json": dump(rewards.free_cash_template(OVERLAY)),
             "assets/templates/CoinBurst.json": dump(coin_burst())}
    files.update(sprites.outputs())
    return files
