"""The gameplay HUD: the canvas with the UIManager, its panels, the driving controls and dashboard."""
from .menu import STORE_COLOUR, store_components, store_content
from .rewards import lucky_level_clear
from .widgets import button, click, image, panel, rect, stretch, text, ui


def hold_button(name, pos, on_down, on_up, size, anchor, sprite):
    """A pedal or steering arrow: held down, not clicked."""
    comps = [image(sprite), {"type": "HoldButton", "onDown": list(on_down), "onUp": list(on_up)}]
    return ui(name, pos, size, anchor, comps)


def drive(handler, down, up):
    """A held control of the chase camera: `handler` with `down` while held and `up` once let go."""
    return [click("/MainCamera", "VehicleCamera", handler, down)], [click("/MainCamera", "VehicleCamera", handler, up)]


# The backdrop of a panel that opens over another panel's words. (The steering choice keeps the
# usual one: on the first start it comes up over the driving view, which should show through. From
# the pause menu it also shows a backdrop of this colour of its own, over the pause panel's words.)
STACKED = (0, 0, 0, 0.92)

HUD = "/Canvas"
PAUSE = HUD + "/Pause"
CONTROL_SETTINGS = HUD + "/ControlSettings"


def build():
    # The lights button shows with a car that has lights to flash: only the Cruiser (car 5) carries
    # a light bar, in every map.
    lights = {"type": "ActiveMirror", "source": "/Car_5/LightBar", "targets": [HUD + "/Controls/LightsBtn"]}
    controls = ui("Controls", size=(1280, 720), comps=[{"type": "VehicleSettings"}, lights], children=[
        # Pedals and steering are held: full input while a finger is on them, none once it lifts.
        hold_button("Accelerate", (-90, 120), *drive("CarAccelForward", 1.0, 0.0), (120, 170), (1, 0), "pedal_gas"),
        hold_button("Brake", (-240, 110), *drive("CarAccelBack", 1.0, 0.0), (120, 150), (1, 0), "pedal_brake"),
        hold_button("Left", (110, 110), *drive("CarSteer", -1.0, 0.0), (130, 130), (0, 0), "arrow_left"),
        hold_button("Right", (270, 110), *drive("CarSteer", 1.0, 0.0), (130, 130), (0, 0), "arrow_right"),
        # Between the pedals, clear of the brake, whose place the chase camera sets by the control
        # scheme (x 275 from the middle with the buttons, far left with tilt).
        hold_button("HandBrake", (-228, 100), *drive("CarHandBrake", True, False), (100, 100), (1, 0), "handbrake"),
        button("CameraBtn", None, (-70, -180), [click("/MainCamera", "VehicleCamera", "CameraSwitch")],
               size=(96, 96), anchor=(1, 1), sprite="camera"),
        button("ResetBtn", None, (-70, -290), [click("/MainCamera", "VehicleCamera", "RestCar")],
               size=(96, 96), anchor=(1, 1), sprite="reset"),
        button("LightsBtn", None, (-70, -400), [click("/MainCamera", "VehicleCamera", "PoliceLightSwitch")],
               size=(96, 96), anchor=(1, 1), sprite="siren"),
    ])
    # The ad banner's place along the bottom edge (320 x 50, with a margin): nothing of the HUD
    # reaches into it, so the banner covers neither the speedometer nor a control.
    banner_strip = {"name": "BannerStrip", "components": [rect((0, 28), (360, 56), (0.5, 0))]}
    dashboard = ui("Dashboard", (0, 56 + 90), (360, 180), (0.5, 0), children=[
        ui("Tachometer", (0, 0), (180, 180), comps=[image("tachometer")], children=[
            ui("Needle", (0, 0), (12, 80), comps=[image("needle")]),
        ]),
        ui("ShiftBar", (0, -80), (160, 14), comps=[image(None, (0.2, 0.8, 1, 1), fillAmount=1.0,
                                                        fillDirection="LeftToRight")]),
        ui("Speed", (-150, 0), (120, 60), comps=[text("0", 40)]),
        ui("Gear", (150, 0), (80, 60), comps=[text("1", 40)]),
    ])
    timer = ui("Timer", (0, -50), (220, 70), (0.5, 1), active=False, children=[
        ui("Icon", (-70, 0), (56, 56), comps=[image("clock")]),
        ui("Seconds", (30, 0), (130, 60), comps=[text("60", 40, align="MiddleLeft")]),
    ])
    # Right of the pause button in the top-left corner.
    health = ui("Health", (290, -50), (300, 60), (0, 1), children=[
        ui("Back", (0, 0), (260, 26), comps=[image(None, (0.1, 0.1, 0.1, 0.8))]),
        ui("Bar", (0, 0), (256, 22), comps=[image(None, (0.2, 0.9, 0.3, 1), fillAmount=1.0,
                                                  fillDirection="LeftToRight")]),
        ui("Percent", (0, -30), (120, 30), comps=[text("100", 24)]),
    ])
    pause = panel("Pause", [{"type": "BaseUI"}], [
        ui("Title", (0, 220), (600, 80), comps=[text("PAUSED", 56)]),
        button("ResumeBtn", "Resume", (0, 100), [click(PAUSE, "BaseUI", "Resume")]),
        button("ReplayBtn", "Replay", (0, 0), [click(PAUSE, "BaseUI", "Replay")]),
        button("HomeBtn", "Home", (0, -100), [click(PAUSE, "BaseUI", "Home")]),
        button("ControlsBtn", "Controls", (-260, -220), [click(PAUSE, "BaseUI", "VehicleSettingsClicked"),
                                                          click(CONTROL_SETTINGS + "/Backdrop", "ActiveSwitch",
                                                                "show")]),
        button("StoreBtn", "Store", (260, -220), [click(PAUSE, "BaseUI", "StoreBtnClicked")]),
    ])
    go = HUD + "/GameOver"
    # Nearly opaque: it opens over the crash popup, whose words would show through.
    game_over = panel("GameOver", [{"type": "GameOverUI"}], [
        ui("Title", (0, 220), (600, 80), comps=[text("GAME OVER", 56, (1, 0.3, 0.2, 1))]),
        ui("Hint", (0, 110), (900, 60), comps=[text("", 28), {
            "type": "GameOverHints", "isGameOver": True, "upgradeText": "upgrade vehicles ",
            "text": ["Stay in your lane: kerbside obstacles cost health",
                     "Green rings along the route pay a bonus",
                     "Pick up the star for extra cash",
                     "Slow down before junctions",
                     "Pedestrians on the pavement end the run"]}]),
        button("ReplayBtn", "Replay", (-160, -40), [click(go, "GameOverUI", "Replay")]),
        button("HomeBtn", "Home", (160, -40), [click(go, "GameOverUI", "Home")]),
        button("StoreBtn", "Store", (0, -160), [click(go, "GameOverUI", "StoreBtnClicked")]),
    ], colour=STACKED)
    lc = HUD + "/LevelComplete"
    level_complete = panel("LevelComplete", [{
        "type": "LevelCompleteUI",
        "levelBonus_lbl": lc + "/LevelBonus/Value", "starCollectBonus_lbl": lc + "/StarBonus/Value",
        "ringBonus_lbl": lc + "/RingBonus/Value", "totalBonus_lbl": lc + "/TotalBonus/Value",
        "doubleBonusBtn": lc + "/DoubleBonusBtn"}], [
        ui("Title", (0, 250), (700, 80), comps=[text("LEVEL COMPLETE", 56, (1, 0.85, 0.2, 1))]),
    ] + [ui(n, (0, y), (600, 56), comps=[text(label, 30, align="MiddleLeft")],
            children=[ui("Value", (200, 0), (160, 56), comps=[text("0", 30, align="MiddleRight")])])
         for n, label, y in (("LevelBonus", "Level bonus", 150), ("StarBonus", "Star bonus", 90),
                             ("RingBonus", "Ring bonus", 30), ("TotalBonus", "Total", -40))] + [
        button("DoubleBonusBtn", "Double it", (0, -130), active=False),
        button("NextBtn", "Next", (260, -240), [click(lc, "LevelCompleteUI", "NextPressed")]),
        button("ReplayBtn", "Replay", (0, -240), [click(lc, "LevelCompleteUI", "Replay")]),
        button("HomeBtn", "Home", (-260, -240), [click(lc, "LevelCompleteUI", "Home")]),
    ])
    # The lucky-level copy beside the amounts; its congratulations cover the whole panel.
    level_complete["children"] += list(lucky_level_clear(lc + "/LuckyLevel", lc + "/LuckyCongrats", (470, 40)))
    cp = HUD + "/CrashPopUp"
    crash = panel("CrashPopUp", [{
        "type": "CrashPopUP", "levelManager": "/Levels", "msg": cp + "/Msg", "FreeMode": "/FreeMode",
        "freeModeBtns": cp + "/FreeModeBtns", "CareerModeBtns": cp + "/CareerModeBtns"}], [
        # Below the crash or time-up picture, which stays up with the popup.
        ui("Msg", (0, -10), (800, 80), comps=[text("Watch a video to continue?", 40)]),
        ui("CareerModeBtns", (0, -120), (800, 120), children=[
            button("ContinueBtn", "Continue", (-160, 0), [click(cp, "CrashPopUP", "RewardedVideo")]),
            button("GiveUpBtn", "No thanks", (160, 0), [click(cp, "CrashPopUP", "BackBtn")]),
        ]),
        ui("FreeModeBtns", (0, -120), (800, 120), active=False, children=[
            button("ContinueBtn", "Continue", (-260, 0), [click(cp, "CrashPopUP", "RewardedVideo")]),
            button("BackBtn", "Keep roaming", (0, 0), [click(cp, "CrashPopUP", "BackBtn")]),
            button("HomeBtn", "Home", (260, 0), [click(cp, "CrashPopUP", "btnHome")]),
        ]),
    ])
    cs = CONTROL_SETTINGS
    # The first start's popup is a copy made before the pause menu can show the backdrop, so it
    # keeps the driving view showing through.
    control_settings = panel("ControlSettings", [{"type": "VehicleSettings"}, {"type": "TimeStopWhileShown"}], [
        {"name": "Backdrop", "active": False,
         "components": [stretch(), image(None, STACKED), {"type": "ActiveSwitch"}]},
        ui("Title", (0, 180), (700, 80), comps=[text("Choose your steering", 44)]),
        button("ButtonsBtn", "Buttons", (-170, 0), [click(cs, "VehicleSettings", "ControlSelection", "buttons")],
               size=(260, 120)),
        button("TiltBtn", "Tilt", (170, 0), [click(cs, "VehicleSettings", "ControlSelection", "tilt")],
               size=(260, 120)),
    ])
    # The menu's store, shown over the game.
    store = panel("Store", store_components(paused=True), store_content(), STORE_COLOUR)
    free_offer, free_success = free_ride_panels()
    help_menu = panel("Help", [], [
        ui("Title", (0, 250), (600, 80), comps=[text("HOW TO PLAY", 52)]),
        ui("Body", (0, 40), (1100, 400), comps=[text(
            "Drive to the yellow ring, wait for your passengers, then take them to the destination "
            "before the time runs out. Pass the green rings and grab the star for a bonus.\n\n"
            "Touch: hold the pedals and arrows on the screen, or tilt to steer.\n"
            "Keys: arrows or W A S D drive, Space hand brake, R resets the car, L police lights,\n"
            "C camera, Esc pause. In menus the arrows move and Enter presses. ` opens the console.\n"
            "Gamepad: right trigger or A gas, left trigger or B brake, stick or d-pad steer,\n"
            "X hand brake, Y camera, Back reset, Start pause, right shoulder police lights.", 24)]),
        button("CloseBtn", "Close", (0, -250), [click(HUD, "UIManager", "CloseHelp")]),
    ])
    hud_buttons = [
        button("PauseBtn", None, (60, -60), [click(HUD, "UIManager", "GamePause")], size=(96, 96),
               anchor=(0, 1), sprite="pause"),
        button("HelpBtn", None, (-60, -60), [click(HUD, "UIManager", "ShowHelp")], size=(96, 96),
               anchor=(1, 1), sprite="help"),
        button("VehiclesBtn", None, (-180, -60), [click(PAUSE, "BaseUI", "StoreBtnClicked")], size=(96, 96),
               anchor=(1, 1), sprite="store"),
    ]
    manager = {
        "type": "UIManager",
        "gameOver": HUD + "/GameOver", "levelComplete": HUD + "/LevelComplete", "pause": PAUSE,
        "controlSettings": cs, "controlsPanel": HUD + "/Controls", "crashedImg": HUD + "/CrashedImg",
        "TimeImg": HUD + "/TimeUpImg", "crashPopUp": cp, "vehiclesBtn": HUD + "/VehiclesBtn",
        "mainCam": "/MainCamera", "storeUI": HUD + "/Store", "freemodeLevelSelection": HUD + "/FreeModeOffer",
        "freeModeSuccess": HUD + "/FreeModeSuccess", "helpMenu": HUD + "/Help", "istasktimerStart": False,
    }
    free_roam = free_roam_widgets()
    return {
        "name": "Canvas",
        "components": [{"type": "Canvas", "referenceSize": [1280, 720, 0]}, stretch(), manager],
        "children": [banner_strip, controls, dashboard, timer, health] + free_roam + [
                     ui("CrashedImg", (0, 120), (520, 160), active=False, comps=[image("crashed")]),
                     ui("TimeUpImg", (0, 120), (520, 160), active=False, comps=[image("time_up")])]
        # Later panels draw on top: the crash popup's home button leaves the popup up under the game
        # over panel, and the store opens over the pause and game over panels.
        + hud_buttons + [pause, crash, game_over, level_complete, control_settings, store, free_offer,
                         free_success, refill_popup(), help_menu],
    }


