// The rate-us prompt of a second run as a player sees it: over the whole menu, its question readable and
// its two buttons on top where a click lands, and "Later" closing it.
#include "WindowFixture.h"

#include "platform/core/Clock.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/DateCodec.h"
#include "state/PrefKeys.h"

namespace {
class RateUsWindowTest : public WindowFixture {};
}  // namespace

TEST_F(RateUsWindowTest, TheStartOfRunPromptCoversTheMenuWithItsButtonsOnTop) {
    // Played before and not rated; the day's bonus already taken, so only the prompt comes up. The
    // prompt kept from the fixture's load makes its start-of-run check a second after it was made.
    Prefs::current().setInt(PrefKeys::kIsPlayedOnce, 1);
    skipDailyBonus();
    ASSERT_TRUE(SceneManager::loadNow("MainMenu"));
    frames(30, 1);
    EXPECT_FALSE(node("Rate", "PromptAtStart")) << "the prompt comes a second after the start";
    frames(45, 1);
    picture("rate_us");
    const UiNode* title = node("Title", "PromptAtStart");
    ASSERT_TRUE(title && title->text);
    EXPECT_GT(share(box(*title), rgb(title->text->colour), 0.25f), 0.02f) << "the question is not drawn";
    for (const char* name : {"Rate", "No"}) {
        SCOPED_TRACE(name);
        const UiNode* n = node(name, "PromptAtStart");
        ASSERT_TRUE(n && n->image);
        const UiAffine::Point c = n->centre();
        const int at = layout.handlerAt(c.x, c.y);
        ASSERT_GE(at, 0);
        EXPECT_EQ(layout.nodes()[static_cast<std::size_t>(at)].object, n->object) << "something else lies over it";
        EXPECT_GT(share(box(*n, 6), rgb(n->image->colour)), 0.5f) << "its face";
    }
    // Nothing of the menu is pressed through it.
    const UiNode* modes = node("Mode0");
    ASSERT_TRUE(modes);
    const UiAffine::Point m = modes->centre();
    const int under = layout.handlerAt(m.x, m.y);
    EXPECT_TRUE(under < 0 || layout.nodes()[static_cast<std::size_t>(under)].object != modes->object);

    click(*node("No", "PromptAtStart"));
    frames(2, 1);
    EXPECT_FALSE(node("Rate", "PromptAtStart")) << "Later closes it";
}
