#include "vehicle/HealthManager.h"

#include "platform/core/Log.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/media/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {
// How long a hit obstacle stays harmless, so one lasting contact is not paid for every step.
constexpr float kIgnoreSeconds = 1.5f;
constexpr const char* kHurdles = "Hurdles";
constexpr const char* kUntagged = "Untagged";
constexpr const char* kPedestrianController = "Civilian";
}  // namespace

void HealthManager::onStart() { ResetHealth(); }

void HealthManager::ResetHealth() {
    setActiveIfSet(smoke, false);
    currentHeath = totalHeath;
    // The bar clamps, so any total of a point or more reads as full.
    if (HeathImage) HeathImage->setFillAmount(totalHeath);
    if (HeathText) HeathText->text = "100 %";
}

float HealthManager::SetHeath(const Collision& coll) {
    if (!coll.collider) return currentHeath;
    return countHit(coll.object(), Ref<Collider>(coll.collider));
}

float HealthManager::SetHeath(Ref<SceneObject> hit) {
    if (!hit) return currentHeath;
    return countHit(*hit, hit->getComponent<Collider>());
}

float HealthManager::countHit(SceneObject& hit, Ref<Collider> hitCollider) {
    currentHeath -= 1;
    hit.tag = kUntagged;
    startRoutine(ActiveOtherCollider(kHurdles, Ref<SceneObject>(hit), hitCollider));

    if (auto animator = hit.getComponent<Animator>(); animator && animator->controller == kPedestrianController)
        currentHeath = 0;

    setActiveIfSet(smoke, currentHeath <= 1);

    if (currentHeath <= 0) {
        currentHeath = 0;
        if (HeathImage) HeathImage->setFillAmount(0);
        if (HeathText) HeathText->text = "0 %";
    } else {
        if (HeathImage) HeathImage->setFillAmount(currentHeath / totalHeath);
        if (HeathText) HeathText->text = formatGeneral(currentHeath / totalHeath * 100) + " %";
    }
    return currentHeath;
}

Routine HealthManager::ActiveOtherCollider(std::string tag, Ref<SceneObject> other, Ref<Collider> otherCollider) {
    co_await seconds(kIgnoreSeconds);
    // The obstacle may have gone with its scene part in the meantime.
    if (!other) co_return;
    other->tag = tag;
    // Switching it off and on ends the contact, so a car still touching it collides afresh.
    if (otherCollider) {
        otherCollider->disable();
        otherCollider->enable();
    }
}

REGISTER_CLASS(HealthManager, Behaviour) {
    c.field("HeathText", &HealthManager::HeathText);
    c.field("HeathImage", &HealthManager::HeathImage);
    c.field("totalHeath", &HealthManager::totalHeath);
    c.field("smoke", &HealthManager::smoke);
    c.field("currentHeath", &HealthManager::currentHeath);
    c.handler("SetHeath", static_cast<float (HealthManager::*)(Ref<SceneObject>)>(&HealthManager::SetHeath));
    c.handler("ResetHealth", &HealthManager::ResetHealth);
}
