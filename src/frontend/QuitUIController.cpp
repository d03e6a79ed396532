/*
 * Answers the two buttons of a quit question: yes ends the app, no only frees unused resources,
 * and both play the button sound first when onStart found a SoundController.
 */
#include "frontend/QuitUIController.h"

#include "audio/SoundController.h"
#include "platform/core/Reflect.h"
#include "platform/services/AppServices.h"

void QuitUIController::onStart() { soundController = Object::findSingle<SoundController>(); }

void QuitUIController::YesPressed() {
    if (soundController) soundController->ButtonSoundPlay();
    AppServices::quit();
}

// Leaves the panel as it is; closing it is not done here.
void QuitUIController::NoPressed() {
    if (soundController) soundController->ButtonSoundPlay();
    AppServices::releaseUnusedResources();
}

REGISTER_CLASS(QuitUIController, Behaviour) {
    c.field("soundController", &QuitUIController::soundController);
    c.handler("YesPressed", &QuitUIController::YesPressed);
    c.handler("NoPressed", &QuitUIController::NoPressed);
}
