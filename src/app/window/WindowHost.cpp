#include "app/window/WindowHost.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <iostream>

#include "app/autoplay/CareerAutoplay.h"
#include "app/console/Console.h"
#include "app/host/FrameRunner.h"
#include "app/window/BrowserPage.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/desktop/gl/FrameCapture.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/AppServices.h"
#include "platform/services/DesktopSettings.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiNavigator.h"
#include "platform/ui/UiPointer.h"

#if CURBSIDE_UI_DRAW
#include "platform/desktop/ui/UiDrawBuilder.h"
#endif
#if CURBSIDE_OVERLAY
#include "app/window/ConsoleOverlay.h"
#endif

WindowHost::WindowHost(HostOptions options) : options_(std::move(options)) {}

WindowHost::~WindowHost() {
    UiLayout::shareFrames = false;
    UiLayout::uiMayHaveChanged();
    if (DesktopHost::current() == this) DesktopHost::setCurrent(nullptr);
    if (keptAutoFill_) AdNetwork::settings().autoFillRewarded = *keptAutoFill_;
    if (keptPacing_) AdNetwork::settings().paceInterstitials = *keptPacing_;
#if CURBSIDE_AUDIO
    if (engine_) audio_.close();
#endif
    // The overlay draws with the window's context, so it goes first.
    overlay_.reset();
    uiBuilder_.reset();
    // The engine (and its GL-free scene) goes before the window's context; the store closes
    // before its lock goes.
    engine_.reset();
}

void WindowHost::keepCommandLineSettings() {
    for (std::size_t k = 0; k < options_.volumes.size(); ++k)
        if (options_.volumes[k]) DesktopSettings::setVolume(static_cast<SoundVolume>(k), *options_.volumes[k]);
    if (options_.windowWidth && options_.windowHeight)
        DesktopSettings::setWindowSize(*options_.windowWidth, *options_.windowHeight);
    if (options_.fullscreen) DesktopSettings::setFullscreen(*options_.fullscreen);
    if (options_.tiltSensitivity) DesktopSettings::setTiltSensitivity(*options_.tiltSensitivity);
    if (options_.tiltDeadzone) DesktopSettings::setTiltDeadzone(*options_.tiltDeadzone);
    DesktopSettings::applyStoredTilt();
}

bool WindowHost::start(std::string& why) {
    if (setUpCode_ = startUp_.begin(options_, replay_); setUpCode_ >= 0) {
        why = "the game could not start";
        return false;
    }
    // The window as the player left it, or as the command line asks.
    const DesktopSettings::WindowShape shape = DesktopSettings::window();
    WindowSettings settings;
    settings.width = options_.windowWidth && options_.windowHeight ? *options_.windowWidth : shape.width;
    settings.height = options_.windowWidth && options_.windowHeight ? *options_.windowHeight : shape.height;
    settings.fullscreen = options_.fullscreen.value_or(shape.fullscreen);
    // A replay's fingers land where they did on the window it was recorded on.
    if (replay_.replaying()) {
        replay_.startScreen(settings.width, settings.height);
        settings.fullscreen = false;
    }
    if (!window_.open(settings, why)) return false;
    // A size kept from a larger display, or asked for beyond this one, opens fitted to the room the
    // display has (a replay keeps its recorded screen).
    if (!settings.fullscreen && !replay_.replaying()) {
        int roomW = 0, roomH = 0;
        if (displaySize(roomW, roomH)) {
            const DesktopSettings::WindowShape fit =
                DesktopSettings::fitted(settings.width, settings.height, roomW, roomH);
            if (fit.width != settings.width || fit.height != settings.height) {
                Log::debugf("the window is {}x{}, fitted to the display's {}x{}", fit.width, fit.height, roomW, roomH);
                window_.resize(fit.width, fit.height);
            }
        }
    }
    // Only a game that could start keeps what the command line gave: the player's choice from now
    // on. Before the recording starts, which writes down the store the run starts from.
    keepCommandLineSettings();
    if (setUpCode_ = replay_.begin(options_, startUp_.seed(), ReplayFile::Run::Window); setUpCode_ >= 0) {
        why = "the game could not start";
        return false;
    }
    // The settings the options panel and the console change are seen at once, not only at the next start.
    DesktopHost::setCurrent(this);
    if (!scene_.init(why) || !ui_.init(why)) return false;
    AppServices::applyToDisplay();
    devices_.start();
    engine_ = std::make_unique<Engine>();
    // Nothing runs between this host's frames but its own events, so the drawing, the pointer, the
    // focus and the held controls read one layout a frame (UiLayout::ofFrame).
    UiLayout::shareFrames = true;
    // The house ads on screen always have a video ready (after the network's load delay), so a
    // player can continue after a crash; headless runs make one ready by hand (`ads ready`).
    keptAutoFill_ = AdNetwork::settings().autoFillRewarded;
    AdNetwork::settings().autoFillRewarded = true;
    // A player's interstitials come as a real network paces them; the front-end tour, there to show
    // every screen, sees each one the game asks for.
    keptPacing_ = AdNetwork::settings().paceInterstitials;
    AdNetwork::settings().paceInterstitials = !options_.autoplayMenu;
    makeParts();
#if CURBSIDE_AUDIO
    // After the start-up, so the asset roots (where audio.json is) and the stored volumes are known.
    if (audio_.open(DesktopSettings::volume())) {
        audio_.setMusicVolume(DesktopSettings::musicVolume());
        audio_.setEffectsVolume(DesktopSettings::effectsVolume());
    }
#endif
    if (!options_.scene && SceneManager::buildList().empty()) return true;
    Result<> loaded = options_.scene ? SceneManager::loadNow(*options_.scene) : SceneManager::loadNow(0);
    if (!loaded) {
        why = "the start scene did not load: " + loaded.why();
        return false;
    }
    return true;
}

