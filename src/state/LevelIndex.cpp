/*
 * Gives the level number for the mission mode and level now selected in UIController.
 */
#include "state/LevelIndex.h"

#include "frontend/UIController.h"

int LevelIndex::current() { return of(UIController::SelectedMissionMode, UIController::SelectedLevel); }
