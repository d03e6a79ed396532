// The main menu's mode and mission mode choices.
#include <gtest/gtest.h>

#include "FreshRun.h"
#include "audio/SoundController.h"
#include "frontend/UIController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/media/AudioSource.h"
#include "platform/prefs/MemoryPrefs.h"
#include "state/Constants.h"

TEST(UIController, ModeChoicesStoreZeroToThreeLogTheModeAndAlwaysClick) {
    FreshRun run;
    Engine engine;
    auto& soundObject = engine.createObject("Sound");
    auto& source = soundObject.addComponent<AudioSource>();
    auto& sound = soundObject.addComponent<SoundController>();
    sound.btn_sound_clip = "click";
    auto& menu = engine.createObject("Menu").addComponent<UIController>();
    menu.soundController = Ref<SoundController>(&sound);

    LogCapture log;
    menu.modeSelection(1);
    EXPECT_EQ(Constants::gameMode, Constants::GameMode::Free);
    EXPECT_TRUE(log.contains(" Name Free"));
    menu.modeSelection(3);
    EXPECT_TRUE(log.contains(" Village Village"));
    menu.modeSelection(4);
    EXPECT_EQ(Constants::gameMode, Constants::GameMode::Village);
    EXPECT_EQ(source.history.size(), 3u);  // the button sound every time

    menu.PressedMissionMode(2);
    EXPECT_EQ(UIController::SelectedMissionMode, 2);
    EXPECT_TRUE(log.contains("SelectedMissionMode 2"));
}
