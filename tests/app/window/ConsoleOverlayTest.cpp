// The in-game console in a real SDL window with a GL 3.3 core context on a private Xvfb: the
// backquote opens and closes it, a typed line runs and prints into its scrollback, what it draws
// when open and closed, and which events it takes from the game (never a finger).
#include <gtest/gtest.h>

#include "FreshRun.h"
#include "PinLoadedLibraries.h"
#include "XvfbDisplay.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <vector>

#include "app/console/Console.h"
#include "app/window/ConsoleOverlay.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {
constexpr int kWidth = 480;
constexpr int kHeight = 270;

class ConsoleOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!display.started()) GTEST_SKIP() << "no X display for the window: " << display.why();
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "SDL video does not start on Xvfb: " << SDL_GetError();
        sdlStarted = true;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        window = SDL_CreateWindow("console overlay", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        gl = SDL_GL_CreateContext(window);
        ASSERT_NE(gl, nullptr) << "no GL 3.3 core context: " << SDL_GetError();
        Log::setEcho(false, false);
        overlay = std::make_unique<ConsoleOverlay>(console);
        ASSERT_TRUE(overlay->init(window, gl));
    }
    void TearDown() override {
        overlay.reset();
        pinLoadedLibraries();
        if (gl) SDL_GL_DeleteContext(gl);
        if (window) SDL_DestroyWindow(window);
        if (sdlStarted) SDL_Quit();
        Log::setEcho(true, false);
    }

    static SDL_Event key(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = scancode;
        return e;
    }
    static SDL_Event text(const char* t) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, t, sizeof e.text.text);
        return e;
    }
    static SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    static SDL_Event finger(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 1;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.pressure = 1;
        return e;
    }
    // The backquote as a keyboard sends it: down, its text, up.
    static std::vector<SDL_Event> backquote() {
        return {key(SDL_KEYDOWN, SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE), text("`"),
                key(SDL_KEYUP, SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE)};
    }
    static std::vector<SDL_Event> typed(const std::string& line) {
        std::vector<SDL_Event> events;
        for (char c : line) events.push_back(text(std::string(1, c).c_str()));
        return events;
    }
    static std::vector<SDL_Event> press(SDL_Keycode sym, SDL_Scancode scancode) {
        return {key(SDL_KEYDOWN, sym, scancode), key(SDL_KEYUP, sym, scancode)};
    }

    // Sends `events` through SDL's queue and on to the overlay, as the host's event loop does;
    // says for each whether the overlay took it.
    std::vector<bool> send(const std::vector<SDL_Event>& events) {
        // The X server's own events (the window appearing) are no part of the test.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        for (SDL_Event e : events) {
            e.common.timestamp = SDL_GetTicks();
            if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) e.key.windowID = SDL_GetWindowID(window);
            EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        }
        std::vector<bool> taken;
        SDL_Event e;
        // Peeking does not pump, so only the events pushed here come back.
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1)
            taken.push_back(overlay->handleEvent(e));
        EXPECT_EQ(taken.size(), events.size());
        return taken;
    }
    std::vector<bool> send(std::initializer_list<std::vector<SDL_Event>> groups) {
        std::vector<SDL_Event> all;
        for (const auto& g : groups) all.insert(all.end(), g.begin(), g.end());
        return send(all);
    }

    struct Lit {
        int panel = 0;   // pixels not of the clear colour inside the panel's rectangle
        int bright = 0;  // those of them light enough to be text
        int below = 0;   // pixels not of the clear colour in the rest of the window
    };
    // Draws one frame over a black game and counts what the overlay put on it.
    Lit frame() {
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        overlay->draw();
        std::vector<unsigned char> pixels(static_cast<std::size_t>(kWidth) * kHeight * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        SDL_GL_SwapWindow(window);
        const SDL_Rect panel = overlay->panel();
        Lit lit;
        for (int row = 0; row < kHeight; ++row) {
            const int y = kHeight - 1 - row;  // GL counts rows from the bottom
            for (int x = 0; x < kWidth; ++x) {
                const unsigned char* p = &pixels[(static_cast<std::size_t>(row) * kWidth + x) * 4];
                if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
                if (y >= panel.y + panel.h) {
                    ++lit.below;
                    continue;
                }
                ++lit.panel;
                if (p[0] > 160 && p[1] > 160 && p[2] > 160) ++lit.bright;
            }
        }
        return lit;
    }
    // Frames until everything typed has reached the input line; the last of it runs in that frame.
    void settle() {
        for (int i = 0; i < 100; ++i) {
            frame();
            if (!overlay->typing()) return;
        }
        ADD_FAILURE() << "what was typed never reached the input line";
    }
    bool scrollbackHas(const std::string& text) const {
        for (const auto& line : overlay->session().lines())
            if (line.text == text) return true;
        return false;
    }

    XvfbDisplay display;
    FreshRun fresh;
    Engine engine;
    std::ostringstream terminal;
    Console console{terminal};
    bool sdlStarted = false;
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    std::unique_ptr<ConsoleOverlay> overlay;
};

const std::vector<bool> allTaken(std::size_t n) { return std::vector<bool>(n, true); }
const std::vector<bool> noneTaken(std::size_t n) { return std::vector<bool>(n, false); }
}  // namespace

