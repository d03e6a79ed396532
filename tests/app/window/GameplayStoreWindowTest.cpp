// The store over the paused city, as a player opens it from the pause menu: slid in with game time
// stopped, covering the pause menu so only its own back button takes a click, which returns to the pause.
#include "WindowFixture.h"

#include "app/autoplay/CareerAutoplay.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Image.h"
#include "state/PrefKeys.h"

namespace {
class GameplayStoreWindowTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        skipSteeringQuestion();
        ASSERT_NO_FATAL_FAILURE(loadCareer(1, 1));
        frames(1, 1);
        picture();
    }
    // The object a click at the centre of `n` would press.
    SceneObject* pressedAt(const UiNode& n) {
        const UiAffine::Point c = n.centre();
        const int at = layout.handlerAt(c.x, c.y);
        return at < 0 ? nullptr : layout.nodes()[static_cast<std::size_t>(at)].object;
    }
};
}  // namespace

TEST_F(GameplayStoreWindowTest, OpensOverThePauseMenuAndBackReturnsToIt) {
    const UiNode* pause = node("PauseBtn", "Canvas");
    ASSERT_TRUE(pause);
    click(*pause);
    ASSERT_EQ(Time::timeScale(), 0.0f);
    frames(1, 1);
    picture();
    const UiNode* storeBtn = node("StoreBtn", "Pause");
    ASSERT_TRUE(storeBtn);
    click(*storeBtn);
    frames(30, 1);  // its slide-in, on unscaled time
    picture("gameplay_store");

    const UiNode* back = node("BackBtn", "Store");
    ASSERT_TRUE(back && back->image);
    EXPECT_EQ(pressedAt(*back), back->object);
    EXPECT_GT(share(box(*back, 6), rgb(back->image->colour)), 0.5f) << "the back button is not where it is laid out";
    const UiNode* home = node("HomeBtn", "Pause");
    ASSERT_TRUE(home);
    EXPECT_NE(pressedAt(*home), home->object) << "the pause menu takes clicks through the store";

    click(*back);
    EXPECT_FALSE(node("BackBtn", "Store"));
    EXPECT_TRUE(node("ResumeBtn", "Pause")) << "back on the pause menu";
    EXPECT_EQ(Time::timeScale(), 0.0f);
}