# ------------------------------------------------------------------------------------ free roaming

CALLS = "/Levels/FreeModeContent/Calls"
OFFER = HUD + "/FreeModeOffer"
RESULT = HUD + "/FreeModeSuccess"
REFILL = HUD + "/RefillPopUp"
FUEL_COLOUR = (1, 0.6, 0.1, 1)
MAP_SIZE = 220


def label(name, pos=(0, 0), size=(100, 100), value="", font=28, colour=(1, 1, 1, 1), align="MiddleCenter"):
    return ui(name, pos, size, comps=[text(value, font, colour, align)])


def free_ride_panels():
    """The ride offer (a fare, or the notice that the ride needs a better car) and the ride result."""
    offer = panel("FreeModeOffer", [{
        "type": "FreeModeLevelSelection", "FreeModeObjects": "/FreeMode", "PickPassenger": OFFER + "/PickPassenger",
        "upgradeVehical": OFFER + "/UpgradeVehicle",
        "price": {"ref": OFFER + "/PickPassenger/Price", "component": "Text"}}], [
        ui("Title", (0, 200), (800, 80), comps=[text("A passenger is waiting", 48)]),
        ui("PickPassenger", size=(900, 360), children=[
            label("Question", (0, 70), (800, 60), "Take this ride?", 34),
            label("Price", (0, 0), (600, 70), "For 0 Cash", 44, (1, 0.85, 0.2, 1)),
            button("AcceptBtn", "Accept", (-160, -130), [click(OFFER, "FreeModeLevelSelection", "btnYesClicke")]),
            button("DeclineBtn", "Decline", (160, -130), [click(OFFER, "FreeModeLevelSelection", "btnNoClick")]),
        ]),
        ui("UpgradeVehicle", size=(900, 360), active=False, children=[
            label("Notice", (0, 40), (860, 120),
                  "This passenger wants a better car.\nUpgrade your vehicle to take the ride.", 32),
            button("OkBtn", "OK", (0, -130), [click(OFFER, "FreeModeLevelSelection", "btnNoClick")]),
        ]),
    ])
    rows = (("Fare", "Fare", 120), ("HealthBonus", "Passenger satisfaction", 60), ("TimeBonus", "Time bonus", 0),
            ("Total", "Total", -70))
    result = panel("FreeModeSuccess", [{
        "type": "FreeModeSuccess",
        "passengerSatisfaction": {"ref": RESULT + "/HealthBonus/Value", "component": "Text"},
        "remainingTimeBonus": {"ref": RESULT + "/TimeBonus/Value", "component": "Text"},
        "reward": {"ref": RESULT + "/Fare/Value", "component": "Text"},
        "totalCash": {"ref": RESULT + "/Total/Value", "component": "Text"}}], [
        ui("Title", (0, 220), (700, 80), comps=[text("RIDE COMPLETE", 52, (1, 0.85, 0.2, 1))]),
    ] + [ui(n, (0, y), (600, 56), comps=[text(lbl, 30, align="MiddleLeft")],
            children=[ui("Value", (200, 0), (160, 56), comps=[text("0", 30, align="MiddleRight")])])
         for n, lbl, y in rows] + [
        button("BackBtn", "Continue", (0, -200), [click(RESULT, "FreeModeSuccess", "BackButtun")]),
    ])
    return offer, result


