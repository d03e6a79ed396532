/*
 * The lit light is worked out from the ticks elapsed since switch-on rather than advanced frame by
 * frame, so a slow frame cannot make the pattern drift.
 */
#include "platform/vehicle/PoliceLights.h"

#include <algorithm>

#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

void PoliceLights::onUpdate() {
    if (!lightActive) {
        wasActive_ = false;
        if (litIndex != -1) show(-1);
        return;
    }
    if (!wasActive_) {
        wasActive_ = true;
        since_ = Time::ticks();
    }
    // Counted on game ticks, so the pattern repeats exactly from one run to the next.
    const std::int64_t every = std::max<std::int64_t>(1, Time::toTicks(flashInterval));
    // At least two steps, so a bar with a single light blinks: step 1 matches no light and leaves
    // it dark.
    const std::int64_t count = std::max<std::int64_t>(2, static_cast<std::int64_t>(lights.size()));
    const int lit = static_cast<int>(((Time::ticks() - since_) / every) % count);
    if (lit != litIndex) show(lit);
}

// An index that matches no light, such as -1, hides them all; empty references are skipped.
void PoliceLights::show(int index) {
    litIndex = index;
    for (std::size_t i = 0; i < lights.size(); ++i)
        if (SceneObject* o = lights[i].get()) o->setActive(static_cast<int>(i) == index);
}

REGISTER_CLASS(PoliceLights, Behaviour) {
    c.field("lightActive", &PoliceLights::lightActive);
    c.field("flashInterval", &PoliceLights::flashInterval);
    c.field("lights", &PoliceLights::lights);
    c.field("litIndex", &PoliceLights::litIndex);
}