// The host's own parts beside the window: the UI's draw lists from the canvases, and the console.
void WindowHost::makeParts() {
#if CURBSIDE_UI_DRAW
    uiBuilder_ = std::make_unique<UiDrawBuilder>();
#endif
    // The in-game console speaks the same language as --console, with its answers in its panel.
    console_ = std::make_unique<Console>(std::cout);
#if CURBSIDE_OVERLAY
    overlay_ = std::make_unique<ConsoleOverlay>(*console_);
    overlay_->init(window_.handle(), static_cast<SDL_GLContext>(window_.glContext()));
#endif
}

bool WindowHost::routeToUi(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // A touch also arrives as a mouse click; it is taken as its finger instead.
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            if (e.button.button != SDL_BUTTON_LEFT) return false;
            // Like a finger, a press a button takes is not the game's touch as well.
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                UiPointer::down(UiPointer::kMouse, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                return UiPointer::onControl(UiPointer::kMouse);
            }
            UiPointer::up(UiPointer::kMouse, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            return false;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            UiPointer::move(UiPointer::kMouse, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            return false;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int ww = 0, wh = 0;
            SDL_GetWindowSize(window_.handle(), &ww, &wh);
            const float x = e.tfinger.x * static_cast<float>(ww), y = e.tfinger.y * static_cast<float>(wh);
            const auto id = static_cast<std::int64_t>(e.tfinger.fingerId);
            // A finger on no button is the game's touch (a drag across the showroom) until it lifts.
            if (e.type == SDL_FINGERDOWN) {
                UiPointer::down(id, x, y);
                if (!UiPointer::onControl(id)) devices_.fingerDown(id, x, y);
            } else if (e.type == SDL_FINGERMOTION) {
                UiPointer::move(id, x, y);
                devices_.fingerMoved(id, x, y);
            } else {
                UiPointer::up(id, x, y);
                devices_.fingerUp(id);
            }
            return true;
        }
        case SDL_KEYDOWN: return UiNavigator::key(SDL_GetKeyName(e.key.keysym.sym));
        case SDL_CONTROLLERBUTTONDOWN:
            return UiNavigator::gamepadButton(
                SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button)));
        default: return false;
    }
}

void WindowHost::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (paused)
        devices_.releaseAll();
    else
        resumed_ = true;
#if CURBSIDE_AUDIO
    audio_.setPaused(paused);  // minimised or unfocused: silent
#endif
    controls_.appPause(*engine_, paused);
}

void WindowHost::quit() {
    quit_ = true;
    if (quitRan_ || !engine_) return;
    quitRan_ = true;
    // The size the player left the window at is the size it opens at next time.
    if (window_.isOpen() && !window_.fullscreen()) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_.handle(), &w, &h);
        const DesktopSettings::WindowShape kept = DesktopSettings::window();
        if (w != kept.width || h != kept.height) {
            // Kept, not applied: the window already has that size.
            DesktopHost::setCurrent(nullptr);
            DesktopSettings::setWindowSize(w, h);
        }
    }
    engine_->appQuit();
}

void WindowHost::handleWindowEvent(const SDL_Event& e) {
    // A screenshot is taken whatever the desktop does with the window's focus.
    if (!options_.screenshot.empty()) return;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: setPaused(true); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: setPaused(false); break;
        default: break;
    }
}

