// The game in its window under a display (Xvfb with Mesa's software GL in the suite): the city in
// each sky theme checked by pixel probes, a terrain on its collider, driving by key events, a
// resize, and the app pause.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "WindowFixture.h"

#include "app/autoplay/Autopilot.h"
#include "app/autoplay/CareerAutoplay.h"
#include "app/window/WindowHost.h"
#if CURBSIDE_OVERLAY
#include "app/window/ConsoleOverlay.h"
#endif
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/desktop/gl/FrameCapture.h"
#include "platform/media/Camera.h"
#include "platform/media/MaterialLibrary.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/RenderSettings.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/HoldButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiLayout.h"
#include "platform/vehicle/VehicleController.h"
#include "state/DateCodec.h"
#include "state/PrefKeys.h"

namespace {
class WindowHostTest : public WindowFixture {
protected:
    // Window pixel of a world point in the last drawing, wherever it falls.
    glm::vec2 pixelOf(Vec3 p) const {
        glm::vec4 c = host->sceneRenderer().viewProjection() * glm::vec4(p.x, p.y, p.z, 1);
        return {(c.x / c.w * 0.5f + 0.5f) * w, (0.5f - c.y / c.w * 0.5f) * h};
    }
    // A white, unlit box of `size` metres, `metres` away through window pixel (x, y).
    Ref<SceneObject> probe(int x, int y, float metres, float size) {
        const glm::mat4 inv = glm::inverse(host->sceneRenderer().viewProjection());
        const float nx = (x + 0.5f) / w * 2 - 1, ny = 1 - (y + 0.5f) / h * 2;
        glm::vec4 a = inv * glm::vec4(nx, ny, -1, 1), b = inv * glm::vec4(nx, ny, 1, 1);
        const glm::vec3 from = glm::vec3(a) / a.w, dir = glm::normalize(glm::vec3(b) / b.w - from);
        const glm::vec3 at = from + dir * metres;
        return probeAt({at.x, at.y, at.z}, size);
    }
    // The same box at a world point.
    Ref<SceneObject> probeAt(Vec3 at, float size) {
        SceneObject& o = host->engine().createObject("Probe");
        o.setPosition(at);
        o.setLocalScale({size, size, size});
        Material white;
        white.emissive = true;
        o.addComponent<MeshRenderer>().setMaterial(white);
        return Ref<SceneObject>(&o);
    }
    void press(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        SDL_PushEvent(&e);
    }
    void windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.windowID = SDL_GetWindowID(host->window().handle());
        SDL_PushEvent(&e);
    }
};

struct Theme {
    int missionMode;
    const char* sky;
};
}  // namespace

TEST_F(WindowHostTest, TheCityInEachSkyThemeShowsItsSkyAndFog) {
    for (Theme theme : {Theme{1, "SkySunny"}, Theme{2, "SkyNight"}, Theme{3, "SkyRainy"}}) {
        SCOPED_TRACE(theme.sky);
        ASSERT_NO_FATAL_FAILURE(loadCareer(theme.missionMode, 1));
        frames(30);
        picture(theme.sky, false);
        // The sky's top rows show the theme's top colour wherever no building stands.
        const Rgb top = rgb(MaterialLibrary::find(theme.sky)->colour);
        int skyPixels = 0;
        for (int x = 0; x < w; ++x) skyPixels += distance(pixel(x, 2), top) < 0.05f ? 1 : 0;
        EXPECT_GT(skyPixels, w / 20);

        // Two white boxes where the sky shows, one near and one far: fog takes the far one.
        int skyColumn = -1;
        for (int x = w / 2, step = 1; x >= 0 && x < w; x += (step % 2 ? step : -step), ++step)
            if (distance(pixel(x, 2), top) < 0.05f && distance(pixel(x + 20, 12), top) < 0.05f) {
                skyColumn = x;
                break;
            }
        ASSERT_GE(skyColumn, 0);
        ASSERT_TRUE(RenderSettings::fog);
        Ref<SceneObject> nearBox = probe(skyColumn, 12, 8, 0.3f);
        Ref<SceneObject> farBox = probe(skyColumn + 20, 12, 600, 30);
        picture(nullptr, false);
        const Rgb fog = rgb(RenderSettings::fogColour);
        EXPECT_LT(distance(pixel(skyColumn, 12), {1, 1, 1}), 0.1f) << "near: barely fogged";
        EXPECT_LT(distance(pixel(skyColumn + 20, 12), fog), 0.15f * distance({1, 1, 1}, fog)) << "far: in the fog";
        host->engine().destroyNow(*nearBox);
        host->engine().destroyNow(*farBox);
    }
}