def refill_popup():
    """The refuel offer: the price by the fuel left, or the empty-tank panel; buy or drive on."""
    hide_notice = click(REFILL + "/NotEnoughCash", "ActiveSwitch", "hide")
    return panel("RefillPopUp", [{
        "type": "RefillPopUp", "emptyFuel": REFILL + "/Empty", "pump": REFILL + "/Pump",
        "notEnoughCoinPopUp": REFILL + "/NotEnoughCash",
        "priceText": {"ref": REFILL + "/Pump/Price", "component": "Text"},
        "discriptionPrice": {"ref": REFILL + "/Pump/Sentence", "component": "Text"}}], [
        ui("Title", (0, 230), (700, 80), comps=[text("FUEL", 56, FUEL_COLOUR)]),
        ui("Empty", (0, 60), (900, 200), active=False, children=[
            label("Message", (0, 0), (860, 160), "Your tank is empty!\nFill it halfway for $100 Cash", 34),
        ]),
        ui("Pump", (0, 60), (900, 220), children=[
            label("Price", (0, 70), (300, 70), "0", 56, (1, 0.85, 0.2, 1)),
            label("Sentence", (0, -40), (860, 140), "", 28),
        ]),
        # The notice belongs to one try at buying: every press of Buy or Drive on clears it first (a
        # failed Buy shows it again), so it closes with the offer and never greets a later one.
        button("BuyBtn", "Buy", (-260, -140), [hide_notice, click(REFILL, "RefillPopUp", "Buy")]),
        button("VideoBtn", "Watch video", (0, -140), [click(REFILL, "RefillPopUp", "WatchVideo")]),
        button("CancelBtn", "Drive on", (260, -140), [hide_notice, click(REFILL, "RefillPopUp", "Cancel")]),
        ui("NotEnoughCash", (0, -250), (700, 60), active=False,
           comps=[image(None, (0.5, 0.05, 0.05, 0.9)), {"type": "ActiveSwitch"}], children=[
               label("Message", size=(700, 60), value="Not enough cash", font=30)]),
    ])


