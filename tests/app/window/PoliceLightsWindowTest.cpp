// The Cruiser's light bar as the window draws it: the lights button sets its lamps flashing red and
// blue on the roof, one after the other. CURBSIDE_TEST_PICTURES=DIR keeps each picture.
#include "WindowFixture.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "state/PrefKeys.h"

namespace {
class PoliceLightsWindowTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        skipSteeringQuestion();
        Prefs::current().setInt(PrefKeys::kSelectedVehicle, 5);
        ASSERT_NO_FATAL_FAILURE(loadCareer(1, 1));
        ASSERT_EQ(car->name, "Car_5");
    }
};
}  // namespace

TEST_F(PoliceLightsWindowTest, TheLightsButtonSetsTheCruisersLampsFlashingRedThenBlue) {
    SceneObject* bar = car->findChild("LightBar");
    ASSERT_TRUE(bar);
    SceneObject* red = bar->findChild("Red");
    SceneObject* blue = bar->findChild("Blue");
    ASSERT_TRUE(red && blue);
    const UiNode* button = node("LightsBtn", "Controls");
    ASSERT_TRUE(button);
    click(*button);
    // Red lit first; the lamp's own colour where it shows on the roof.
    frames(2, 1);
    picture("cruiser_lights_red");
    Rgb seenRed{}, seenBlue{};
    ASSERT_TRUE(seen(red->position(), seenRed, 1)) << "the bar is out of view";
    EXPECT_GT(seenRed.r, 0.7f);
    EXPECT_LT(seenRed.b, 0.4f);
    frames(15, 1);
    picture("cruiser_lights_blue");
    ASSERT_TRUE(seen(blue->position(), seenBlue, 1));
    EXPECT_GT(seenBlue.b, 0.7f);
    EXPECT_LT(seenBlue.r, 0.4f);
    ASSERT_TRUE(seen(red->position(), seenRed, 1));
    EXPECT_LT(seenRed.r, 0.6f) << "the red lamp is out while the blue one is lit";
}
