// The rate-us prompt across app runs: never on the first, a second after start on later runs, on
// every fourth request, and never again once rated; kept across loads on its own.
#include <gtest/gtest.h>

#include "FreshRun.h"
#include "ScratchScenes.h"
#include "frontend/RateUS_Popup.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/AppServices.h"

namespace {
// Each test plays one or more app runs against a real Engine, advancing time frame by frame and
// reading the result from the popups, the preference store and the static instance. startRun
// builds the prompt and points `rate` at it. restart replaces the engine but leaves the store
// alone, so stored keys are what one run passes to the next. After restart `rate` refers to a
// destroyed component until startRun is called again.
struct RateUS_PopupTest : ::testing::Test {
    FreshRun run;
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    RateUS_Popup* rate = nullptr;

    // One app run: the prompt created on its own root, its two popups hidden.
    RateUS_Popup& startRun() {
        auto& o = engine->createObject("RateUs");
        // Kept inactive while it is wired, so both popup references are set before activation.
        o.setActive(false);
        rate = &o.addComponent<RateUS_Popup>();
        rate->popUp = childObject(*engine, o, "Prompt", false);
        rate->popUpDefault = childObject(*engine, o, "PromptAtStart", false);
        o.setActive(true);
        return *rate;
    }
    // The app quits and starts again on the same store.
    void restart() {
        // The old engine goes first, so the statics are reset while no engine is alive and the new
        // one begins with them clean.
        engine.reset();
        Reflect::resetStatics();
        engine = std::make_unique<Engine>();
    }
};
}  // namespace

TEST_F(RateUS_PopupTest, TheFirstRunNeverPromptsAndTheSecondPromptsASecondAfterStart) {
    startRun();
    engine->runFrames(60);
    EXPECT_EQ(Prefs::current().getInt("isPlayedOnce"), 1);
    EXPECT_FALSE(rate->popUpDefault->activeSelf());

    restart();
    startRun();
    // A second is 60 frames here: after 59 the prompt is still hidden, and the single frame below
    // brings it up.
    engine->runFrames(59);
    EXPECT_FALSE(rate->popUpDefault->activeSelf());
    engine->runFrame();
    EXPECT_TRUE(rate->popUpDefault->activeSelf());
    rate->btnNoClick();  // stores nothing: the prompt comes back next run
    EXPECT_FALSE(Prefs::current().hasKey("isRated"));

    restart();
    startRun();
    engine->runFrames(60);
    EXPECT_TRUE(rate->popUpDefault->activeSelf());
    rate->btnRateClick();
    EXPECT_FALSE(rate->popUpDefault->activeSelf());
    EXPECT_EQ(AppServices::openedUrls.back(), "market://details?id=" + AppServices::appIdentifier());
    EXPECT_EQ(Prefs::current().getInt("isRated"), 1);

    restart();
    startRun();
    engine->runFrames(60);
    // Eight requests are two full rounds of four, so a prompt that ignored isRated would have
    // shown.
    for (int i = 0; i < 8; ++i) rate->CheckRateUS();
    EXPECT_FALSE(rate->popUpDefault->activeSelf());
    EXPECT_FALSE(rate->popUp->activeSelf());
}

TEST_F(RateUS_PopupTest, EveryFourthRequestShowsThePrompt) {
    startRun();
    for (int i = 0; i < 3; ++i) rate->CheckRateUS();
    EXPECT_FALSE(rate->popUp->activeSelf());
    rate->CheckRateUS();
    EXPECT_TRUE(rate->popUp->activeSelf());
    // The count returns to 0 as the prompt shows, so the next round again needs four requests.
    EXPECT_EQ(rate->rateUScount, 0);
    rate->btnNoClick();
    for (int i = 0; i < 3; ++i) rate->CheckRateUS();
    EXPECT_FALSE(rate->popUp->activeSelf());
    rate->CheckRateUS();
    EXPECT_TRUE(rate->popUp->activeSelf());
}

TEST_F(RateUS_PopupTest, OneKeptPromptAndALaterCopyRemovesItselfWithoutCheckingAgain) {
    ScratchScenes scenes{"Next"};
    Prefs::current().setInt("isPlayedOnce", 1);
    RateUS_Popup& first = startRun();
    EXPECT_EQ(RateUS_Popup::instance.get(), &first);
    // A Ref tests false once its object is destroyed, so the copy can still be asked about after
    // the frames have run.
    Ref<SceneObject> copy(&engine->createObject("RateUsCopy"));
    copy->addComponent<RateUS_Popup>();
    engine->runFrames(60);
    EXPECT_FALSE(copy);
    ASSERT_TRUE(SceneManager::loadNow("Next"));
    ASSERT_TRUE(RateUS_Popup::instance);
    EXPECT_EQ(RateUS_Popup::instance.get(), &first);
}

TEST_F(RateUS_PopupTest, APromptInsideAnotherTreeLeavesItRatherThanKeepingTheWholeTree) {
    ScratchScenes scenes{"Next"};
    auto& menu = engine->createObject("MenuCanvas");
    menu.setActive(false);
    auto& prompt = engine->createObject("RateUs", &menu);
    prompt.addComponent<RateUS_Popup>();
    // Capturing starts before the menu is activated, because activation is what logs the error.
    LogCapture log;
    menu.setActive(true);
    EXPECT_TRUE(log.containsError("not a root"));
    Ref<SceneObject> menuRef(&menu);
    ASSERT_TRUE(SceneManager::loadNow("Next"));
    EXPECT_FALSE(menuRef);
    ASSERT_TRUE(RateUS_Popup::instance);
    EXPECT_EQ(RateUS_Popup::instance->object().parent(), nullptr);
}
