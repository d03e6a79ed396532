#pragma once
// A task-list holder: shows one task of its list at a time.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Level : public Behaviour {
public:
    int TotalNoTask = 0;  // the index of the last task
    std::vector<Ref<SceneObject>> TaskList;
    int localActiveTaskNo = -1;  // -1: no task yet

    void AssignNextTask();
    void DisableAllTask();
};
