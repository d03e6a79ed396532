// The house-ad banner covers no button of any scene in the build, hidden panels and popups
// included, at the top or the bottom of the screen and on windows of the shapes phones and desktops
// have: a player can always reach the pedals and every menu with the banner up.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "FreshRun.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/HouseAdScreens.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UiLayout.h"

namespace {
struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    explicit Box(const UiNode& n) {
        for (UiAffine::Point p : n.corners()) {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
    }
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

std::string pathOf(const SceneObject& o) { return (o.parent() ? pathOf(*o.parent()) : std::string()) + "/" + o.name; }

struct Window {
    int width, height;
};
}  // namespace

TEST(HouseAdBanner, CoversNoButtonOfAnySceneAtEitherEdge) {
    FreshRun run;
    Engine engine;
    LogCapture log;  // the scenes' own start-up lines stay off the terminal
    const Window windows[] = {{1280, 720}, {1024, 768}, {2340, 1080}, {1920, 1200}};
    int checked = 0;
    for (const std::string& scene : SceneManager::buildList()) {
        ASSERT_TRUE(SceneManager::loadNow(scene)) << scene;
        for (auto position : {AdNetwork::BannerPosition::Bottom, AdNetwork::BannerPosition::Top}) {
            AdNetwork::bannerPosition = static_cast<int>(position);
            AdNetwork::bannerLoaded = AdNetwork::bannerVisible = true;
            HouseAdScreens::refresh();
            const SceneObject& ads = *HouseAdScreens::root();
            for (const Window& w : windows) {
                UiLayout shown;
                shown.update(static_cast<float>(w.width), static_cast<float>(w.height));
                int i = shown.find(*ads.findChild("Banner"));
                ASSERT_GE(i, 0);
                const UiNode& node = shown.nodes()[static_cast<std::size_t>(i)];
                const Box banner(node);
                EXPECT_NEAR(banner.x1 - banner.x0, HouseAdScreens::kBannerWidth * shown.canvasFit(node.canvas).scale,
                            0.01f);

                UiLayout everything;
                everything.updateShowingHidden(static_cast<float>(w.width), static_cast<float>(w.height));
                for (const UiNode& n : everything.nodes()) {
                    if (!(n.button || n.holdButton) || n.object->isDescendantOf(ads)) continue;
                    ++checked;
                    EXPECT_FALSE(banner.overlaps(Box(n)))
                        << scene << ": " << pathOf(*n.object) << " on " << w.width << " x " << w.height
                        << (position == AdNetwork::BannerPosition::Top ? ", banner on top" : ", banner at the bottom");
                }
            }
        }
    }
    EXPECT_GT(checked, 200);  // the city HUD and its panels alone have more than thirty buttons
}
