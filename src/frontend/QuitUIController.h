#pragma once
// The quit confirmation panel of the main menu.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class SoundController;

class QuitUIController : public Behaviour {
public:
    Ref<SoundController> soundController;  // looked up before the first frame

    void onStart() override;

    void YesPressed();
    void NoPressed();
};
