#pragma once
// The level screen of the main menu: ten level buttons for the chosen mission mode, the first ones
// unlocked, the chosen level, and a panel of the level's objectives. Its static operations keep each
// mission mode's unlock count and each level's stars in the store.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"

class SoundController;
class Text;
class UIController;

class LevelSelection : public Behaviour {
public:
    static constexpr int kLevels = 10;
    static constexpr int kUnlockedFaces = 3;  // faces 0 to 2 go to unlocked levels in turn
    static constexpr int kLockedFace = 3;
    static constexpr float kBackSlideX = 440;
    static constexpr float kObjectivesHideSeconds = 0.1f;

    // Three star objects of one level.
    struct Stars {
        std::string name;
        std::vector<Ref<SceneObject>> totalStar;
    };

    // Set in the scene.
    std::vector<Ref<SceneObject>> levelList;  // level 1 first: a button, an image, the unlocked marker as child 0
    std::vector<std::string> LevelImgList;    // sprites: three unlocked faces, then the locked one
    int LocalCounter = 0;
    std::vector<Stars> levelwiseStars;
    std::vector<int> EasyModeNoOfTask{4, 5, 4, 5, 4, 5, 4, 5, 4, 5};
    std::vector<int> MediumModeNoOfTask{4, 5, 4, 5, 4, 5, 4, 5, 4, 5};
    std::vector<int> HardModeNoOfTask{4, 5, 4, 5, 4, 5, 4, 5, 4, 5};
    std::vector<Ref<SceneObject>> totalObjectivesList;
    Ref<SceneObject> LevelUIPanel;
    Ref<SceneObject> playBtn;
    Ref<SceneObject> DiscriptionPanel;
    Ref<Text> levelNumber;
    // Looked up before the first frame.
    Ref<UIController> uiController;
    Ref<SoundController> soundController;

    // "MissionMode_" + mission mode, 0 when absent.
    static int GetTotalUnlockLevels();
    // After a level is completed: completing the highest unlocked level (below 10) unlocks the next.
    static void SetTotalUnlockLevels();
    static int GetTotalStarsInEachLevel(int levelno);
    // Records old + newVal, capped at 3, when the run's star count beats the old value.
    static void SetTotalStarsInEachLevel(int newVal);

    void onEnable() override;
    void onStart() override;

    // Creates the unlock count (1) of the selected mission mode when it is absent.
    void Initialize();
    void CheckToUpdateLevelsUnlock();
    void LevelsClick(int val);
    void LevelObjectiveDescription(int val);
    void BackBtnClicked();
    void DisableAllStars();
    void PlayBtnClicked() {}

    Routine WaitForDelay(int val);

private:
    // The objectives of level `val` in the selected mission mode; 0 outside the lists.
    int objectiveCount(int val) const;
    void hideObjectives();
};

template <>
struct ValueTraits<LevelSelection::Stars> : RecordTraits<LevelSelection::Stars> {};
