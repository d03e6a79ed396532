#pragma once
// One traffic setting of a map: the speed of its cars and the paths that get them.
#include <vector>

#include "platform/core/Reflect.h"
#include "traffic/PathsSetting.h"

struct TrafficSettingPerLevel {
    float vehicalSpeed = 10;  // metres per second, every car of this setting
    std::vector<PathsSetting> settingForDiffrentPath;
};

template <>
struct ValueTraits<TrafficSettingPerLevel> : RecordTraits<TrafficSettingPerLevel> {};
