#pragma once
// The splash screen: starts the menu music, keeps the screen awake and goes on to the main menu on
// the first tap.
#include "platform/core/Behaviour.h"
#include "platform/core/Colour.h"
#include "platform/core/Ref.h"

class SoundController;
class Text;

class SplashUI : public Behaviour {
public:
    Ref<SoundController> soundController;  // looked up before the first frame
    Ref<Text> Loading_txt;                 // set in the scene; its animator blinks it until the tap
    bool isSceneClicked = false;
    Colour initialColor;

    void onStart() override;

    void SceneChange();
};
