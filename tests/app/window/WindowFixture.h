#pragma once
// The game in its window for the tests that play it: a host started under the display (skipped
// without one, except under the suite's Xvfb run), frames drawn one in N, the drawing read back, the
// laid-out widgets found by name, and SDL's own mouse and finger events pushed at them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "DisplayRequired.h"
#include "FreshRun.h"
#include "PinLoadedLibraries.h"

#include "app/autoplay/Autopilot.h"
#include "app/autoplay/CareerAutoplay.h"
#include "app/autoplay/FreeRoamAutoplay.h"
#include "app/window/WindowHost.h"
#include "platform/core/Clock.h"
#include "platform/core/Colour.h"
#include "platform/core/Log.h"
#include "platform/core/Vec3.h"
#include "platform/desktop/gl/FrameCapture.h"
#include "platform/desktop/gl/SceneRenderer.h"
#include "platform/desktop/ui/UiDrawBuilder.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "state/DateCodec.h"
#include "state/PrefKeys.h"

class WindowFixture : public ::testing::Test {
public:
    struct Rgb {
        float r, g, b;
    };
    struct Box {
        int x0, y0, x1, y1;  // window pixels, x1 and y1 past the end
    };

protected:
    // A host on `options` (a memory store and no start scene unless they say otherwise).
    void open(HostOptions o) {
        Log::setEcho(false, false);
        // The same rides, traffic and offers every run: a window run left unseeded takes the clock's.
        if (!o.seed) o.seed = 1;
        host = std::make_unique<WindowHost>(std::move(o));
        std::string why;
        if (!host->start(why)) {
            if (!host->window().isOpen() && !displayRequired()) GTEST_SKIP() << why;
            FAIL() << why;
        }
        // The tests see every interstitial the game asks for, unpaced.
        AdNetwork::settings().paceInterstitials = false;
        pinLoadedLibraries();
    }
    void SetUp() override {
        HostOptions o;
        o.prefsPath = ":memory:";
        o.scene = "MainMenu";
        open(o);
    }
    void TearDown() override {
        host.reset();
        Log::setEcho(true, false);
    }

    // The first start's steering question taken as answered, so it does not cover the HUD.
    static void skipSteeringQuestion() { Prefs::current().setInt(PrefKeys::kControlsPopUpOnceShow, 1); }
    // A daily bonus collected just now, so its panel does not open over the menu.
    static void skipDailyBonus() {
        Prefs::current().setInt(PrefKeys::kHasLogin, 0);
        Prefs::current().setString(PrefKeys::kLoginDayTime, DateCodec::toCultureText(Clock::localNow()));
    }
    // The main menu with no bonus over it, a few frames run, drawn and read back.
    void openMainMenu() {
        skipDailyBonus();
        ASSERT_TRUE(SceneManager::loadNow("MainMenu"));
        frames(10, 1);
        picture();
    }
    // A career level, or a free-roam scene, loaded as the autoplays load them, the host stepping the
    // frames; `car` is then the player's car.
    void loadCareer(int missionMode, int level) {
        Result<> loaded = CareerAutoplay::loadLevel(missionMode, level, "GamePlay", [this] { frames(1, 0); });
        ASSERT_TRUE(loaded) << loaded.why();
        car = Autopilot::playerCar();
        ASSERT_TRUE(car);
    }
    void loadFreeRoam(const std::string& scene) {
        Result<> loaded = FreeRoamAutoplay::load(scene, [this] { frames(1, 0); });
        ASSERT_TRUE(loaded) << loaded.why();
        car = Autopilot::playerCar();
        ASSERT_TRUE(car);
    }

