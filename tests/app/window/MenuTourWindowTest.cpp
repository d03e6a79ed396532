// The front-end tour in the window: a second on each screen, so a person can follow it, every button
// it presses drawn on top where a finger would press it, and the run ending in the first level.
#include "WindowFixture.h"

#include <map>
#include <sstream>

#include "gameplay/LevelManager.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"

namespace {
// The draw flag is true on frames 20, 40, 60 and so on: with steps of 1/60 second, three times in
// each simulated second.
constexpr int kDrawEvery = 20;

class MenuTourWindowTest : public WindowFixture {
protected:
    // Opens the host with its own options instead of calling the base SetUp, so the tour begins at
    // the game's start.
    void SetUp() override {
        HostOptions o;
        o.prefsPath = ":memory:";
        o.autoplayMenu = true;  // from the game's own start
        open(o);
    }
};
}  // namespace

TEST_F(MenuTourWindowTest, LingersOnEachScreenWithItsButtonOnTopAndEndsInTheFirstLevel) {
    struct Press {
        std::string path;
        double at;  // unscaled seconds
    };
    std::vector<Press> presses;
    std::map<std::string, int> shots;
    int frame = 0;
    std::ostringstream out;
    const int code = host->runMenuTour(
        out, [&] { return host->frame(1.0 / 60, ++frame % kDrawEvery == 0); },
        [&](const std::string& path) {
            // Recorded before the checks below, so a press whose button isn't found still counts
            // in the timing.
            presses.push_back({path, Time::realTime()});
            // Without a slash rfind gives npos, and npos + 1 wraps to 0, which keeps the whole
            // path as the name.
            const std::string name = path.substr(path.rfind('/') + 1);
            // The count is read before it rises: a first press of "Close" gives tour_Close, each
            // later one tour_Close_again.
            picture(("tour_" + name + (shots[name]++ ? "_again" : "")).c_str());
            layout.update(static_cast<float>(w), static_cast<float>(h));
            SceneObject* o = nullptr;
            // Matches by name alone and doesn't stop at the first hit, so among active buttons
            // sharing a name the last in the layout is taken.
            for (const UiNode& n : layout.nodes())
                if (n.object->name == name && n.object->activeInHierarchy() && n.button) o = n.object;
            // A failure here leaves only this callback; the tour itself runs on.
            ASSERT_TRUE(o) << path << " is not drawn";
            const int at = layout.find(*o);
            const UiNode& n = layout.nodes()[static_cast<std::size_t>(at)];
            const UiAffine::Point c = n.centre();
            EXPECT_EQ(layout.handlerAt(c.x, c.y), at) << path << ": something else lies over it";
            // A labelled button shows its face; the splash's tap target is see-through by design.
            if (n.image && n.image->colour.a > 0.5f && n.image->sprite == "button") {
                EXPECT_GT(share(box(n, 6), rgb(n.image->colour)), 0.4f) << path << ": its face is not seen";
            }
        });
    EXPECT_EQ(code, 0) << out.str();
    ASSERT_GE(presses.size(), 8u) << out.str();
    // Starts at the second press, as the first has none before it; the 1e-6 absorbs rounding in
    // the subtraction.
    for (std::size_t i = 1; i < presses.size(); ++i)
        EXPECT_GE(presses[i].at - presses[i - 1].at, MenuTour::kWatchableSeconds - 1e-6)
            << presses[i].path << " came too soon after " << presses[i - 1].path;
    const std::string lines = out.str();
    // Each screen is searched for from the start of the log, so this proves it was reported, not
    // in which order.
    for (const char* screen :
         {"screen: Startup, the consent question", "screen: Splash", "screen: MainMenu, mode choice",
          "screen: MainMenu, daily bonus", "screen: MainMenu, showroom", "screen: MainMenu, loading",
          "screen: GamePlay, level 1 of mission mode 1"})
        EXPECT_NE(lines.find(screen), std::string::npos) << screen << "\n" << lines;
    EXPECT_EQ(SceneManager::activeSceneName(), "GamePlay");
    Ref<LevelManager> levels = Object::findSingle<LevelManager>();
    ASSERT_TRUE(levels);
    EXPECT_TRUE(levels->currlevel);
}

TEST_F(MenuTourWindowTest, ClosingTheWindowEndsTheTourAsThePlayersChoice) {
    int frame = 0;
    std::ostringstream out;
    const int code = host->runMenuTour(out, [&] {
        // Queued before frame 30 runs, half a simulated second in; the limit of 31 below allows
        // one more frame for the tour to stop.
        if (++frame == 30) {
            SDL_Event e{};
            e.type = SDL_QUIT;
            SDL_PushEvent(&e);
        }
        return host->frame(1.0 / 60, false);
    });
    EXPECT_EQ(code, 0);
    EXPECT_LE(frame, 31) << "the tour went on after the window closed";
    EXPECT_EQ(out.str().find("screen: Splash"), std::string::npos);
}