def free_roam_widgets():
    """Shown over the city while roaming: the fuel gauge, the call notice and the minimap."""
    gauge = ui("FuelGauge", (290, -50), (240, 60), (0.5, 1), active=False, children=[
        # The tank finds the bar under its first child and the number on its third.
        ui("Back", (20, 0), (170, 26), comps=[image(None, (0.1, 0.1, 0.1, 0.8))], children=[
            ui("Bar", (0, 0), (166, 22), comps=[image(None, FUEL_COLOUR, fillAmount=1.0,
                                                      fillDirection="LeftToRight")]),
        ]),
        ui("Icon", (-95, 0), (44, 44), comps=[image(None, FUEL_COLOUR)], children=[
            label("Letter", size=(44, 44), value="F", font=30, colour=(0.1, 0.1, 0.1, 1)),
        ]),
        ui("Number", (20, -30), (120, 30), comps=[text("0", 24)]),
    ])
    call = ui("CallNotice", (0, -150), (620, 110), (0.5, 1), active=False,
              comps=[image(None, (0.05, 0.3, 0.12, 0.9))], children=[
                  label("Message", (-110, 0), (380, 100), "Incoming call:\na passenger needs a ride", 28),
                  button("AnswerBtn", "Answer", (190, 0), [click(CALLS, "FreeModeLevelActivation", "PickCall")],
                         size=(200, 88)),
              ])
    minimap = ui("MiniMap", (20 + MAP_SIZE / 2, -120 - MAP_SIZE / 2), (MAP_SIZE, MAP_SIZE), (0, 1),
                 comps=[image(None, (1, 1, 1, 1), cameraTarget="MiniMap", raycastTarget=False),
                        {"type": "MiniMapController",
                         "mapCamera": {"ref": "/Levels/FreeModeContent/MapCamera", "component": "Camera"}}])
    # What the map's colours mean, under it: the ride points (green to take, red for a better
    # car), the fuel stations, the route of the ride under way and the car itself.
    entries = (("Ride", (0.0, 1.0, 0.0, 1)), ("Better car", (1.0, 0.0, 0.0, 1)), ("Fuel", (0.2, 0.55, 1, 1)),
               ("Route", (1, 0.3, 0.85, 1)))
    rows = []
    for i, (name, colour) in enumerate(entries):
        x, y = (-55 if i % 2 == 0 else 55), (14 if i < 2 else -14)
        rows.append(ui(name.replace(" ", ""), (x, y), (110, 26), children=[
            ui("Swatch", (-44, 0), (14, 14), comps=[image(None, colour)]),
            ui("Label", (9, 0), (88, 26), comps=[text(name, 17, align="MiddleLeft")])]))
    legend = ui("MapLegend", (20 + MAP_SIZE / 2, -120 - MAP_SIZE - 34), (MAP_SIZE, 60), (0, 1), active=False,
                comps=[image(None, (0, 0, 0, 0.55))], children=rows)
    # The legend shows with the map camera, which only the free modes have.
    minimap["components"].append({"type": "ActiveMirror", "source": "/Levels/FreeModeContent/MapCamera",
                                  "targets": [HUD + "/MapLegend"]})
    return [gauge, call, minimap, legend]
