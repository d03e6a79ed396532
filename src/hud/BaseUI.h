#pragma once
// The button operations shared by the pause, game over and level complete panels: replay, home,
// resume, the control scheme popup and the store.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class SoundController;
class UIManager;

class BaseUI : public Behaviour {
public:
    // Looked up before the first frame; the game over and level complete panels skip the look-up.
    Ref<SoundController> soundController;
    Ref<UIManager> uiManager;

    void onStart() override;

    void Replay();
    void Home();
    void Resume();
    void VehicleSettingsClicked();
    void StoreBtnClicked();

protected:
    void clickSound();
};
