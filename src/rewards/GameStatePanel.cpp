#include "rewards/GameStatePanel.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

void GameStatePanel::Coinsrewrd() { Log::error("GameStatePanel.Coinsrewrd is not built yet"); }
void GameStatePanel::disableCongratsPanel() { Log::error("GameStatePanel.disableCongratsPanel is not built yet"); }
void GameStatePanel::setLuckyLevelStatus() { Log::error("GameStatePanel.setLuckyLevelStatus is not built yet"); }

REGISTER_CLASS(GameStatePanel, Behaviour) {
    c.handler("Coinsrewrd", &GameStatePanel::Coinsrewrd);
    c.handler("disableCongratsPanel", &GameStatePanel::disableCongratsPanel);
    c.handler("setLuckyLevelStatus", &GameStatePanel::setLuckyLevelStatus);
}