TEST_F(WindowHostTest, TheCarBodyShowsItsStoredColour) {
    Prefs::current().setInt(PrefKeys::kSelectedVehicleColor, 1);  // the blue
    ASSERT_NO_FATAL_FAILURE(loadCareer(1, 1));
    frames(30);
    picture("car", false);
    SceneObject* body = car->findChild("Body");
    ASSERT_TRUE(body);
    // Low on the back of the body, under the tail lights.
    glm::vec2 at = pixelOf(body->transformPoint({0.3f, -0.3f, -0.5f}));
    ASSERT_TRUE(at.x > 0 && at.x < w && at.y > 0 && at.y < h);
    const Rgb seen = pixel(static_cast<int>(at.x), static_cast<int>(at.y));
    // Lit and fogged a little, so compared by its hue: the direction of the colour, not its length.
    auto similarity = [&](Rgb c) {
        return (seen.r * c.r + seen.g * c.g + seen.b * c.b) /
               (std::sqrt(seen.r * seen.r + seen.g * seen.g + seen.b * seen.b) *
                std::sqrt(c.r * c.r + c.g * c.g + c.b * c.b));
    };
    EXPECT_GT(similarity({0.1f, 0.2f, 0.7f}), 0.98f) << seen.r << " " << seen.g << " " << seen.b;
    EXPECT_LT(similarity({0.8f, 0.1f, 0.1f}), 0.6f) << "not the red it would be by default";
}

TEST_F(WindowHostTest, TheDrawnTerrainLiesOnItsCollider) {
    // Rolling ground with a ramp and a dip (tests/assets/scenes/terrain_drive.json), seen from a
    // hillside: white boxes a metre above its collider's surface show, those a metre under it are
    // hidden by the drawn ground.
    ASSERT_TRUE(SceneManager::loadNow(std::string(CURBSIDE_TEST_ASSETS) + "/scenes/terrain_drive.json"));
    frames(5);
    picture("terrain", false);
    const Vec3 eye = Camera::main()->object().position();
    // Along the track (the ramp's slope and plateau, the dip, the swells) and off it on the hillsides.
    const float spots[][2] = {{0, -170}, {0, -110}, {0, -80}, {0, 40}, {0, 110}, {-40, -120}, {45, -60}, {30, 20}};
    int seen = 0;
    for (const auto& spot : spots) {
        SCOPED_TRACE(testing::Message() << spot[0] << ", " << spot[1]);
        RaycastHit hit;
        ASSERT_TRUE(Physics::raycast({spot[0], 100, spot[1]}, {0, -1, 0}, 200, 1, hit));
        const Vec3 over = hit.point + Vec3{0, 1.2f, 0}, under = hit.point - Vec3{0, 1.2f, 0};
        // A hill on the way hides the spot itself: nothing to see there.
        if (Physics::raycast(eye, over - eye, (over - eye).length() - 1, 1, hit)) continue;
        ++seen;
        struct Probe {
            Vec3 at;
            bool shows;
        };
        for (const Probe& pr : {Probe{over, true}, Probe{under, false}}) {
            Ref<SceneObject> box = probeAt(pr.at, 1);
            picture(nullptr, false);
            const glm::vec2 p = pixelOf(pr.at);
            ASSERT_TRUE(p.x > 0 && p.x < w && p.y > 0 && p.y < h) << p.x << ", " << p.y;
            const bool white = distance(pixel(static_cast<int>(p.x), static_cast<int>(p.y)), {1, 1, 1}) < 0.05f;
            EXPECT_EQ(white, pr.shows) << (pr.shows ? "a box above the ground is hidden" : "a box under it shows");
            host->engine().destroyNow(*box);
        }
    }
    EXPECT_GE(seen, 5);
}

TEST_F(WindowHostTest, KeyEventsDriveTheCar) {
    // Without the first level's steering question: while it is up the arrows move its focus.
    skipSteeringQuestion();
    ASSERT_NO_FATAL_FAILURE(loadCareer(1, 1));
    const Vec3 start = car->position();
    press(SDLK_UP, true);
    frames(120);
    HoldButton* pedal = host->engine()
                            .findRoot("Canvas")
                            ->findChild("Controls")
                            ->findChild("Accelerate")
                            ->getComponent<HoldButton>()
                            .get();
    EXPECT_TRUE(pedal->held());
    EXPECT_GT(Vec3::distance(car->position(), start), 3.0f);
    press(SDLK_UP, false);
    frames(1);
    EXPECT_FALSE(pedal->held());
}

