/*
 * Pauses a traffic car while tagged colliders are in its trigger zone and resumes it after a
 * delay. Counted entries raise insideCount and pause the follower; the exit that brings the count
 * to zero schedules Delay, which resumes it. An entry during that wait cancels the pending resume.
 */
#include "traffic/TrafficController.h"

#include <algorithm>

#include "audio/SoundController.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/paths/PathFollower.h"
#include "platform/physics/Collider.h"
#include "state/Tags.h"

void TrafficController::onStart() {
    // The zone is a child of the car, so the follower is looked up on the parent.
    if (SceneObject* car = object().parent()) follower = car->getComponent<PathFollower>();
    soundController = Object::findSingle<SoundController>();
}

bool TrafficController::haltsFor(const Collider& other) {
    const std::string& tag = other.object().tag;
    return tag == Tags::kPlayer || tag == Tags::kTrafficVehicle;
}

void TrafficController::onTriggerEnter(Collider& other) {
    if (haltsFor(other)) {
        ++insideCount;
        // A resume not yet run would drive the car into what just came in.
        cancelInvoke("Delay");
        Log::debug(" Traffic enter Collider with  Player");
        if (soundController) soundController->TrafficSound();
        if (follower) follower->pause();
    }
    Log::debug(" Traffic enter Collider with ....");
}

void TrafficController::onTriggerExit(Collider& other) {
    if (!haltsFor(other)) return;
    Log::debug(" Traffic exit collision with Player");
    // With two cars inside, the first exit leaves 1 and the car stays halted; the second gives 0
    // and starts the timer. The clamp keeps an exit without a counted entry from making the count
    // negative.
    insideCount = std::max(0, insideCount - 1);
    if (insideCount == 0) invoke("Delay", kResumeDelay);
}

void TrafficController::Delay() {
    if (follower) follower->resume();
}

REGISTER_CLASS(TrafficController, Behaviour) {
    c.field("follower", &TrafficController::follower);
    c.field("soundController", &TrafficController::soundController);
    c.field("insideCount", &TrafficController::insideCount);
    // invoke and cancelInvoke use this same string, so a rename has to change all three.
    c.handler("Delay", &TrafficController::Delay);
}
