#include "frontend/RateUS_Popup.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

void RateUS_Popup::Defaultpopup() { Log::error("RateUS_Popup.Defaultpopup is not built yet"); }
void RateUS_Popup::SetGameAsRated() { Log::error("RateUS_Popup.SetGameAsRated is not built yet"); }
void RateUS_Popup::CheckRateUS() { Log::error("RateUS_Popup.CheckRateUS is not built yet"); }

REGISTER_CLASS(RateUS_Popup, Behaviour) {
    c.staticField("instance", &RateUS_Popup::instance);
    c.handler("Defaultpopup", &RateUS_Popup::Defaultpopup);
    c.handler("SetGameAsRated", &RateUS_Popup::SetGameAsRated);
    c.handler("CheckRateUS", &RateUS_Popup::CheckRateUS);
}
