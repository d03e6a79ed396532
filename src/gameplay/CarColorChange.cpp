/*
 * On start gives the body a randomly picked material and schedules, by handler name, the call that
 * switches the rotation tweens off.
 */
#include "gameplay/CarColorChange.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Reflect.h"
#include "platform/media/MeshRenderer.h"
#include "platform/ui/RotationTween.h"

void CarColorChange::onStart() {
    ApplyRandomCarColor();
    // The name has to stay the same as the one registered as a handler at the end.
    invoke("FinishedPoint", DisableTime);
}

void CarColorChange::ApplyRandomCarColor() {
    if (CarColorList.empty()) {
        Log::errorf("CarColorChange on '{}': no body materials to choose from", object().name);
        return;
    }
    // The size serves as an upper bound that is itself left out: three materials give 0, 1 or 2.
    int index = Random::range(0, static_cast<int>(CarColorList.size()));
    if (bodyMesh) bodyMesh->setMaterial(CarColorList[static_cast<std::size_t>(index)]);
}

void CarColorChange::FinishedPoint() {
    for (const Ref<RotationTween>& t : tweenRotaionList)
        if (t) t->setEnabled(false);
}

REGISTER_CLASS(CarColorChange, Behaviour) {
    c.field("CarColorList", &CarColorChange::CarColorList);
    c.field("bodyMesh", &CarColorChange::bodyMesh);
    c.field("tweenRotaionList", &CarColorChange::tweenRotaionList);
    c.field("DisableTime", &CarColorChange::DisableTime);
    c.handler("ApplyRandomCarColor", &CarColorChange::ApplyRandomCarColor);
    c.handler("FinishedPoint", &CarColorChange::FinishedPoint);
}
