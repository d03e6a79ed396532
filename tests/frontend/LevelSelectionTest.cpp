// Unlock counts and stars per level in the store.
#include <gtest/gtest.h>

#include "FreshRun.h"

#include "frontend/LevelSelection.h"
#include "frontend/UIController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace {
// No engine or scene is needed here, because the counts are static functions working on the store
// and on UIController's selection.
struct LevelSelectionTest : ::testing::Test {
    FreshRun run;
};
}  // namespace

TEST_F(LevelSelectionTest, CompletingTheHighestUnlockedLevelUnlocksTheNext) {
    struct Case {
        int unlocked, completed, after;
    };
    // Only completing the highest unlocked level moves the count: 3 of 3 gives 4, while replaying
    // level 2 leaves 3. Ten is the ceiling, so 9 goes to 10 and 10 stays.
    for (Case c : {Case{3, 3, 4}, {3, 2, 3}, {10, 10, 10}, {9, 9, 10}}) {
        Prefs::current().setInt("MissionMode_1", c.unlocked);
        // SetTotalUnlockLevels() takes no arguments, so the mode and level have to be selected
        // before it is called.
        UIController::SelectedMissionMode = 1;
        UIController::SelectedLevel = c.completed;
        LevelSelection::SetTotalUnlockLevels();
        EXPECT_EQ(LevelSelection::GetTotalUnlockLevels(), c.after) << c.unlocked << " " << c.completed;
    }
    // Mission modes are independent.
    EXPECT_FALSE(Prefs::current().hasKey("MissionMode_2"));
}

TEST_F(LevelSelectionTest, StarsAddUpCappedAtThreeOnlyWhenTheRunBeatsTheRecord) {
    struct Case {
        int recorded, result, after;
    };
    UIController::SelectedMissionMode = 1;
    UIController::SelectedLevel = 4;
    // A better result is added to the record and does not replace it: 1 followed by 2 gives 3. An
    // equal or lower one changes nothing, so 2 and 2 stays 2, and 3 and 1 stays 3.
    for (Case c : {Case{0, 2, 2}, {1, 2, 3}, {2, 2, 2}, {3, 3, 3}, {3, 1, 3}}) {
        // The key carries the mode and then the level, so it must match the 1 and 4 selected
        // above.
        Prefs::current().setInt("MissionModeStars_1_4", c.recorded);
        UIController::LevelStar = c.result;
        LevelSelection::SetTotalStarsInEachLevel(c.result);
        EXPECT_EQ(LevelSelection::GetTotalStarsInEachLevel(4), c.after) << c.recorded << " " << c.result;
    }
}

TEST_F(LevelSelectionTest, InitializeCreatesTheUnlockCountOnce) {
    LevelSelection screen;
    UIController::SelectedMissionMode = 2;
    // A missing count reads as 0, which differs from the 1 that Initialize() stores.
    EXPECT_EQ(LevelSelection::GetTotalUnlockLevels(), 0);
    screen.Initialize();
    EXPECT_EQ(Prefs::current().getInt("MissionMode_2"), 1);
    // A second Initialize() must keep this 5. Writing 1 again would lock levels the player had
    // already opened.
    Prefs::current().setInt("MissionMode_2", 5);
    screen.Initialize();
    EXPECT_EQ(Prefs::current().getInt("MissionMode_2"), 5);
}

namespace {
// The level screen with ten buttons (a button, a face and an unlocked marker each), six objective
// objects, the description panel, the level panel and the play button.
struct LevelScreenTest : ::testing::Test {
    // Declared before the engine, so it is set up first and outlives the engine when the test is
    // torn down.
    FreshRun run;
    Engine engine;
    LevelSelection* screen = nullptr;

    // Stored counts and the selected mode must be in place before this is called, because the
    // screen reads them as it starts.
    LevelSelection& make(int buttons = 10, int objectives = 6) {
        auto& o = engine.createObject("LevelScreen");
        // Kept inactive while its fields are filled, so the screen doesn't start with empty lists.
        o.setActive(false);
        screen = &o.addComponent<LevelSelection>();
        // The first three faces are for unlocked buttons and the fourth marks a locked one.
        screen->LevelImgList = {"face0", "face1", "face2", "locked"};
        for (int i = 0; i < buttons; ++i) {
            auto& level = engine.createObject("Level" + std::to_string(i + 1), &o);
            level.addComponent<Button>();
            level.addComponent<Image>();
            // The marker is the button's only child, which is why the tests read it as child(0).
            // It starts hidden, so a visible one is the screen's doing.
            childObject(engine, level, "Unlocked", false);
            screen->levelList.emplace_back(&level);
        }
        screen->DiscriptionPanel = childObject(engine, o, "Description", true);
        for (int i = 0; i < objectives; ++i)
            screen->totalObjectivesList.push_back(childObject(engine, *screen->DiscriptionPanel, "Objective", true));
        screen->LevelUIPanel = childObject(engine, o, "Panel", true);
        // Neither y nor z is 0, so the test of the back button can see that 25 is kept and 7 is
        // cleared.
        screen->LevelUIPanel->setLocalPosition({0, 25, 7});
        screen->playBtn = childObject(engine, o, "Play", true);
        o.setActive(true);
        engine.runFrame();
        return *screen;
    }
    static std::string face(const Ref<SceneObject>& level) { return level->getComponent<Image>()->sprite; }
    static bool interactable(const Ref<SceneObject>& level) { return level->getComponent<Button>()->interactable; }
    // Counts each object's own switch, so the number holds even while the description panel around
    // them is hidden.
    int objectivesShown() const {
        int n = 0;
        for (const auto& o : screen->totalObjectivesList) n += o->activeSelf();
        return n;
    }
};
}  // namespace

