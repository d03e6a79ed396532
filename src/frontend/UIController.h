#pragma once
// The main menu controller. It holds the run-wide selection: mission mode, level and the star count
// handed to level completion. The menu's panels and buttons come with the main menu itself.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class SoundController;
class Text;

class UIController : public Behaviour {
public:
    // Run-wide selection; 1, 1 and 1 at app start, never reset by a scene change, never persisted.
    static inline int SelectedMissionMode = 1;  // 1 to 3
    static inline int SelectedLevel = 1;        // 1 to 10
    static inline int LevelStar = 1;

    Ref<Text> totalCash;  // both show the cash balance
    Ref<Text> CarCash;
    Ref<SoundController> soundController;  // the scene's single one, looked up before the first frame

    // Stores 0 to 3 as the game mode; any other number leaves it as it was.
    void modeSelection(int selectedMode);
    void PressedMissionMode(int val);
    // Writes the cash balance into both cash labels; the rewards call it after they pay.
    void UpdateTotalCashUI();
};
