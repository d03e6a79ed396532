#pragma once
// The options panel: on/off buttons for music and sound effects and the choice of driving controls,
// each stored at once; and the window's own settings (size, full screen, tilt, the volumes) with their
// values.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/services/SoundVolume.h"

class Image;
class Text;
class SoundController;

class OptionsUIController : public Behaviour {
public:
    // Set in the scene: sprites of the two faces, and the images that wear them.
    std::string btnOn_Img;
    std::string btnOff_Img;
    Ref<Image> music_Img;
    Ref<Image> sound_Img;
    std::string checkboxOn;
    std::string checkboxOff;
    Ref<Image> tilt_Img;
    Ref<Image> button_Img;
    Ref<Image> consent_Img;  // the ads consent switch, on while personalised ads are allowed
    // The window's settings: their value labels and the full-screen switch.
    Ref<Text> windowSize_Txt;
    Ref<Image> fullscreen_Img;
    Ref<Text> tiltSensitivity_Txt;
    Ref<Text> tiltDeadzone_Txt;
    Ref<Text> volume_Txt;
    Ref<Text> musicVolume_Txt;
    Ref<Text> effectsVolume_Txt;
    // Looked up before the first frame.
    Ref<SoundController> soundController;

    void onStart() override;

    void setBtns();
    void VehicleControlsUpdateUI();
    void MusicClicked();
    void SoundClicked();
    void CheckBoxClicked(std::string val);
    void BackPressed();
    // Changes the answer to the start-up's consent question, as that question promises.
    void ConsentClicked();
    void ConsentUpdateUI();
    void WindowSizeClicked();
    void FullscreenClicked();
    // One step up (`direction` 1) or down (-1).
    void TiltSensitivityClicked(int direction);
    void TiltDeadzoneClicked(int direction);
    void VolumeClicked(int direction);
    void MusicVolumeClicked(int direction);
    void EffectsVolumeClicked(int direction);
    void WindowSettingsUpdateUI();

private:
    void clickSound();
    void stepVolume(SoundVolume which, int direction);
    void showSchemeFaces(bool tilt);
};