TEST_F(LevelScreenTest, UnlockedButtonsCycleThroughTheThreeFacesAndTheRestAreLocked) {
    UIController::SelectedMissionMode = 2;
    Prefs::current().setInt("MissionMode_2", 4);
    make();
    const char* faces[] = {"face0", "face1", "face2", "face0"};
    // Four are unlocked, so index 3 is the first to wrap round to face0 and index 4 is the first
    // locked button.
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(face(screen->levelList[i]), i < 4 ? faces[i] : "locked");
        EXPECT_EQ(interactable(screen->levelList[i]), i < 4);
        EXPECT_EQ(screen->levelList[i]->child(0)->activeSelf(), i < 4);
    }
    // make() leaves this panel showing, so finding it hidden means the screen closed it on
    // starting.
    EXPECT_FALSE(screen->DiscriptionPanel->activeSelf());
}

TEST_F(LevelScreenTest, AFreshMissionModeShowsLevelOneOnly) {
    UIController::SelectedMissionMode = 3;
    make();
    EXPECT_EQ(Prefs::current().getInt("MissionMode_3"), 1);
    EXPECT_TRUE(interactable(screen->levelList[0]));
    EXPECT_FALSE(interactable(screen->levelList[1]));
}

TEST_F(LevelScreenTest, AStoredCountBeyondTheButtonsUnlocksWhatThereIsWithAnError) {
    Prefs::current().setInt("MissionMode_1", 25);
    // Capturing begins before make(), because the mismatch is reported while the screen starts.
    LogCapture log;
    make(6);
    for (const auto& level : screen->levelList) EXPECT_TRUE(interactable(level));
    EXPECT_TRUE(log.containsError("level buttons"));
    // Too few faces: the buttons still lock and unlock, their faces stay as they were.
    screen->LevelImgList = {"only"};
    screen->CheckToUpdateLevelsUnlock();
    EXPECT_EQ(face(screen->levelList[0]), "face0");
    EXPECT_TRUE(log.containsError("level faces"));
}

TEST_F(LevelScreenTest, TheDescriptionShowsTheLevelsObjectiveCount) {
    make();
    struct Case {
        int missionMode, level, shown;
    };
    // Mode 4 has no list; level 11 is past the list; 5 of level 4 fits the six objects.
    for (Case c : {Case{2, 3, 4}, {2, 4, 5}, {1, 1, 4}, {4, 2, 0}, {1, 11, 0}, {3, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.missionMode << " " << c.level);
        UIController::SelectedMissionMode = c.missionMode;
        screen->LevelObjectiveDescription(c.level);
        // The cases share the same objects, so going from 5 shown to 4 and then to 0 requires the
        // surplus ones to be switched off.
        EXPECT_EQ(objectivesShown(), c.shown);
        // The panel opens even when there are no objectives to show, as for level 0.
        EXPECT_TRUE(screen->DiscriptionPanel->activeSelf());
    }
    // More objectives than objects: as many as there are, with an error line.
    screen->HardModeNoOfTask[0] = 9;
    UIController::SelectedMissionMode = 3;
    LogCapture log;
    screen->LevelObjectiveDescription(1);
    EXPECT_EQ(objectivesShown(), 6);
    EXPECT_TRUE(log.containsError("objectives"));
}

TEST_F(LevelScreenTest, BackSlidesThePanelAsideAndHidesTheObjectivesATenthOfASecondLater) {
    make();
    screen->LevelsClick(6);
    EXPECT_EQ(UIController::SelectedLevel, 6);
    // The level comes from the argument and not from the 6 just selected. Level 2 shows five
    // objectives, the number checked below.
    screen->LevelObjectiveDescription(2);
    screen->BackBtnClicked();
    EXPECT_FALSE(screen->DiscriptionPanel->activeSelf());
    EXPECT_FALSE(screen->playBtn->activeSelf());
    EXPECT_EQ(screen->LevelUIPanel->localPosition(), (Vec3{440, 25, 0}));
    // A tenth of a second is six frames, so after five the objectives are still on and the next
    // frame clears them.
    engine.runFrames(5);
    EXPECT_EQ(objectivesShown(), 5);
    engine.runFrame();
    EXPECT_EQ(objectivesShown(), 0);
}