// One display frame:
//   1. Every waiting SDL event: devices into Input and the held controls, window focus and
//      minimise into the app pause, close into the app quit. While paused the host waits for the
//      next event and runs no frame.
//   2. The held controls press the scene's on-screen controls (DrivingControls); the main
//      camera takes the window's aspect.
//   3. The engine's frame of `seconds` (at most kMaxFrameSeconds), bracketed by Input's
//      beginFrame and endFrame, with its fixed physics steps inside.
//   4. Drawing, when asked: the 3D scene, then the UI from the canvases over it (unless left out).
bool WindowHost::frame(double seconds, bool drawIt) {
    SDL_Event e;
    for (;;) {
        bool got = paused_ && !quit_ ? SDL_WaitEvent(&e) != 0 : SDL_PollEvent(&e) != 0;
        if (!got) break;
#if CURBSIDE_OVERLAY
        if (overlay_ && overlay_->handleEvent(e)) continue;
#endif
        // The app quit itself waits for the run's end (finish), after the state it ended on is read.
        if (e.type == SDL_QUIT)
            quit_ = true;
        else if (e.type == SDL_WINDOWEVENT)
            handleWindowEvent(e);
        else if (!routeToUi(e))
            devices_.handle(e);
        if (quit_) return false;
    }
    if (AppServices::quitRequested) quit_ = true;
    if (quit_) return false;

    if (resumed_) {
        seconds = std::min(seconds, 1.0 / 60.0);
        resumed_ = false;
    }
    seconds = std::clamp(seconds, 0.0, kMaxFrameSeconds);
    // In whole game ticks: a display's jitter of a few microseconds then leaves most frames the
    // same length, which a recording writes once rather than a line a frame.
    constexpr auto kTicks = static_cast<double>(Time::kTicksPerSecond);
    seconds = std::round(seconds * kTicks) / kTicks;
    devices_.beginFrame();
    int w = 0, h = 0;
    window_.drawableSize(w, h);
    const float aspect = w > 0 && h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 0.0f;
    controls_.beforeFrame(*engine_, devices_.controls(), static_cast<float>(seconds), aspect);
    // The UI lays out where the fingers land: window pixels.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_.handle(), &ww, &wh);
    if (ww > 0 && wh > 0) {
        UiLayout::screenWidth = ww;
        UiLayout::screenHeight = wh;
    }
    FrameRunner::runFrame(*engine_, seconds);
#if CURBSIDE_AUDIO
    audio_.update();
#endif
    drawClock_ += seconds;
    if (drawIt) draw();
    return true;
}

void WindowHost::draw() {
    int w = 0, h = 0;
    window_.drawableSize(w, h);
    // The UI first: a panel's dim over the whole window shades the scene as it is drawn.
    uiList_.clear();
#if CURBSIDE_UI_DRAW
    if (drawUi_ && uiBuilder_) uiBuilder_->build(uiList_, w, h);
#endif
    scene_.setShade(uiList_.shade);
    scene_.draw(*engine_, w, h, drawClock_);
    ui_.draw(uiList_, w, h);
#if CURBSIDE_OVERLAY
    if (overlay_) overlay_->draw();
#endif
}

bool WindowHost::screenshot(const std::string& path, std::string& why) {
    int w = 0, h = 0;
    window_.drawableSize(w, h);
    return FrameCapture::writePng(path, w, h, why);
}

int WindowHost::run() {
    std::string why;
    if (!start(why)) {
        if (setUpCode_ >= 0) return setUpCode_;
        if (!window_.isOpen()) {
            std::cerr << "curbside: " << why << "; to play without a window run: curbside --headless (or --demo)\n";
            return kNoDisplay;
        }
        // A start that failed (a scene that did not load), not a run that did not do what it was asked.
        std::cerr << "curbside: " << why << "\n";
        return CommandLine::kCannotStart;
    }
    if (!options_.screenshot.empty()) {
        // Fixed frames, so the same command gives the same picture.
        for (int i = 0; i < options_.frames; ++i)
            if (!frame(1.0 / 60.0, i + 1 == options_.frames)) break;
        if (!screenshot(options_.screenshot, why)) {
            std::cerr << "curbside: " << why << "\n";
            return 1;
        }
        window_.swap();
        return finish();
    }
    if (replay_.replaying()) return runReplay();
    Uint64 last = SDL_GetPerformanceCounter();
    BrowserPage::started();
    if (options_.autoplayMenu) return runMenuTour(std::cout, [this, &last] { return displayFrame(last); });
    AppServices::launchExternally = true;
    if (options_.autoplayMissionMode > 0 && !runCareerAutoplay(last)) return finish(1);
    while (displayFrame(last)) {}
    return finish();
}