TEST_F(WindowHostTest, EachFrameLaysTheUiOutOnce) {
    skipSteeringQuestion();
    ASSERT_NO_FATAL_FAILURE(loadCareer(1, 1));
    picture();
    const UiNode* pedal = node("Accelerate", "Controls");
    ASSERT_TRUE(pedal);
    const UiAffine::Point c = pedal->centre();
    // A finger on the pedal sliding about, a steering key held (pressed through the HUD's arrow, as
    // a finger would) and every frame drawn: the pointer, the held controls and the drawing read
    // the one layout.
    finger(SDL_FINGERDOWN, 3, c.x, c.y);
    press(SDLK_LEFT, true);
    frames(2, 1);
    const long before = UiLayout::layoutsMade();
    for (int i = 0; i < 60; ++i) {
        finger(SDL_FINGERMOTION, 3, c.x + static_cast<float>(i % 2), c.y, 1, 0);
        frames(1, 1);
    }
    EXPECT_EQ(UiLayout::layoutsMade() - before, 60);
    EXPECT_TRUE(pedal->holdButton->held());
    press(SDLK_LEFT, false);
    finger(SDL_FINGERUP, 3, c.x, c.y);
    frames(1);
    EXPECT_FALSE(pedal->holdButton->held());
}

TEST_F(WindowHostTest, AResizeKeepsTheAspect) {
    ASSERT_NO_FATAL_FAILURE(loadCareer(1, 1));
    host->window().resize(800, 400);
    frames(3, 1);
    picture();
    ASSERT_EQ(w, 800);
    ASSERT_EQ(h, 400);
    EXPECT_FLOAT_EQ(Camera::main()->aspect, 2.0f);
    // A square a few metres ahead stays square on the screen.
    const SceneObject& cam = Camera::main()->object();
    const Vec3 centre = cam.position() + cam.forward() * 10;
    glm::vec2 a = pixelOf(centre), right = pixelOf(centre + cam.right()), up = pixelOf(centre + cam.up());
    EXPECT_NEAR(right.x - a.x, a.y - up.y, 0.5f);
}

TEST_F(WindowHostTest, LosingFocusPausesAndTheFirstFrameAfterStaysShort) {
    skipSteeringQuestion();
    ASSERT_NO_FATAL_FAILURE(loadCareer(1, 1));
    const double before = Time::gameTime();
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    // A long absence: five seconds of wall clock add one frame of game time.
    ASSERT_TRUE(host->frame(5.0, false));
    EXPECT_FALSE(host->paused());
    EXPECT_NEAR(Time::gameTime() - before, 1.0 / 60, 1e-6);
}

namespace {
// The laid-out node of the drawn object called `name`, or -1.
int nodeNamed(const UiLayout& layout, const std::string& name) {
    for (std::size_t i = 0; i < layout.nodes().size(); ++i)
        if (layout.nodes()[i].object->name == name) return static_cast<int>(i);
    return -1;
}
}  // namespace

TEST_F(WindowHostTest, TheHudIsDrawnOverTheCity) {
    ASSERT_NO_FATAL_FAILURE(loadCareer(1, 1));
    frames(30);
    picture();
    UiLayout layout;
    layout.update(static_cast<float>(w), static_cast<float>(h));
    const int bar = nodeNamed(layout, "Bar");
    ASSERT_GE(bar, 0);
    const UiNode& node = layout.nodes()[static_cast<std::size_t>(bar)];
    ASSERT_NE(node.image, nullptr);
    // The fuel bar is green (dimmed by whichever popup lies over it): nothing in the city is.
    const UiAffine::Point c = node.centre();
    const Rgb seen = pixel(static_cast<int>(c.x), static_cast<int>(c.y));
    const Rgb colour = rgb(node.image->colour);
    EXPECT_GT(seen.g, seen.r + 0.1f) << seen.r << " " << seen.g << " " << seen.b;
    EXPECT_GT(seen.g, seen.b + 0.05f) << seen.r << " " << seen.g << " " << seen.b;
    EXPECT_GT(colour.g, colour.r);
}

