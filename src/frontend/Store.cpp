/*
 * Plays the store's slide-in when it starts and closes it by destroying or hiding it, depending on
 * the active scene.
 */
#include "frontend/Store.h"

#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/PositionTween.h"
#include "state/SceneNames.h"

void Store::onStart() {
    if (!tweenPos) return;
    tweenPos->setEnabled(true);
    // Rewinds first, so the slide runs its whole way from the start position.
    tweenPos->resetToBeginning();
    tweenPos->playForward();
}

void Store::BackBtnClicked() {
    if (SceneManager::activeSceneName() == SceneNames::kMainMenu)
        Object::destroy(object());
    else
        object().setActive(false);
}

// Hides in whichever scene; a menu copy hidden this way is destroyed by UIController::PopUpShow.
void Store::Back_BtnClicked() { object().setActive(false); }

REGISTER_CLASS(Store, Behaviour) {
    c.field("tweenPos", &Store::tweenPos);
    c.handler("BackBtnClicked", &Store::BackBtnClicked);
    c.handler("Back_BtnClicked", &Store::Back_BtnClicked);
}
