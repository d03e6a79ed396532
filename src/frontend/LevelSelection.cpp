#include "frontend/LevelSelection.h"

#include <algorithm>

#include "frontend/UIController.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/prefs/Prefs.h"
#include "state/PrefKeys.h"

int LevelSelection::GetTotalUnlockLevels() {
    return Prefs::current().getInt(PrefKeys::missionMode(UIController::SelectedMissionMode), 0);
}

void LevelSelection::SetTotalUnlockLevels() {
    if (UIController::SelectedLevel > 9) return;
    int unlocked = GetTotalUnlockLevels();
    if (UIController::SelectedLevel == unlocked)
        Prefs::current().setInt(PrefKeys::missionMode(UIController::SelectedMissionMode), unlocked + 1);
}

int LevelSelection::GetTotalStarsInEachLevel(int levelno) {
    return Prefs::current().getInt(PrefKeys::missionModeStars(UIController::SelectedMissionMode, levelno), 0);
}

void LevelSelection::SetTotalStarsInEachLevel(int newVal) {
    int old = GetTotalStarsInEachLevel(UIController::SelectedLevel);
    if (UIController::LevelStar <= old) return;
    Prefs::current().setInt(PrefKeys::missionModeStars(UIController::SelectedMissionMode, UIController::SelectedLevel),
                            std::min(3, old + newVal));
}

void LevelSelection::Initialize() {
    std::string key = PrefKeys::missionMode(UIController::SelectedMissionMode);
    if (!Prefs::current().hasKey(key)) Prefs::current().setInt(key, 1);
}

void LevelSelection::LevelsClick(int) { Log::error("LevelSelection.LevelsClick is not built yet"); }

REGISTER_CLASS(LevelSelection, Behaviour) {
    c.staticOp("GetTotalUnlockLevels", &LevelSelection::GetTotalUnlockLevels);
    c.staticOp("SetTotalUnlockLevels", &LevelSelection::SetTotalUnlockLevels);
    c.staticOp("GetTotalStarsInEachLevel", &LevelSelection::GetTotalStarsInEachLevel);
    c.staticOp("SetTotalStarsInEachLevel", &LevelSelection::SetTotalStarsInEachLevel);
    c.handler("Initialize", &LevelSelection::Initialize);
    c.handler("LevelsClick", &LevelSelection::LevelsClick);
}
