// The splash screen: menu music and a screen kept awake at start, and one tap leading to the menu.
#include <gtest/gtest.h>

#include "FreshRun.h"
#include "ScratchScenes.h"
#include "audio/SoundController.h"
#include "frontend/SplashUI.h"
#include "platform/core/Engine.h"
#include "platform/media/Animator.h"
#include "platform/media/AudioSource.h"
#include "platform/services/AppServices.h"
#include "platform/ui/Text.h"

TEST(SplashUI, StartsTheMenuMusicAndOnlyTheFirstTapLoadsTheMenu) {
    FreshRun run;
    ScratchScenes scenes{"MainMenu"};
    Engine engine;
    auto& sound = engine.createObject("Sound");
    auto& source = sound.addComponent<AudioSource>();
    sound.addComponent<SoundController>().menu_music_clip = "menu";

    auto& splash = engine.createObject("Splash");
    auto& label = engine.createObject("Label", &splash).addComponent<Text>();
    // The label has this colour before the first frame, and the tap must bring it back whatever
    // the blink has made of it.
    label.colour = {1, 0.5f, 0, 1};
    auto& blink = label.object().addComponent<Animator>();
    auto& ui = splash.addComponent<SplashUI>();
    ui.Loading_txt = Ref<Text>(&label);
    engine.runFrame();
    EXPECT_EQ(source.clip, "menu");
    EXPECT_TRUE(AppServices::keepsScreenOn());

    label.colour = {1, 1, 1, 0.2f};  // mid-blink
    ui.SceneChange();
    EXPECT_TRUE(engine.loadPending());
    EXPECT_EQ(label.text, "Loading...");
    EXPECT_FALSE(blink.enabled());
    EXPECT_EQ(label.colour, (Colour{1, 0.5f, 0, 1}));

    // A marker text: a second tap that was acted on would overwrite it with "Loading...".
    label.text = "tapped again";
    ui.SceneChange();
    EXPECT_EQ(label.text, "tapped again");
    engine.runFrame();
    EXPECT_EQ(SceneManager::activeSceneName(), "MainMenu");
}

TEST(SplashUI, WorksWithoutASoundControllerOrLabel) {
    FreshRun run;
    ScratchScenes scenes{"MainMenu"};
    Engine engine;
    auto& ui = engine.createObject("Splash").addComponent<SplashUI>();
    engine.runFrame();
    ui.SceneChange();
    // The tap still registers and loads the menu although there is no label to change.
    EXPECT_TRUE(ui.isSceneClicked);
    engine.runFrame();
    EXPECT_EQ(SceneManager::activeSceneName(), "MainMenu");
}