    // Frames of 1/60 s, drawn one in `drawEvery` (none for 0; pictures are taken apart).
    void frames(int n, int drawEvery = 30) {
        for (int i = 0; i < n; ++i) host->frame(1.0 / 60, drawEvery > 0 && (i + 1) % drawEvery == 0);
    }
    // The scene as it stands drawn and read back, and its UI laid out; kept as a PNG under
    // $CURBSIDE_TEST_PICTURES. Without the UI, the 3D view alone is drawn.
    void picture(const char* name = nullptr, bool withUi = true) {
        host->drawUi(withUi);
        host->draw();
        host->drawUi(true);
        host->window().drawableSize(w, h);
        FrameCapture::read(w, h, px);
        layout.update(static_cast<float>(w), static_cast<float>(h));
        if (const char* dir = std::getenv("CURBSIDE_TEST_PICTURES"); dir && name) {
            std::string why;
            host->screenshot(std::string(dir) + "/" + name + ".png", why);
        }
    }
    Rgb pixel(int x, int y) const {
        const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
    static float distance(Rgb a, Rgb b) {
        return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
    }
    static Rgb rgb(const Colour& c) { return {c.r, c.g, c.b}; }
    // How alike two colours are in hue, whatever their brightness (lit, shaded and fogged surfaces
    // keep their hue): the cosine between them, 1 for the same direction.
    static float hueLikeness(Rgb a, Rgb b) {
        const float dot = a.r * b.r + a.g * b.g + a.b * b.b;
        const float la = std::sqrt(a.r * a.r + a.g * a.g + a.b * a.b);
        const float lb = std::sqrt(b.r * b.r + b.g * b.g + b.b * b.b);
        return la > 0 && lb > 0 ? dot / (la * lb) : 0;
    }

    // Where world point `p` lands in the picture; false behind the camera or off the picture.
    bool project(Vec3 p, int& x, int& y) const {
        const glm::vec4 c = host->sceneRenderer().viewProjection() * glm::vec4(p.x, p.y, p.z, 1);
        if (c.w <= 0) return false;
        x = static_cast<int>((c.x / c.w * 0.5f + 0.5f) * static_cast<float>(w));
        y = static_cast<int>((0.5f - c.y / c.w * 0.5f) * static_cast<float>(h));
        return x >= 0 && x < w && y >= 0 && y < h;
    }
    // The colour drawn where world point `p` shows: the middle one by brightness of the pixels
    // around it, so a snowflake or a rain streak falling on the very pixel does not decide a probe.
    // False when the point falls outside the picture.
    bool seen(Vec3 p, Rgb& out, int radius = 2) const {
        int x = 0, y = 0;
        if (!project(p, x, y)) return false;
        Rgb patch[25];
        int n = 0;
        radius = std::clamp(radius, 0, 2);
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx)
                patch[n++] = pixel(std::clamp(x + dx, 0, w - 1), std::clamp(y + dy, 0, h - 1));
        auto brightness = [](const Rgb& c) { return c.r + c.g + c.b; };
        std::nth_element(patch, patch + n / 2, patch + n,
                         [&](const Rgb& a, const Rgb& b) { return brightness(a) < brightness(b); });
        out = patch[n / 2];
        return true;
    }

    // The laid-out node of the active object `name` under a parent called `parent` (any when empty).
    const UiNode* node(const std::string& name, const std::string& parent = "") {
        layout.update(static_cast<float>(w), static_cast<float>(h));
        for (const UiNode& n : layout.nodes()) {
            if (n.object->name != name || !n.object->activeInHierarchy()) continue;
            if (parent.empty() || (n.object->parent() && n.object->parent()->name == parent)) return &n;
        }
        return nullptr;
    }
    bool drawn(const std::string& name, const std::string& parent = "") { return node(name, parent) != nullptr; }
    static bool overlap(const Box& a, const Box& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }
    Box box(const UiNode& n, int inset = 0) const {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (UiAffine::Point p : n.corners()) {
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        auto clampX = [&](float v) { return std::clamp(static_cast<int>(v), 0, w); };
        auto clampY = [&](float v) { return std::clamp(static_cast<int>(v), 0, h); };
        return {clampX(x0) + inset, clampY(y0) + inset, clampX(x1) - inset, clampY(y1) - inset};
    }
    // The share of the box's pixels within `tolerance` of `colour`.
    float share(Box b, Rgb colour, float tolerance = 0.08f) const {
        int near = 0, all = 0;
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x, ++all) near += distance(pixel(x, y), colour) < tolerance ? 1 : 0;
        return all ? static_cast<float>(near) / static_cast<float>(all) : 0;
    }

