#include "hud/TimeStopWhileShown.h"

#include "platform/core/Reflect.h"
#include "platform/core/Time.h"

void TimeStopWhileShown::onEnable() {
    foundScale = Time::timeScale();
    stopping = true;
    Time::setTimeScale(0);
}

void TimeStopWhileShown::onDisable() {
    if (!stopping) return;
    stopping = false;
    // Someone else set the scale meanwhile (a panel button that leaves the scene sets 1 before the
    // load tears this panel down): theirs stands.
    if (Time::timeScale() == 0) Time::setTimeScale(foundScale);
}

REGISTER_CLASS(TimeStopWhileShown, Behaviour) {
    c.field("foundScale", &TimeStopWhileShown::foundScale);
    c.field("stopping", &TimeStopWhileShown::stopping);
}
