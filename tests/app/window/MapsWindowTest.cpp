// The off-road map and the village as the window draws them (Xvfb and software GL in the suite):
// the car on its ground under the map's own sky, the ground and the scenery around it, the fuel
// gauge and the minimap over it, checked by pixel probes. CURBSIDE_TEST_PICTURES=DIR keeps each
// picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "DisplayRequired.h"
#include "FreshRun.h"
#include "PinLoadedLibraries.h"

#include "app/Autopilot.h"
#include "app/FreeRoamAutoplay.h"
#include "app/window/WindowHost.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/FrameCapture.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/UiLayout.h"
#include "state/PrefKeys.h"

namespace {
struct Rgb {
    float r, g, b;
};

class MapsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false, false);
        HostOptions o;
        o.prefsPath = ":memory:";
        o.scene = "MainMenu";
        host = std::make_unique<WindowHost>(o);
        std::string why;
        if (!host->start(why)) {
            if (!host->window().isOpen() && !displayRequired()) GTEST_SKIP() << why;
            FAIL() << why;
        }
        pinLoadedLibraries();
        Prefs::current().setInt(PrefKeys::kControlsPopUpOnceShow, 1);
    }
    // The map in its free mode, 90 frames after the car was set down on it.
    void open(const char* map) {
        Result<> loaded =
            FreeRoamAutoplay::load(FreeRoamAutoplay::sceneOf(map), [this] { host->frame(1.0 / 60, false); });
        ASSERT_TRUE(loaded) << loaded.why();
        car = Autopilot::playerCar();
        ASSERT_TRUE(car);
        frames(90);
    }
    void TearDown() override {
        host.reset();
        Log::setEcho(true, false);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) host->frame(1.0 / 60, (i + 1) % 30 == 0);
    }
    void picture(const std::string& name) {
        host->draw();
        host->window().drawableSize(w, h);
        FrameCapture::read(w, h, px);
        layout.update(static_cast<float>(w), static_cast<float>(h));
        if (const char* dir = std::getenv("CURBSIDE_TEST_PICTURES")) {
            std::string why;
            host->screenshot(std::string(dir) + "/" + name + ".png", why);
        }
    }
    Rgb pixel(int x, int y) const {
        const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
    // Where a world point lands in the picture; false when it is behind the camera or off it.
    bool project(Vec3 p, int& x, int& y) const {
        const glm::vec4 c = host->sceneRenderer().viewProjection() * glm::vec4(p.x, p.y, p.z, 1);
        if (c.w <= 0) return false;
        x = static_cast<int>((c.x / c.w * 0.5f + 0.5f) * w);
        y = static_cast<int>((0.5f - c.y / c.w * 0.5f) * h);
        return x >= 0 && x < w && y >= 0 && y < h;
    }
    // The picture's colour where the ground lies under a point in the ground plane.
    Rgb groundAt(Vec3 p) {
        RaycastHit hit;
        EXPECT_TRUE(Physics::raycast({p.x, p.y + 40, p.z}, {0, -1, 0}, 120, 1, hit));
        int x = 0, y = 0;
        EXPECT_TRUE(project(hit.point + Vec3{0, 0.05f, 0}, x, y));
        return pixel(std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1));
    }
    // The top of the picture, over the hills or the roofs.
    Rgb sky() const { return pixel(w / 2, h / 25); }
    struct MapCount {
        int red = 0, green = 0;
    };
    // Pixels of the ride points' pure red and green markers on the minimap panel.
    MapCount mapMarkers() const {
        MapCount out;
        for (const UiNode& n : layout.nodes()) {
            if (n.object->name != "MiniMap") continue;
            const auto c = n.corners();
            float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
            for (const auto& q : c)
                x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
            for (int y = std::max(0, static_cast<int>(y0)); y < std::min(h, static_cast<int>(y1)); ++y)
                for (int x = std::max(0, static_cast<int>(x0)); x < std::min(w, static_cast<int>(x1)); ++x) {
                    const Rgb s = pixel(x, y);
                    out.red += s.r > 0.85f && s.g < 0.2f && s.b < 0.2f ? 1 : 0;
                    out.green += s.g > 0.85f && s.r < 0.2f && s.b < 0.2f ? 1 : 0;
                }
            return out;
        }
        ADD_FAILURE() << "the minimap is not drawn";
        return out;
    }
    bool drawn(const std::string& name) const {
        for (const UiNode& n : layout.nodes())
            if (n.object->name == name) return true;
        return false;
    }

    FreshRun fresh;
    std::unique_ptr<WindowHost> host;
    Ref<SceneObject> car;
    std::vector<std::uint8_t> px;
    UiLayout layout;
    int w = 0, h = 0;
};
}  // namespace

TEST_F(MapsWindowTest, TheOffroadCarStandsOnItsDirtTrackAmongMeadowsUnderItsOwnSky) {
    ASSERT_NO_FATAL_FAILURE(open("offroad"));
    picture("offroad");
    const Vec3 p = car->position(), f = car->forward(), r = car->right();
    // The dirt track runs on ahead of the car; meadow lies either side of it.
    const Rgb track = groundAt(p + f * 18.0f);
    EXPECT_GT(track.r, track.g + 0.05f);
    EXPECT_GT(track.g, track.b + 0.05f);
    for (float side : {-1.0f, 1.0f}) {
        const Rgb meadow = groundAt(p + f * 25.0f + r * (16.0f * side));
        EXPECT_GT(meadow.g, meadow.r) << side;
        EXPECT_GT(meadow.g, meadow.b + 0.1f) << side;
    }
    const Rgb sky = this->sky();
    EXPECT_GT(sky.b, sky.r + 0.15f);
    // The gauge is full and the minimap shows rides the car may take as well as better cars' rides.
    EXPECT_TRUE(drawn("FuelGauge"));
    const MapCount map = mapMarkers();
    EXPECT_GT(map.green, 0);
    EXPECT_GT(map.red, 0);
}

TEST_F(MapsWindowTest, TheVillageStreetRunsBetweenHousesAndItsMapHasOnlyRedPoints) {
    ASSERT_NO_FATAL_FAILURE(open("village"));
    picture("village");
    const Vec3 p = car->position(), f = car->forward(), r = car->right();
    // Grey cobbles ahead, green verges at the street's sides, blue sky over the roofs.
    const Rgb street = groundAt(p + f * 14.0f);
    EXPECT_NEAR(street.r, street.g, 0.06f);
    EXPECT_NEAR(street.g, street.b, 0.06f);
    const Rgb verge = groundAt(p + f * 22.0f + r * 3.5f);
    EXPECT_GT(verge.g, verge.r + 0.1f);
    EXPECT_GT(sky().b, sky().r + 0.15f);
    // Houses stand close on both sides: left and right of the street, high up, is neither sky nor
    // grass.
    for (int x : {w * 3 / 10, w * 72 / 100}) {
        const Rgb wall = pixel(x, h * 3 / 10);
        EXPECT_FALSE(wall.b > wall.r + 0.15f && wall.b > wall.g) << x << " shows sky";
        EXPECT_FALSE(wall.g > wall.r + 0.1f && wall.g > wall.b + 0.1f) << x << " shows grass";
    }
    // With the first car the village places only the rides of better cars: red points, no green.
    const MapCount map = mapMarkers();
    EXPECT_GT(map.red, 0);
    EXPECT_EQ(map.green, 0);
}