    // The last drawing's labels: each one's letters inside its own box (`slack` pixels aside) and
    // clear of every other label's letters. A label that a later panel covers is not drawn.
    void expectLettersApart(const std::string& state, int slack = 2) {
        const UiDrawBuilder* ui = host->uiBuilder();
        ASSERT_TRUE(ui);
        const auto& inks = ui->inks();
        const auto& nodes = ui->layout().nodes();
        ASSERT_FALSE(inks.empty()) << state << ": no label drawn";
        auto nameOf = [&](const UiDrawBuilder::Ink& k) {
            const SceneObject* o = nodes[static_cast<std::size_t>(k.node)].object;
            return (o->parent() ? o->parent()->name + "/" : std::string()) + o->name + " \"" +
                   nodes[static_cast<std::size_t>(k.node)].text->text + "\"";
        };
        for (std::size_t a = 0; a < inks.size(); ++a) {
            const UiDrawBuilder::Ink& k = inks[a];
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (UiAffine::Point p : nodes[static_cast<std::size_t>(k.node)].corners())
                x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
            const float s = static_cast<float>(slack);
            EXPECT_TRUE(k.x0 >= x0 - s && k.y0 >= y0 - s && k.x1 <= x1 + s && k.y1 <= y1 + s)
                << state << ": " << nameOf(k) << " runs out of its box";
            EXPECT_TRUE(k.x0 >= -s && k.y0 >= -s && k.x1 <= w + s && k.y1 <= h + s)
                << state << ": " << nameOf(k) << " runs off the window";
            for (std::size_t b = a + 1; b < inks.size(); ++b) {
                const UiDrawBuilder::Ink& o = inks[b];
                const bool apart = k.x1 <= o.x0 || o.x1 <= k.x0 || k.y1 <= o.y0 || o.y1 <= k.y0;
                EXPECT_TRUE(apart) << state << ": " << nameOf(k) << " is drawn over " << nameOf(o);
            }
        }
    }

    // SDL's own events, as the desktop sends them, taken in the next frame.
    void mouse(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(host->window().handle());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<Sint32>(x);
        e.button.y = static_cast<Sint32>(y);
        SDL_PushEvent(&e);
    }
    void finger(Uint32 type, SDL_FingerID id, float x, float y, float dx = 0, float dy = 0) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x / static_cast<float>(w);
        e.tfinger.y = y / static_cast<float>(h);
        e.tfinger.dx = dx / static_cast<float>(w);
        e.tfinger.dy = dy / static_cast<float>(h);
        e.tfinger.pressure = 1;
        e.tfinger.windowID = SDL_GetWindowID(host->window().handle());
        SDL_PushEvent(&e);
    }
    // A click and a tap at a widget's centre, each pressed and lifted a frame apart.
    void click(const UiNode& n) {
        const UiAffine::Point c = n.centre();
        mouse(SDL_MOUSEBUTTONDOWN, c.x, c.y);
        frames(1);
        mouse(SDL_MOUSEBUTTONUP, c.x, c.y);
        frames(1);
    }
    // A click on the widget `name` (under `parent`), then `clickSettleFrames` frames, each drawn, and
    // the picture read back.
    void clickNamed(const char* name, const char* parent = "") {
        const UiNode* n = node(name, parent);
        ASSERT_TRUE(n) << name;
        click(*n);
        frames(clickSettleFrames, 1);
        picture();
    }
    void tap(const UiNode& n, SDL_FingerID id = 7) {
        const UiAffine::Point c = n.centre();
        finger(SDL_FINGERDOWN, id, c.x, c.y);
        frames(1);
        finger(SDL_FINGERUP, id, c.x, c.y);
        frames(1);
    }

    FreshRun fresh;
    std::unique_ptr<WindowHost> host;
    Ref<SceneObject> car;
    UiLayout layout;
    int clickSettleFrames = 20;  // what a panel's opening or sliding needs before its picture
    std::vector<std::uint8_t> px;
    int w = 1280, h = 720;
};
