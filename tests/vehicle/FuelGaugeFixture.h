#pragma once
// The HUD's fuel gauge as the tank expects it, added to a tree built off-line: the bar under the
// first child's first child, the number on the third child.
#include <memory>

#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

struct FuelGauge {
    SceneObject* gauge = nullptr;
    Image* bar = nullptr;
    Text* number = nullptr;

    static FuelGauge addTo(SceneObject& hud) {
        FuelGauge g;
        g.gauge = &hud.adoptChild(std::make_unique<SceneObject>("FuelGauge"));
        auto& back = g.gauge->adoptChild(std::make_unique<SceneObject>("Back"));
        g.bar = static_cast<Image*>(
            &back.adoptChild(std::make_unique<SceneObject>("Bar")).attach(std::make_unique<Image>()));
        g.gauge->adoptChild(std::make_unique<SceneObject>("Icon"));
        g.number = static_cast<Text*>(
            &g.gauge->adoptChild(std::make_unique<SceneObject>("Number")).attach(std::make_unique<Text>()));
        return g;
    }
};
