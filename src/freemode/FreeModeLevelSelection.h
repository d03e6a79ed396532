#pragma once
// The ride offer panel of the free modes: names the fare of a ride, or says it needs a better car,
// and starts or declines it.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class levelLimoSimulator;
class levelLimoSimulator_FreeMode;
class PlayerController;
class Text;
class UIManager;

class FreeModeLevelSelection : public Behaviour {
public:
    static inline Ref<FreeModeLevelSelection> instance;

    Ref<SceneObject> FreeModeObjects;  // hidden while a ride runs
    Ref<SceneObject> PickPassenger;    // the fare and the accept choice
    Ref<SceneObject> upgradeVehical;   // the notice that the ride needs a better car
    Ref<Text> price;
    Ref<UIManager> uiManager;  // the HUD that owns this offer panel; set by the HUD when it is created
    Ref<levelLimoSimulator_FreeMode> currentLevel;  // the ride on offer or under way
    bool _isFromCall = false;
    Ref<PlayerController> playerInitial;

    // Fares are drawn from [kFareLow, kFareHigh).
    static constexpr int kFareLow = 100;
    static constexpr int kFareHigh = 300;

    void DisplayFreeModeSelection(Ref<levelLimoSimulator_FreeMode> levelFreeMode, bool isFromCall);
    void btnYesClicke();
    void btnNoClick();

    // The passenger mission of the ride on offer or under way; empty when there is none, or when
    // its ride point names no level that carries one.
    Ref<levelLimoSimulator> currentMission() const;

private:
    void giveCarBack();
};
