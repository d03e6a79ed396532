#pragma once
// A hint label: shows a random hint each time it is enabled; on the game over panel the upgrade
// hint comes up as often as three ordinary hints together.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

class GameOverHints : public Behaviour {
public:
    std::vector<std::string> text;
    std::string upgradeText = "upgrade vehicles ";
    bool isGameOver = true;

    void onEnable() override;

private:
    // Extra draws past the hints that land on the upgrade hint.
    static constexpr int kUpgradeWeight = 3;
};
