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
#include "platform/prefs/Prefs.h"
#include "platform/ui/UiLayout.h"
#include "state/Constants.h"
#include "state/PrefKeys.h"
#include "state/SceneNames.h"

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

// The banner loaded and displayed at that edge; the house ads' root.
const SceneObject& showBanner(AdNetwork::BannerPosition position) {
    AdNetwork::bannerPosition = static_cast<int>(position);
    AdNetwork::bannerLoaded = AdNetwork::bannerVisible = true;
    HouseAdScreens::refresh();
    return *HouseAdScreens::root();
}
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
            const SceneObject& ads = showBanner(position);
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

// The gameplay HUD keeps a strip along the bottom edge for the banner: the banner lies inside it,
// and nothing the HUD shows while driving (the dashboard with the speedometer, the countdown, the
// driving controls, the fuel gauge and minimap of the free modes) reaches into it.
TEST(HouseAdBanner, FitsTheStripTheHudKeepsClearWhileDriving) {
    struct Case {
        const char* scene;
        Constants::GameMode mode;
    };
    const Case cases[] = {{SceneNames::kGamePlay, Constants::GameMode::Career},
                          {SceneNames::kGamePlay, Constants::GameMode::Free},
                          {SceneNames::kOffroadGamePlay, Constants::GameMode::Offroad},
                          {SceneNames::kVillageGamePlay, Constants::GameMode::Village}};
    const Window windows[] = {{1280, 720}, {960, 720}, {2340, 1080}};
    for (const Case& c : cases) {
        FreshRun run;
        Engine engine;
        LogCapture log;
        Prefs::current().setInt(PrefKeys::kControlsPopUpOnceShow, 1);
        Constants::gameMode = c.mode;
        ASSERT_TRUE(SceneManager::loadNow(c.scene)) << c.scene;
        engine.runFrames(2);
        SceneObject* hud = engine.findRoot("Canvas");
        ASSERT_TRUE(hud);
        SceneObject* strip = hud->findChild("BannerStrip");
        ASSERT_TRUE(strip) << c.scene << ": the HUD keeps no strip for the banner";
        // Every widget that comes and goes while driving, shown at once.
        for (const char* shown : {"Timer", "FuelGauge"})
            if (SceneObject* o = hud->findChild(shown)) o->setActive(true);
        const SceneObject& ads = showBanner(AdNetwork::BannerPosition::Bottom);
        for (const Window& w : windows) {
            UiLayout shown;
            shown.update(static_cast<float>(w.width), static_cast<float>(w.height));
            const std::string where = std::string(c.scene) + " on " + std::to_string(w.width) + " x " +
                                      std::to_string(w.height);
            const int b = shown.find(*ads.findChild("Banner")), s = shown.find(*strip);
            ASSERT_GE(b, 0);
            ASSERT_GE(s, 0);
            const Box banner(shown.nodes()[static_cast<std::size_t>(b)]);
            const Box kept(shown.nodes()[static_cast<std::size_t>(s)]);
            EXPECT_TRUE(kept.x0 <= banner.x0 + 0.5f && banner.x1 <= kept.x1 + 0.5f && kept.y0 <= banner.y0 + 0.5f &&
                        banner.y1 <= kept.y1 + 0.5f)
                << where << ": the banner does not fit the strip";
            int drawn = 0;
            for (const UiNode& n : shown.nodes()) {
                if (!n.object->isDescendantOf(*hud) || n.object == strip) continue;
                if (!(n.image || n.text || n.button || n.holdButton)) continue;
                ++drawn;
                EXPECT_FALSE(kept.overlaps(Box(n))) << where << ": " << pathOf(*n.object) << " reaches into the strip";
            }
            EXPECT_GT(drawn, 15) << where;
        }
    }
}
