"""The front-end scenes: "Splash", the tap that leads to the main menu."""
from content import SOUNDS
from hud import click, image, stretch, text, ui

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


def outputs(dump):
    return {"assets/scenes/Splash.json": dump(splash())}
