/*
 * Steps through a list of tasks by hiding all of them and then showing the one at the advanced
 * index.
 */
#include "gameplay/Level.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"

void Level::DisableAllTask() {
    for (const Ref<SceneObject>& task : TaskList) setActiveIfSet(task, false);
}

void Level::AssignNextTask() {
    ++localActiveTaskNo;
    // With TotalNoTask at 2 the calls show tasks 0, 1 and 2; a fourth returns here, before the
    // hiding, so task 2 stays as it is while the counter stands at 3.
    if (localActiveTaskNo > TotalNoTask) return;
    DisableAllTask();
    if (localActiveTaskNo >= static_cast<int>(TaskList.size())) {
        Log::errorf("Level on '{}': no task {} in its list of {}", object().name, localActiveTaskNo, TaskList.size());
        return;
    }
    if (const Ref<SceneObject>& task = TaskList[static_cast<std::size_t>(localActiveTaskNo)]) task->setActive(true);
}

REGISTER_CLASS(Level, Behaviour) {
    c.field("TotalNoTask", &Level::TotalNoTask);
    c.field("TaskList", &Level::TaskList);
    c.field("localActiveTaskNo", &Level::localActiveTaskNo);
    c.handler("AssignNextTask", &Level::AssignNextTask);
    c.handler("DisableAllTask", &Level::DisableAllTask);
}