TEST_F(ConsoleOverlayTest, BackquoteOpensItATypedLineRunsIntoTheScrollbackAndBackquoteClosesIt) {
    EXPECT_FALSE(overlay->isOpen());
    Lit closed = frame();
    EXPECT_EQ(closed.panel + closed.below, 0) << "closed, it draws nothing";
    EXPECT_EQ(send(typed("a")), noneTaken(1)) << "closed, it takes no text";

    EXPECT_EQ(send(backquote()), allTaken(3));
    ASSERT_TRUE(overlay->isOpen());
    frame();
    Lit open = frame();
    const SDL_Rect panel = overlay->panel();
    EXPECT_GT(open.panel, panel.w * panel.h * 9 / 10) << "the panel covers its rectangle";
    EXPECT_EQ(open.below, 0) << "and nothing of the game below it";

    EXPECT_EQ(send({typed("get time.scale"), press(SDLK_RETURN, SDL_SCANCODE_RETURN)}), allTaken(16));
    settle();
    EXPECT_TRUE(scrollbackHas("> get time.scale")) << "the backquote that opened it was not typed";
    EXPECT_TRUE(scrollbackHas("time.scale = 1.0"));
    EXPECT_EQ(terminal.str(), "");
    Lit withText = frame();
    EXPECT_GT(withText.bright, open.bright + 100) << "the lines show on the panel";

    EXPECT_EQ(send(backquote()), (std::vector<bool>{true, true, false}))
        << "the toggle's own text is swallowed; closed, the key's release is the game's";
    EXPECT_FALSE(overlay->isOpen());
    closed = frame();
    EXPECT_EQ(closed.panel + closed.below, 0);
}

TEST_F(ConsoleOverlayTest, UpAndDownWalkTheHistoryOfLinesRun) {
    // Typed faster than the frames come, straight after the backquote: nothing is lost or reordered.
    std::vector<SDL_Event> events = backquote();
    for (const char* line : {"seed 3", "get time.scale", "seed 4"}) {
        for (const SDL_Event& e : typed(line)) events.push_back(e);
        for (const SDL_Event& e : press(SDLK_RETURN, SDL_SCANCODE_RETURN)) events.push_back(e);
    }
    for (int i = 0; i < 4; ++i)
        for (const SDL_Event& e : press(SDLK_UP, SDL_SCANCODE_UP)) events.push_back(e);
    for (const SDL_Event& e : press(SDLK_DOWN, SDL_SCANCODE_DOWN)) events.push_back(e);
    for (const SDL_Event& e : press(SDLK_RETURN, SDL_SCANCODE_RETURN)) events.push_back(e);
    send(events);
    settle();
    std::vector<std::string> inputs;
    for (const auto& line : overlay->session().lines())
        if (line.kind == ConsoleSession::Line::Kind::Input) inputs.push_back(line.text);
    EXPECT_EQ(inputs, (std::vector<std::string>{"> seed 3", "> get time.scale", "> seed 4", "> get time.scale"}))
        << "up three times to the oldest, once more stays there, down one";
}

TEST_F(ConsoleOverlayTest, FingersAndTheMouseOutsideThePanelAlwaysReachTheGame) {
    const std::vector<SDL_Event> fingers = {finger(SDL_FINGERDOWN, 0.2f, 0.1f), finger(SDL_FINGERMOTION, 0.3f, 0.1f),
                                            finger(SDL_FINGERUP, 0.3f, 0.1f)};
    EXPECT_EQ(send(fingers), noneTaken(3)) << "closed";
    const std::vector<SDL_Event> onPanel = {mouseMotion(100, 40), mouseButton(SDL_MOUSEBUTTONDOWN, 100, 40),
                                            mouseButton(SDL_MOUSEBUTTONUP, 100, 40)};
    EXPECT_EQ(send(onPanel), noneTaken(3)) << "closed";
    // The gas key held as the console opens: its release still reaches the game.
    EXPECT_EQ(send({key(SDL_KEYDOWN, SDLK_w, SDL_SCANCODE_W)}), noneTaken(1));

    send(backquote());
    ASSERT_TRUE(overlay->isOpen());
    EXPECT_EQ(send({key(SDL_KEYUP, SDLK_w, SDL_SCANCODE_W)}), noneTaken(1));
    EXPECT_EQ(send(press(SDLK_w, SDL_SCANCODE_W)), allTaken(2)) << "open, it takes the keys pressed";
    EXPECT_EQ(send(fingers), noneTaken(3)) << "open, fingers still go to the game";
    EXPECT_EQ(send(onPanel), allTaken(3));
    // SDL's mouse made from a finger is a finger too.
    EXPECT_EQ(
        send({mouseMotion(100, 40, SDL_TOUCH_MOUSEID), mouseButton(SDL_MOUSEBUTTONDOWN, 100, 40, SDL_TOUCH_MOUSEID),
              mouseButton(SDL_MOUSEBUTTONUP, 100, 40, SDL_TOUCH_MOUSEID)}),
        noneTaken(3));
    const int below = overlay->panel().h + 20;
    EXPECT_EQ(send({mouseMotion(100, below), mouseButton(SDL_MOUSEBUTTONDOWN, 100, below),
                    mouseButton(SDL_MOUSEBUTTONUP, 100, 40)}),
              noneTaken(3))
        << "a click below the panel is the game's even when released over it";
    frame();
}
