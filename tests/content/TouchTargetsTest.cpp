// Every button of every scene in the build is at least a thumb wide (88 x 88 reference pixels), so a
// phone player can hit it, hidden panels and popups included.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "FreshRun.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/HoldButton.h"
#include "platform/ui/RectTransform.h"

namespace {
std::string pathOf(const SceneObject& o) { return (o.parent() ? pathOf(*o.parent()) : std::string()) + "/" + o.name; }
}  // namespace

TEST(TouchTargets, EveryButtonInTheBuildIsAtLeastAThumbWide) {
    FreshRun run;
    Engine engine;
    LogCapture log;  // the scenes' own start-up lines stay off the terminal
    int buttons = 0;
    for (const std::string& scene : SceneManager::buildList()) {
        ASSERT_TRUE(SceneManager::loadNow(scene)) << scene;
        engine.forEachObject(
            [&](SceneObject& o) {
                if (!o.getComponent<Button>() && !o.getComponent<HoldButton>()) return false;
                ++buttons;
                Ref<RectTransform> rect = o.getComponent<RectTransform>();
                if (!rect) {
                    ADD_FAILURE() << scene << ": " << pathOf(o) << " has no rectangle";
                    return false;
                }
                Vec3 size = rect->size(), scale = o.lossyScale();
                EXPECT_GE(std::fabs(size.x * scale.x), 88) << scene << ": " << pathOf(o);
                EXPECT_GE(std::fabs(size.y * scale.y), 88) << scene << ": " << pathOf(o);
                return false;
            },
            true);
    }
    EXPECT_GT(
        buttons,
        30);  // the consent question and the city HUD alone have more  // the consent question and the city HUD alone have more
}
