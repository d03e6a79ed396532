#pragma once
// Fills a map with traffic: when created it picks the level's traffic setting and, for each path
// that setting names, copies car templates onto the path's first waypoint one interval apart, each
// driving the path on its own at the setting's speed.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "traffic/TrafficSettingPerLevel.h"

class PathContainer;

class TrafficGenerator : public Behaviour {
public:
    std::vector<Ref<SceneObject>> path;             // the map's paths, each with a PathContainer
    std::vector<Ref<SceneObject>> trafficVehicles;  // car templates, each with a PathFollower
    // The last one is the reverse-direction setting: never drawn at random.
    std::vector<TrafficSettingPerLevel> trafficSettingPerLevel;
    std::vector<int> reverseDirectionIndex;  // level indices that use the last setting

    void onCreate() override;

    // The level index of the current selection; -1 outside mission modes 1 to 3.
    int GetLEvelNumber() const;
    // The setting a start would use for `levelIndex` (draws at random unless it is listed).
    int chooseSetting(int levelIndex) const;

private:
    Routine SpawnTrafficForPath(Ref<PathContainer> container, PathsSetting entry, float speed);
    // The path's container when it has waypoints to drive, else null.
    PathContainer* usablePath(int pathIndex) const;
};
