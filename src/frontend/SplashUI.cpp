/*
 * Runs the splash screen until the first tap. onStart notes the label's colour and starts the
 * music; SceneChange then requests the main menu and turns the label into a steady loading notice,
 * using that saved colour.
 */
#include "frontend/SplashUI.h"

#include "audio/SoundController.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/media/Animator.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/AppServices.h"
#include "platform/ui/Text.h"
#include "state/SceneNames.h"

void SplashUI::onStart() {
    // Saved for SceneChange, because the blink may have left the label at another colour by the
    // time of the tap.
    if (Loading_txt) initialColor = Loading_txt->colour;
    soundController = Object::findSingle<SoundController>();
    if (soundController) soundController->MenuMusicPlay();
    isSceneClicked = false;
    AppServices::setKeepScreenOn(true);
}

void SplashUI::SceneChange() {
    // Further taps while the menu loads must not request it again.
    if (isSceneClicked) return;
    SceneManager::loadScene(SceneNames::kMainMenu);
    if (Text* label = Loading_txt.get()) {
        // The blink would fight the colour put back below.
        if (Ref<Animator> blink = label->object().getComponent<Animator>()) blink->setEnabled(false);
        label->colour = initialColor;
        label->text = "Loading...";
    }
    isSceneClicked = true;
}

REGISTER_CLASS(SplashUI, Behaviour) {
    c.field("soundController", &SplashUI::soundController);
    c.field("Loading_txt", &SplashUI::Loading_txt);
    c.field("isSceneClicked", &SplashUI::isSceneClicked);
    c.field("initialColor", &SplashUI::initialColor);
    c.handler("SceneChange", &SplashUI::SceneChange);
}
