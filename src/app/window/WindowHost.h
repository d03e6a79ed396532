#pragma once
// The window host: the game in an SDL2 window drawn with OpenGL. It makes the hosts' start-up
// (HostStartUp) as the headless host does, opens the window at the start scene and runs the engine's
// frames at the display's pace, reading devices before each frame and drawing the scene and the UI
// (where the build draws UI) after it. Losing focus or minimising is the app pause (no frames
// run, audio is silent); closing the window is the app quit. With --record it writes the run down
// (its frames go through FrameRunner as the headless host's do); with --replay it plays a window's
// recording back at its recorded pace, the devices left out.
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/autoplay/MenuTour.h"
#include "app/host/CommandLine.h"
#include "app/host/DrivingControls.h"
#include "app/host/HostStartUp.h"
#include "app/replay/ReplayControls.h"
#include "app/replay/ReplaySession.h"
#include "platform/desktop/gl/OverlayRenderer.h"
#include "platform/desktop/gl/SceneRenderer.h"
#include "platform/desktop/input/DeviceInput.h"
#include "platform/desktop/window/SdlWindow.h"
#include "platform/services/DesktopHost.h"
#include "platform/ui/UiDrawList.h"

#if CURBSIDE_AUDIO
#include "platform/desktop/audio/AudioDevice.h"
#endif

class Console;
class ConsoleOverlay;
class UiDrawBuilder;

class Engine;

class WindowHost : public DesktopHost {
public:
    // Exit code when no window can be opened (no display).
    static constexpr int kNoDisplay = 2;
    // The most game time one display frame may add: after a stall or a pause the countdown
    // resumes where it was rather than jumping.
    static constexpr double kMaxFrameSeconds = 0.1;
    // Where the page's career autoplay takes over from the player.
    static constexpr const char* kMenuScene = "MainMenu";

    explicit WindowHost(HostOptions options);
    ~WindowHost() override;

    // Returns the process exit code.
    int run();

    // The steps of run(), for tests: open the window and load the start scene (false with `why`);
    // then one display frame of `seconds` (events, engine frame, and a drawing when `draw`), false
    // once the app quits.
    bool start(std::string& why);
    bool frame(double seconds, bool draw = true);
    void draw();
    // Whether draw() puts the UI over the scene (on unless a test or benchmark wants the 3D view
    // alone); the draw list the last drawing filled.
    void drawUi(bool on) { drawUi_ = on; }
    const UiDrawList& uiDrawList() const { return uiList_; }
    // Writes the last drawing to a PNG.
    bool screenshot(const std::string& path, std::string& why);
    // Ends the run as closing the window does: a recording's end and the state hash line, then the
    // app quit, and the warning when the store could not save. Returns the exit code.
    int finish(int code = 0);
    // --autoplay menu in the window: the front-end tour lingering on each screen, its lines to
    // `out`, each frame through `step` (run() steps at the display's pace), `onPress` told of each
    // press. Ends the run where the headless tour ends it; returns the exit code.
    int runMenuTour(std::ostream& out, const MenuTour::FrameStep& step, const MenuTour::PressHook& onPress = {});
    // Whether a window could be opened here (a display is there).
    static bool displayAvailable();

    Engine& engine() { return *engine_; }
    SdlWindow& window() { return window_; }
    SceneRenderer& sceneRenderer() { return scene_; }
    // What the last drawing laid out of the UI (null before the window opened).
    const UiDrawBuilder* uiBuilder() const { return uiBuilder_.get(); }
    DrivingControls& driving() { return controls_.driving(); }
    bool paused() const { return paused_; }
    // The in-game console's panel; null where the game is built without it.
    ConsoleOverlay* consoleOverlay() { return overlay_.get(); }

private:
    // DesktopHost: the settings' changes reach the open window and sound device.
    void resizeWindow(int width, int height) override;
    bool displaySize(int& width, int& height) const override;
    void setFullscreen(bool on) override;
    void setVolume(SoundVolume which, float volume) override;

    // What the command line gave (size, full screen, tilt, volume) kept, once the window is open.
    void keepCommandLineSettings();
    void handleWindowEvent(const SDL_Event& e);
    // Fingers and the mouse to the UI's widgets (a finger on none to the game's touches), menu keys
    // and buttons to the focus; true when the event is dealt with and the devices must not see it
    // (the menu's key, a press the UI took, any finger).
    bool routeToUi(const SDL_Event& e);
    void makeParts();
    void setPaused(bool paused);
    void quit();
    int runReplay();
    // One frame of the live run, as long as the display took since `last`, shown; false once the app quits.
    bool displayFrame(std::uint64_t& last);
    // The page's career autoplay (--autoplay career:M:L in the browser); false when it failed.
    bool runCareerAutoplay(std::uint64_t& last);
    bool replayFrame(double seconds);

    HostOptions options_;
    // The store (and its lock) outlive everything below that might write to it as it goes.
    HostStartUp startUp_;
    int setUpCode_ = -1;
    SdlWindow window_;
    SceneRenderer scene_;
    OverlayRenderer ui_;
    UiDrawList uiList_;
    DeviceInput devices_;
    ReplayControls controls_;
    ReplaySession replay_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<UiDrawBuilder> uiBuilder_;
#if CURBSIDE_AUDIO
    AudioDevice audio_;
#endif
    std::unique_ptr<Console> console_;
    std::unique_ptr<ConsoleOverlay> overlay_;
    std::optional<bool> keptAutoFill_;  // the ad network's settings before this host changed them
    std::optional<bool> keptPacing_;
    bool drawUi_ = true;
    bool paused_ = false;
    bool quit_ = false;     // the quit was asked for
    bool quitRan_ = false;  // the game has had its app quit
    bool warned_ = false;   // the run's end has said what the store could not save
    bool resumed_ = false;  // the first frame after a pause is kept short
    double drawClock_ = 0;  // seconds of frames run, the particles' clock
    // A replay's pace: when it started (SDL's counter) and the recorded seconds played since.
    std::uint64_t replayStart_ = 0;
    double replayDue_ = 0;
};
