// A career level's guidance and its lucky-level copy as the window draws them (Xvfb and software GL
// in the suite): the arrow over the car pointing along the route, and the lucky-level box on the
// level complete panel of a lucky level, checked by pixel probes. CURBSIDE_TEST_PICTURES=DIR keeps
// each picture.
#include <gtest/gtest.h>

#include <string>

#include "WindowFixture.h"

#include "app/autoplay/Autopilot.h"
#include "app/autoplay/CareerAutoplay.h"
#include "gameplay/RouteArrow.h"
#include "hud/UIManager.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "state/PrefKeys.h"

namespace {
// Mission mode 1's third level carries a lucky-level prize.
constexpr int kLuckyLevel = 3;

class RouteWindowTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        skipSteeringQuestion();
        ASSERT_NO_FATAL_FAILURE(loadCareer(1, kLuckyLevel));
        arrow = Object::findSingle<RouteArrow>();
        ASSERT_TRUE(arrow);
    }
    // The drawn node called `name` somewhere below an object called `under`.
    const UiNode* nodeBelow(const std::string& name, const char* under) const {
        for (const UiNode& n : layout.nodes()) {
            if (n.object->name != name) continue;
            for (const SceneObject* o = n.object; o; o = o->parent())
                if (o->name == under) return &n;
        }
        return nullptr;
    }
    Rgb at(const std::string& name, const char* under) const {
        const UiNode* n = nodeBelow(name, under);
        if (!n) {
            ADD_FAILURE() << name << " under " << under << " is not drawn";
            return {0, 0, 0};
        }
        const UiAffine::Point c = n->centre();
        return pixel(static_cast<int>(c.x), static_cast<int>(c.y));
    }

    Ref<RouteArrow> arrow;
};

bool arrowColour(WindowFixture::Rgb s) { return s.r > 0.6f && s.b > 0.45f && s.g < s.b - 0.2f; }
}  // namespace

TEST_F(RouteWindowTest, TheArrowShowsOverTheCarPointingAtThePickUp) {
    frames(30);
    picture("route_arrow");
    ASSERT_TRUE(arrow->target);
    EXPECT_EQ(arrow->target->name, "Start");
    int carX = 0, carY = 0, x = 0, y = 0;
    ASSERT_TRUE(project(car->position(), carX, carY)) << "the car is out of view";
    ASSERT_TRUE(project(arrow->object().position(), x, y)) << "the arrow is out of view";
    EXPECT_LT(y, carY) << "the arrow is drawn above the car";
    // The cone's colour, which nothing else in the city wears, around its middle.
    int coloured = 0;
    for (int dy = -6; dy <= 6; dy += 3)
        for (int dx = -12; dx <= 12; dx += 3)
            if (x + dx >= 0 && x + dx < w && y + dy >= 0 && y + dy < h) coloured += arrowColour(pixel(x + dx, y + dy));
    EXPECT_GT(coloured, 5);
    // Below the car's roof line, where the road and the car are, it is not.
    int below = 0;
    for (int dx = -12; dx <= 12; dx += 3)
        if (carY + 4 < h && x + dx >= 0 && x + dx < w) below += arrowColour(pixel(x + dx, carY + 4));
    EXPECT_EQ(below, 0);
    // Big enough to read from the driver's seat: a chevron over the road ahead, not a dot at the
    // far end of the street.
    int all = 0;
    for (int py = 0; py < h; py += 2)
        for (int px = 0; px < w; px += 2) all += arrowColour(pixel(px, py));
    EXPECT_GT(all * 4, 3500) << "the arrow covers " << all * 4 << " pixels";
    int horizonX = 0, horizonY = 0;
    ASSERT_TRUE(project(car->position() + car->forward() * 400.0f, horizonX, horizonY));
    EXPECT_GT(y, horizonY + 40) << "the arrow is drawn at the far end of the street";
}

TEST_F(RouteWindowTest, TheLevelCompletePanelOfALuckyLevelOffersItsBonus) {
    Ref<UIManager> hud = Object::findSingle<UIManager>();
    ASSERT_TRUE(hud && hud->levelComplete);
    hud->levelComplete->setActive(true);
    frames(2);
    picture("lucky_level_clear");
    const SceneObject* box = hud->levelComplete->findChild("LuckyLevel");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->findChild("BonusText")->getComponent<Text>()->text, "on Level: 3");
    EXPECT_TRUE(box->findChild("Bonus")->getComponent<Button>()->interactable);
    // The bonus button's blue face, the pointing hand's yellow, and no lock over the button.
    const Rgb face = at("Bonus", "LuckyLevel");
    EXPECT_GT(face.b, face.r + 0.2f);
    const Rgb hand = at("Hand", "LuckyLevel");
    EXPECT_GT(hand.r, 0.8f);
    EXPECT_GT(hand.g, 0.6f);
    EXPECT_LT(hand.b, 0.4f);
    EXPECT_EQ(node("Locker", "LuckyLevel"), nullptr);
    // The panel's own amounts are still there beside it.
    EXPECT_NE(node("Value", "TotalBonus"), nullptr);
}