TEST_F(WindowHostTest, AMouseClickOnTheConsentQuestionAnswersIt) {
    ASSERT_TRUE(SceneManager::loadNow("Startup"));
    frames(2);
    picture();
    UiLayout layout;
    layout.update(static_cast<float>(w), static_cast<float>(h));
    const int yes = nodeNamed(layout, "Yes");
    ASSERT_GE(yes, 0);
    const UiAffine::Point c = layout.nodes()[static_cast<std::size_t>(yes)].centre();
    // The button's face is drawn where the click lands.
    EXPECT_GT(distance(pixel(static_cast<int>(c.x), static_cast<int>(c.y)), Rgb{0.2f, 0.2f, 0.25f}), 0.2f);
    for (Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(host->window().handle());
        e.button.which = 0;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<Sint32>(c.x);
        e.button.y = static_cast<Sint32>(c.y);
        SDL_PushEvent(&e);
        frames(1);
    }
    EXPECT_EQ(Prefs::current().getString(PrefKeys::kConsentSet, ""), "true");
    EXPECT_EQ(Prefs::current().getString(PrefKeys::kConsentValue, ""), "true");
}

#if CURBSIDE_OVERLAY
TEST_F(WindowHostTest, TheBackquoteOpensTheConsoleAndItTakesTheKeys) {
    skipSteeringQuestion();
    ASSERT_NO_FATAL_FAILURE(loadCareer(1, 1));
    ConsoleOverlay* overlay = host->consoleOverlay();
    ASSERT_NE(overlay, nullptr);
    press(SDLK_BACKQUOTE, true);
    press(SDLK_BACKQUOTE, false);
    frames(2, 1);
    ASSERT_TRUE(overlay->isOpen());
    const Vec3 start = car->position();
    press(SDLK_UP, true);
    frames(60, 30);
    press(SDLK_UP, false);
    EXPECT_LT(Vec3::distance(car->position(), start), 1.0f) << "the car drove on keys typed into the console";
}
#endif

namespace {
// A point just inside the lower edge of the drawn object called `name`: its face, clear of the
// label at its centre.
UiAffine::Point faceOf(const UiLayout& layout, const std::string& name) {
    const int i = nodeNamed(layout, name);
    if (i < 0) return {-1, -1};
    std::array<UiAffine::Point, 4> c = layout.nodes()[static_cast<std::size_t>(i)].corners();
    const UiAffine::Point mid = layout.nodes()[static_cast<std::size_t>(i)].centre();
    // Three quarters of the way from the centre to the lowest corner.
    UiAffine::Point low = c[0];
    for (const auto& p : c)
        if (p.y > low.y) low = p;
    return {mid.x, mid.y + 0.75f * (low.y - mid.y)};
}
}  // namespace

TEST_F(WindowHostTest, TheFrontEndScreensDrawTheirButtons) {
    const Rgb face{0.16f, 0.42f, 0.72f};  // a labelled button's face
    struct Screen {
        const char* picture;
        const char* button;  // the button pressed to leave the screen, checked first
    };
    // A bonus collected just now: the daily bonus panel would otherwise open over these screens.
    skipDailyBonus();
    ASSERT_TRUE(SceneManager::loadNow("MainMenu"));
    // The options, the quit question, a menu dialog and the store first, each closed again, then on to a
    // level.
    for (Screen s : {Screen{"menu", "SettingsBtn"},
                     {"options", "BackBtn"},
                     {"menu", "ExitBtn"},
                     {"quit", "No"},
                     {"menu", "PrivacyBtn"},
                     {"dialog", "No"},
                     {"menu", "StoreBtn"},
                     {"store", "BackBtn"},
                     {"menu", "Mode0"},
                     {"mission", "Mission1"},
                     {"levels", "Level1"},
                     {"levels", "PlayBtn"},
                     {"showroom", "ContinueBtn"}}) {
        SCOPED_TRACE(s.button);
        frames(30);
        picture(s.picture);
        UiLayout layout;
        layout.update(static_cast<float>(w), static_cast<float>(h));
        const UiAffine::Point at = faceOf(layout, s.button);
        ASSERT_GE(at.x, 0) << "not drawn";
        const Rgb seen = pixel(static_cast<int>(at.x), static_cast<int>(at.y));
        if (std::string(s.button) != "Level1") {
            EXPECT_LT(distance(seen, face), 0.12f) << seen.r << " " << seen.g << " " << seen.b;
        }
        int index = -1;
        for (std::size_t i = 0; i < layout.nodes().size(); ++i)
            if (layout.nodes()[i].object->name == s.button) index = static_cast<int>(i);
        Ref<Button> button = layout.nodes()[static_cast<std::size_t>(index)].object->getComponent<Button>();
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->press());
    }
    frames(120);  // the loading bar fills
    picture();
    UiLayout layout;
    layout.update(static_cast<float>(w), static_cast<float>(h));
    EXPECT_GE(faceOf(layout, "ContinueBtn").x, 0) << "the loading panel's continue button";
}

