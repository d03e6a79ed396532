#pragma once
// The level screen of the main menu. Its static operations keep each mission mode's unlock count
// and each level's stars in the store; the screen itself comes with the main menu.
#include "platform/core/Behaviour.h"

class LevelSelection : public Behaviour {
public:
    // "MissionMode_" + mission mode, 0 when absent.
    static int GetTotalUnlockLevels();
    // After a level is completed: completing the highest unlocked level (below 10) unlocks the next.
    static void SetTotalUnlockLevels();
    static int GetTotalStarsInEachLevel(int levelno);
    // Records old + newVal, capped at 3, when the run's star count beats the old value.
    static void SetTotalStarsInEachLevel(int newVal);

    // Creates the unlock count (1) of the selected mission mode when it is absent.
    void Initialize();
    void LevelsClick(int level);
};
