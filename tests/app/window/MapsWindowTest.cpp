// The off-road map and the village as the window draws them (Xvfb and software GL in the suite):
// the car on its ground under the map's own sky, the ground and the scenery around it, the fuel
// gauge and the minimap over it, checked by pixel probes. CURBSIDE_TEST_PICTURES=DIR keeps each
// picture.
#include <gtest/gtest.h>

#include <string>

#include "WindowFixture.h"

#include "app/autoplay/Autopilot.h"
#include "app/autoplay/FreeRoamAutoplay.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/Prefs.h"
#include "state/PrefKeys.h"

namespace {
class MapsWindowTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        skipSteeringQuestion();
    }
    // The map in its free mode, 90 frames after the car was set down on it.
    void openMap(const char* map) {
        ASSERT_NO_FATAL_FAILURE(loadFreeRoam(FreeRoamAutoplay::sceneOf(map)));
        frames(90);
    }
    // The picture's colour where the ground lies under a point in the ground plane.
    Rgb groundAt(Vec3 p) {
        RaycastHit hit;
        EXPECT_TRUE(Physics::raycast({p.x, p.y + 40, p.z}, {0, -1, 0}, 120, 1, hit));
        Rgb out{0, 0, 0};
        EXPECT_TRUE(seen(hit.point + Vec3{0, 0.05f, 0}, out));
        return out;
    }
    // The top of the picture, over the hills or the roofs.
    Rgb sky() const { return pixel(w / 2, h / 25); }
    struct MapCount {
        int red = 0, green = 0;
    };
    // Pixels of the ride points' pure red and green markers on the minimap panel.
    MapCount mapMarkers() {
        MapCount out;
        const UiNode* map = node("MiniMap");
        if (!map) {
            ADD_FAILURE() << "the minimap is not drawn";
            return out;
        }
        const Box b = box(*map);
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x) {
                const Rgb s = pixel(x, y);
                out.red += s.r > 0.85f && s.g < 0.2f && s.b < 0.2f ? 1 : 0;
                out.green += s.g > 0.85f && s.r < 0.2f && s.b < 0.2f ? 1 : 0;
            }
        return out;
    }
};
}  // namespace

TEST_F(MapsWindowTest, TheOffroadCarStandsOnItsDirtTrackAmongMeadowsUnderItsOwnSky) {
    ASSERT_NO_FATAL_FAILURE(openMap("offroad"));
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
    ASSERT_NO_FATAL_FAILURE(openMap("village"));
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