// The page's career autoplay (a test's way to play a level in the browser): the player's own front
// end up to the main menu (the consent question and the splash answered by hand), then the level
// played by the autopilot to its level complete panel, shown at the display's pace, after which the
// game is the player's again.
bool WindowHost::runCareerAutoplay(std::uint64_t& last) {
    const int mode = options_.autoplayMissionMode, level = options_.autoplayLevel;
    const std::string scene = options_.scene ? *options_.scene : "GamePlay";
    while (engine_->sceneName() != kMenuScene)
        if (!displayFrame(last)) return true;
    std::cout << "Curbside autoplay: career level " << level << " of mission mode " << mode << " in scene '" << scene
              << "'\n";
    bool running = true;
    CareerAutoplay::FrameStep step = [this, &last, &running] { running = running && displayFrame(last); };
    if (Result<> loaded = CareerAutoplay::loadLevel(mode, level, scene, step); !loaded) {
        std::cerr << "curbside: " << loaded.why() << "\n";
        return false;
    }
    CareerAutoplay player;
    const CareerAutoplay::Outcome outcome = player.play(std::cout, step);
    if (!outcome.completed) std::cerr << "curbside: the autoplay stopped: " << outcome.failure << "\n";
    return outcome.completed && running;
}

bool WindowHost::displayFrame(std::uint64_t& last) {
    const Uint64 now = SDL_GetPerformanceCounter();
    const double seconds = static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
    last = now;
    if (!frame(seconds)) return false;
    window_.swap();
    // The browser's turn until it draws again; on the desktop, without vsync, no spinning faster
    // than the screen could show.
    if (BrowserPage::inBrowser())
        BrowserPage::nextFrame();
    else if (!window_.vsyncOn())
        SDL_Delay(1);
    if (paused_) last = SDL_GetPerformanceCounter();
    return true;
}

int WindowHost::runMenuTour(std::ostream& out, const MenuTour::FrameStep& step, const MenuTour::PressHook& onPress) {
    out << MenuTour::kTitle << "\n";
    MenuTour tour(MenuTour::kWatchableSeconds);
    tour.onPress(onPress);
    const bool reached = tour.run(out, step);
    if (tour.interrupted()) return finish(0);
    if (!reached) std::cerr << "curbside: the front-end tour stopped: " << tour.failure() << "\n";
    return finish(reached ? 0 : 1);
}

void WindowHost::resizeWindow(int width, int height) { window_.resize(width, height); }

bool WindowHost::displaySize(int& width, int& height) const {
    if (!window_.isOpen()) return false;
    const int display = SDL_GetWindowDisplayIndex(window_.handle());
    SDL_Rect room{};
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &room) != 0 || room.w <= 0 || room.h <= 0) return false;
    width = room.w, height = room.h;
    return true;
}

void WindowHost::setFullscreen(bool on) { window_.setFullscreen(on); }

void WindowHost::setVolume(SoundVolume which, float volume) {
#if CURBSIDE_AUDIO
    switch (which) {
        case SoundVolume::All: audio_.setVolume(volume); break;
        case SoundVolume::Music: audio_.setMusicVolume(volume); break;
        case SoundVolume::Effects: audio_.setEffectsVolume(volume); break;
    }
#else
    (void)which, (void)volume;
#endif
}

int WindowHost::finish(int code) {
    code = replay_.finish(code);
    quit();
    if (!warned_) startUp_.warnIfUnsaved();
    if (!warned_) BrowserPage::ended(code);
    warned_ = true;
    return code;
}

bool WindowHost::displayAvailable() {
    if (!SdlWindow::displayNamed() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

// A replay's frame: the window's events are read only for its close (the recorded run had its own
// devices, focus and console), the frame runs at its recorded time and is drawn, and the replay
// keeps the recorded pace (slower only where drawing cannot keep up).
bool WindowHost::replayFrame(double seconds) {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0)
        if (e.type == SDL_QUIT) quit_ = true;
    if (quit_) return false;
    FrameRunner::runFrame(*engine_, seconds);
#if CURBSIDE_AUDIO
    audio_.update();
#endif
    drawClock_ += seconds;
    draw();
    window_.swap();
    replayDue_ += seconds;
    const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - replayStart_) /
                           static_cast<double>(SDL_GetPerformanceFrequency());
    if (replayDue_ > elapsed) SDL_Delay(static_cast<Uint32>((replayDue_ - elapsed) * 1000.0));
    return true;
}

int WindowHost::runReplay() {
    replayStart_ = SDL_GetPerformanceCounter();
    replayDue_ = 0;
    const int code = replay_.play(*console_, [this](double seconds) { return replayFrame(seconds); });
    return finish(code);
}
