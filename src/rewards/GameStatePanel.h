#pragma once
// The lucky-level bonus: some level numbers carry a one-time cash prize. The panel names the next
// unclaimed lucky level, unlocks its bonus button on the copy shown after clearing that level, and
// pays a random prize once per slot. It also offers cash for a rewarded video.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Button;
class Image;
class SoundController;
class Text;

class GameStatePanel : public Behaviour {
public:
    std::vector<int> luckyLevels;  // level numbers, slot 0 first
    int selectedLevel = 0;
    int levelStatus = 0;
    int currentLuckyLevel = 0;
    int luckyIndex = 0;
    int luckyNo = 0;
    bool isLevelClearState = false;  // the copy shown after a cleared level
    Ref<Text> ref_BonusText;
    Ref<Text> ref_bonusMsg;
    Ref<Button> ref_Bonus_btn;
    Ref<SceneObject> ref_congratsPanel;
    Ref<SceneObject> ref_HandPointing;  // optional
    Ref<SceneObject> ref_Locker;        // optional
    Ref<Image> ref_inventory;
    std::vector<std::string> ref_inventorySprites;
    Ref<SoundController> soundController;  // the scene's single one, looked up before the first frame

    void onStart() override;

    void setLuckyLevelStatus();
    void updateBonusStatus();
    void bonusClick();
    void showRewardPOP();
    void disableCongratsPanel();
    void Reward();
    void Coinsrewrd();
    void openStore() {}

    static constexpr int kVideoReward = 100;

private:
    // Whether setLuckyLevelStatus found an unclaimed slot at or above the selected level.
    bool hasLuckySlot_ = false;
    bool slotUnclaimed(int slot) const;
};
