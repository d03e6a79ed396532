#include "rewards/FreeCashPanel.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

void FreeCashPanel::CollectTimerReward() { Log::error("FreeCashPanel.CollectTimerReward is not built yet"); }
void FreeCashPanel::ClosePanel(std::string) { Log::error("FreeCashPanel.ClosePanel is not built yet"); }

REGISTER_CLASS(FreeCashPanel, Behaviour) {
    c.handler("CollectTimerReward", &FreeCashPanel::CollectTimerReward);
    c.handler("ClosePanel", &FreeCashPanel::ClosePanel);
}
