#pragma once
// A limousine with the vehicle controller's default tuning, standing on a flat road of 4 km square
// (not yet settled on its springs).
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

inline VehicleController& flatRoadLimo(Engine& engine) {
    SceneObject& road = engine.createObject("Road");
    road.setPosition({0, -0.5f, 0});
    road.addComponent<BoxCollider>().setSize({4000, 1, 4000});
    SceneObject& o = engine.createObject("Limo");
    o.setPosition({0, 0.05f, 0});
    auto& body = o.addComponent<BoxCollider>();
    body.setSize({1.9f, 1.0f, 5.6f});
    body.setCentre({0, 0.95f, 0});
    o.addComponent<Rigidbody>();
    return o.addComponent<VehicleController>();
}