namespace {
// A point of the drawn object called `name`, `fx` and `fy` of the way from its centre to its right
// and lower edges (negative: left and upper).
UiAffine::Point pointOf(const UiLayout& layout, const std::string& name, float fx, float fy) {
    const int i = nodeNamed(layout, name);
    if (i < 0) return {-1, -1};
    const auto& node = layout.nodes()[static_cast<std::size_t>(i)];
    std::array<UiAffine::Point, 4> c = node.corners();
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (const auto& p : c) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    const UiAffine::Point mid = node.centre();
    return {mid.x + fx * (maxX - minX) / 2, mid.y + fy * (maxY - minY) / 2};
}
}  // namespace

TEST_F(WindowHostTest, TheRewardPanelsDrawTheirDaysPagesAndLock) {
    const Rgb face{0.16f, 0.42f, 0.72f};
    auto layoutNow = [this] {
        picture();
        UiLayout layout;
        layout.update(static_cast<float>(w), static_cast<float>(h));
        return layout;
    };
    auto seen = [this](UiAffine::Point at) {
        EXPECT_GE(at.x, 0) << "not drawn";
        return at.x < 0 ? Rgb{-1, -1, -1} : pixel(static_cast<int>(at.x), static_cast<int>(at.y));
    };
    auto shoot = [this](const char* name) {
        if (const char* dir = std::getenv("CURBSIDE_TEST_PICTURES")) {
            std::string why;
            host->screenshot(std::string(dir) + "/" + name + ".png", why);
        }
    };
    auto pressNamed = [](const UiLayout& layout, const std::string& name) {
        const int i = nodeNamed(layout, name);
        ASSERT_GE(i, 0) << name;
        Ref<Button> b = layout.nodes()[static_cast<std::size_t>(i)].object->getComponent<Button>();
        ASSERT_TRUE(b) << name;
        EXPECT_TRUE(b->press()) << name;
    };
    ASSERT_TRUE(SceneManager::loadNow("MainMenu"));

    // A fresh install: the bonus opens by itself with day 1 to take and the rest held back.
    frames(70);
    UiLayout layout = layoutNow();
    shoot("daily_bonus");
    EXPECT_LT(distance(seen(pointOf(layout, "Day1", 0.9f, 0)), face), 0.12f);
    EXPECT_GT(distance(seen(pointOf(layout, "Day2", 0.9f, 0)), face), 0.2f) << "day 2 looks ready";
    pressNamed(layout, "Day1");
    frames(2, 1);
    layout = layoutNow();
    shoot("daily_bonus_collected");
    const Rgb tickGreen{50 / 255.0f, 175 / 255.0f, 80 / 255.0f};
    EXPECT_LT(distance(seen(pointOf(layout, "Collected", 0, -0.6f)), tickGreen), 0.12f) << "no tick on day 1";
    pressNamed(layout, "Close");

    // The free cash's first page with its three ways to earn.
    frames(2, 1);
    pressNamed(layoutNow(), "FreeCashBtn");
    frames(60);
    layout = layoutNow();
    shoot("free_cash");
    for (const char* b : {"Timer", "Video", "Offers"}) {
        SCOPED_TRACE(b);
        EXPECT_LT(distance(seen(pointOf(layout, b, 0, 0.75f)), face), 0.12f);
    }
    pressNamed(layout, "Close");

    // The lucky levels: the next one named, its bonus locked in the menu.
    frames(2, 1);
    pressNamed(layoutNow(), "LuckyBtn");
    frames(30);
    layout = layoutNow();
    shoot("lucky_level");
    const Rgb gold{225 / 255.0f, 190 / 255.0f, 60 / 255.0f};
    EXPECT_LT(distance(seen(pointOf(layout, "Locker", -0.5f, 0.3f)), gold), 0.12f) << "no lock";
    EXPECT_LT(distance(seen(pointOf(layout, "Close", 0, 0.75f)), face), 0.12f);
}
