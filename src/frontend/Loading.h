#pragma once
// The loading panel of the main menu: shows the level heading and the panel of the chosen mode,
// fills its bar a step a frame, then offers the button that loads the mode's gameplay scene.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Image;
class SoundController;
class Text;

class Loading : public Behaviour {
public:
    static constexpr float kFillPerFrame = 0.01f;
    static constexpr float kDelaySeconds = 0.1f;

    // Set in the scene.
    Ref<Image> ProgressBarSlider;
    Ref<SceneObject> ProgressBarPanel;
    Ref<SceneObject> continueBtn;
    Ref<SceneObject> freemode;
    Ref<SceneObject> careerMode;
    Ref<Text> levelNo;
    bool isProgBarStart = false;
    Ref<SoundController> soundController;  // looked up before the first frame

    void onEnable() override;
    void onStart() override;
    void onUpdate() override;

    void LevelNoHeadingUpdateUI();
    void ContinueBtnClicked();
    // For buttons: a scene by name (a word of digits is a build index) or by build index.
    void LoadScene(std::string str);
    void LoadScene(int str);

    Routine WaitForDelay();
};
