#pragma once
// The options panel: on/off buttons for music and sound effects and the choice of driving controls,
// each stored at once.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Image;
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

private:
    void clickSound();
    void showSchemeFaces(bool tilt);
};
