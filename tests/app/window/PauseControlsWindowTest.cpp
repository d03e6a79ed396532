// The steering choice opened from the pause menu: the pause panel's words hidden under it, and the
// choice made returning to the pause menu with the game still stopped.
#include "WindowFixture.h"

#include "platform/core/Time.h"

namespace {
class PauseControlsWindowTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        clickSettleFrames = 2;
        skipSteeringQuestion();
        ASSERT_NO_FATAL_FAILURE(loadCareer(1, 1));
        frames(1, 1);
        picture();
    }
};
}  // namespace

TEST_F(PauseControlsWindowTest, TheChoiceHidesThePauseTitleAndReturnsToThePause) {
    clickNamed("PauseBtn", "Canvas");
    const UiNode* paused = node("Title", "Pause");
    ASSERT_TRUE(paused);
    const Box title = box(*paused);
    clickNamed("ControlsBtn", "Pause");
    picture("steering_over_pause");
    const UiNode* question = node("Title", "ControlSettings");
    ASSERT_TRUE(question);
    // The pause title's box above the question's: one even shade, no letters showing through.
    const Box above{title.x0, title.y0, title.x1, std::min(title.y1, box(*question).y0)};
    ASSERT_GT(above.y1 - above.y0, 10);
    const Rgb middle = pixel((above.x0 + above.x1) / 2, above.y0 + 2);
    EXPECT_GT(share(above, middle, 0.04f), 0.99f) << "the pause title shows through";

    clickNamed("ButtonsBtn", "ControlSettings");
    EXPECT_FALSE(node("ButtonsBtn", "ControlSettings")) << "the choice closed";
    EXPECT_TRUE(node("ResumeBtn", "Pause")) << "back on the pause menu";
    EXPECT_EQ(Time::timeScale(), 0.0f);
}
