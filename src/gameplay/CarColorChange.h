#pragma once
// Dresses a scene car with a random body material and stops the turning of its parts after a while.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/media/Material.h"

class MeshRenderer;
class RotationTween;

class CarColorChange : public Behaviour {
public:
    std::vector<Material> CarColorList;  // must not be empty
    Ref<MeshRenderer> bodyMesh;
    std::vector<Ref<RotationTween>> tweenRotaionList;
    float DisableTime = 0;  // seconds from start until the tweens stop

    void onStart() override;
    void ApplyRandomCarColor();
    void FinishedPoint();
};
