#pragma once
// The free-ride result panel: pays the fare plus bonuses for the car's condition and the time left
// each time it is shown, and sends the player back to roaming.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class PlayerController;
class Text;
class UIManager;

class FreeModeSuccess : public Behaviour {
public:
    Ref<Text> passengerSatisfaction;
    Ref<Text> remainingTimeBonus;
    Ref<Text> reward;
    Ref<Text> totalCash;
    Ref<PlayerController> player;
    Ref<UIManager> ui_manager;

    // The most each bonus pays, for a whole health bar and for the whole countdown left.
    static constexpr float kHealthBonus = 20;
    static constexpr float kTimeBonus = 5;

    void onEnable() override;
    void onStart() override;
    void BackButtun();

    // part / whole x most, truncated; 0 when there is no whole to measure against.
    static int bonus(float part, float whole, float most);

private:
    void pay();
};
