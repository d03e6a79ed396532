/*
 * Registers a traffic setting's speed and path list by name.
 */
#include "traffic/TrafficSettingPerLevel.h"

REGISTER_RECORD(TrafficSettingPerLevel) {
    r.field("vehicalSpeed", &TrafficSettingPerLevel::vehicalSpeed);
    r.field("settingForDiffrentPath", &TrafficSettingPerLevel::settingForDiffrentPath);
}
