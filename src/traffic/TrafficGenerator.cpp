/*
 * Chooses one traffic setting for the level and starts a spawn routine for each of its entries
 * whose path is usable. GetLEvelNumber feeds chooseSetting, whose result indexes
 * trafficSettingPerLevel, and usablePath filters the entries before a routine starts. The routines
 * then run side by side, each waiting, drawing a template, copying it to the first waypoint and
 * giving the copy its path and speed.
 */
#include "traffic/TrafficGenerator.h"

#include <algorithm>

#include "frontend/UIController.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/paths/PathContainer.h"
#include "platform/paths/PathFollower.h"
#include "state/LevelIndex.h"

void TrafficGenerator::onCreate() {
    if (path.empty() || trafficVehicles.empty()) return;
    const int settingIndex = chooseSetting(GetLEvelNumber());
    // An empty settings list ends here: chooseSetting then returns -1 for a listed level and 0 for
    // another, and both are out of range.
    if (settingIndex < 0 || settingIndex >= static_cast<int>(trafficSettingPerLevel.size())) return;
    const TrafficSettingPerLevel& setting = trafficSettingPerLevel[settingIndex];
    for (std::size_t e = 0; e < setting.settingForDiffrentPath.size(); ++e) {
        const PathsSetting& entry = setting.settingForDiffrentPath[e];
        // A path that is missing, has no container or has no waypoints cannot take cars either.
        if (PathContainer* container = usablePath(entry.pathIndex)) {
            startRoutine(SpawnTrafficForPath(Ref<PathContainer>(container), entry, setting.vehicalSpeed));
        } else {
            Log::errorf("Path Not Exist level= {}, setting index ={}", settingIndex, e);
        }
    }
}

int TrafficGenerator::GetLEvelNumber() const {
    return LevelIndex::ofOrNone(UIController::SelectedMissionMode, UIController::SelectedLevel);
}

int TrafficGenerator::chooseSetting(int levelIndex) const {
    const int count = static_cast<int>(trafficSettingPerLevel.size());
    // A level index of -1 gets no special treatment: it draws like other unlisted levels unless -1
    // itself is listed.
    if (std::find(reverseDirectionIndex.begin(), reverseDirectionIndex.end(), levelIndex) !=
        reverseDirectionIndex.end())
        return count - 1;
    // The last setting runs the loops the other way; only the listed levels get it.
    return count >= 2 ? Random::range(0, count - 1) : 0;
}

PathContainer* TrafficGenerator::usablePath(int pathIndex) const {
    if (pathIndex < 0 || pathIndex >= static_cast<int>(path.size())) return nullptr;
    SceneObject* p = path[pathIndex].get();
    if (!p) return nullptr;
    PathContainer* container = p->getComponent<PathContainer>().get();
    // Spawning reads waypoint 0, so a container without waypoints is turned down here.
    return container && container->count() > 0 ? container : nullptr;
}

// The entry is taken by value because the routine outlives the loop that started it and needs its
// own copy across the waits.
Routine TrafficGenerator::SpawnTrafficForPath(Ref<PathContainer> container, PathsSetting entry, float speed) {
    for (int i = 1; i <= entry.number_Of_vhecals_For_this_Path; ++i) {
        // The wait comes before the attempt, so three attempts at 5 seconds fall at about 5, 10
        // and 15 seconds. A failed attempt uses up its turn and is not repeated.
        co_await seconds(entry.timeIntervalForSpawning);
        const int draws = static_cast<int>(entry.vehicalIndexes.size());
        // An empty list has nothing to draw: every attempt is an index out of bounds.
        const int k = draws > 0 ? entry.vehicalIndexes[Random::range(0, draws)] : -1;
        const SceneObject* templ =
            k >= 0 && k < static_cast<int>(trafficVehicles.size()) ? trafficVehicles[k].get() : nullptr;
        // Catches an index out of range and a list slot that holds no template. Only this attempt
        // is lost, since the next may draw a good index.
        if (!templ) {
            Log::error("Vehical index out of bounds ");
            continue;
        }
        // The path may have gone with its scene object while we waited.
        SceneObject* start = container ? container->waypoint(0) : nullptr;
        // Without its path no later attempt could succeed either, so the whole routine ends
        // instead of skipping one turn.
        if (!start) {
            Log::errorf("TrafficGenerator: the path of a spawn has no first waypoint any more");
            co_return;
        }
        Ref<SceneObject> car = Object::instantiate(*templ, start->position(), start->rotation(), &object());
        if (!car) continue;
        Ref<PathFollower> follower = car->getComponent<PathFollower>();
        if (!follower) {
            Log::errorf("TrafficGenerator: traffic car '{}' has no PathFollower", car->name);
            continue;
        }
        follower->path = container;
        follower->speed = speed;
    }
}

REGISTER_CLASS(TrafficGenerator, Behaviour) {
    c.field("path", &TrafficGenerator::path);
    c.field("trafficVehicles", &TrafficGenerator::trafficVehicles);
    c.field("trafficSettingPerLevel", &TrafficGenerator::trafficSettingPerLevel);
    c.field("reverseDirectionIndex", &TrafficGenerator::reverseDirectionIndex);
    c.handler("GetLEvelNumber", &TrafficGenerator::GetLEvelNumber);
    c.handler("chooseSetting", &TrafficGenerator::chooseSetting);
}
