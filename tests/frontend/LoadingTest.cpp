// The loading panel: the mode's panel and heading, a bar that fills a step a frame, and the
// continue button loading the mode's gameplay scene a tenth of a second later.
#include <gtest/gtest.h>

#include "FreshRun.h"
#include "ScratchScenes.h"
#include "frontend/Loading.h"
#include "frontend/UIController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/Constants.h"

namespace {
struct LoadingTest : ::testing::Test {
    FreshRun run;
    ScratchScenes scenes{"GamePlay", "Offroad GamePlay", "Village GamePlay"};
    Engine engine;
    Loading* loading = nullptr;
    Image* bar = nullptr;

    // The main menu with the panel hidden, as the vehicle screen finds it.
    SceneObject& menu() {
        auto& panel = engine.createObject("LoadingPanel");
        panel.setActive(false);
        loading = &panel.addComponent<Loading>();
        loading->ProgressBarPanel = childObject(engine, panel, "BarPanel", true);
        bar = &engine.createObject("Bar", loading->ProgressBarPanel.get()).addComponent<Image>();
        bar->setFillAmount(0);
        loading->ProgressBarSlider = Ref<Image>(bar);
        loading->continueBtn = childObject(engine, panel, "Continue", false);
        loading->freemode = childObject(engine, panel, "Free", false);
        loading->careerMode = childObject(engine, panel, "Career", false);
        loading->levelNo = Ref<Text>(&engine.createObject("Heading", &panel).addComponent<Text>());
        return panel;
    }
};
}  // namespace

TEST_F(LoadingTest, ShowsTheHeadingAndTheModePanelAndFillsInAHundredFrames) {
    UIController::SelectedLevel = 7;
    Constants::gameMode = Constants::GameMode::Career;
    SceneObject& panel = menu();
    panel.setActive(true);
    EXPECT_TRUE(loading->careerMode->activeSelf());
    EXPECT_FALSE(loading->freemode->activeSelf());
    engine.runFrame();
    EXPECT_EQ(loading->levelNo->text, "level # 7");

    int frames = 1;
    while (!loading->continueBtn->activeSelf() && frames < 200) {
        EXPECT_LT(bar->fillAmount(), 1.0f);
        engine.runFrame();
        ++frames;
    }
    // A float sum of 0.01 steps falls just short of 1 after a hundred, so one more frame may be needed.
    EXPECT_GE(frames, 100);
    EXPECT_LE(frames, 101);
    EXPECT_FALSE(loading->ProgressBarPanel->activeSelf());
    EXPECT_FALSE(loading->isProgBarStart);

    // Enabled again with a full bar: the continue button is there on the first frame.
    panel.setActive(false);
    loading->continueBtn->setActive(false);
    panel.setActive(true);
    engine.runFrame();
    EXPECT_TRUE(loading->continueBtn->activeSelf());
}

TEST_F(LoadingTest, ContinueLoadsTheModesSceneATenthOfASecondLater) {
    struct Case {
        Constants::GameMode mode;
        const char* scene;
        bool freePanel;
    };
    for (Case c : {Case{Constants::GameMode::Career, "GamePlay", false},
                   {Constants::GameMode::Free, "GamePlay", true},
                   {Constants::GameMode::Offroad, "Offroad GamePlay", true},
                   {Constants::GameMode::Village, "Village GamePlay", true}}) {
        SCOPED_TRACE(c.scene);
        engine.clearAll();
        Constants::gameMode = c.mode;
        menu().setActive(true);
        EXPECT_EQ(loading->freemode->activeSelf(), c.freePanel);
        engine.runFrame();
        LogCapture log;
        loading->ContinueBtnClicked();
        engine.runFrames(5);
        EXPECT_NE(SceneManager::activeSceneName(), c.scene);  // 0.1 s is six frames
        engine.runFrame();
        EXPECT_EQ(SceneManager::activeSceneName(), c.scene);
        EXPECT_TRUE(log.contains(std::string(" Name ") + Constants::modeText(c.mode)));
    }
}
