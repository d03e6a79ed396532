/*
 * Runs the options screen: the setting buttons change a stored choice, redraw what shows it and
 * ask for a click sound. Starting fills the faces and labels from the present settings, and stores
 * music and sound as on where no choice exists yet. Music, sound, the control scheme and consent
 * are each drawn on their own, while the window, tilt and volume settings belong to WindowOptions
 * and are redrawn together by one method. No setting is cached here, so a redraw shows what the
 * store or WindowOptions reports.
 */
#include "frontend/OptionsUIController.h"

#include "frontend/WindowOptions.h"
#include "platform/ui/Text.h"

#include "audio/SoundController.h"
#include "platform/core/Reflect.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/AppServices.h"
#include "platform/ui/Image.h"
#include "rewards/AdsManager.h"
#include "state/Constants.h"
#include "state/PrefKeys.h"

namespace {
// An image that is not set is skipped, so a screen may leave out a control without breaking the
// rest.
void wear(const Ref<Image>& image, const std::string& sprite) {
    if (image) image->sprite = sprite;
}

void show(const Ref<Text>& label, std::string value) {
    if (label) label->text = std::move(value);
}
}  // namespace

void OptionsUIController::onStart() {
    setBtns();
    soundController = Object::findSingle<SoundController>();
    VehicleControlsUpdateUI();
    ConsentUpdateUI();
    WindowSettingsUpdateUI();
}

void OptionsUIController::clickSound() {
    if (soundController) soundController->ButtonSoundPlay();
}

void OptionsUIController::setBtns() {
    // A missing key is tested apart from its value, so that a first run stores a definite choice
    // and later runs only read it.
    if (Prefs::current().hasKey(PrefKeys::kMusic)) {
        wear(music_Img, Constants::isMusicOn() ? btnOn_Img : btnOff_Img);
    } else {
        // Here 0 means on and 1 means off, as the faces set beside these calls show. The stored
        // number therefore runs opposite to isMusicOn, and the sound setting works the same way.
        Constants::setMusic(0);
        wear(music_Img, btnOn_Img);
    }
    if (Prefs::current().hasKey(PrefKeys::kSound)) {
        wear(sound_Img, Constants::isSoundOn() ? btnOn_Img : btnOff_Img);
    } else {
        Constants::setSound(0);
        wear(sound_Img, btnOn_Img);
    }
}

// The two boxes act as a pair with exactly one ticked, so both are redrawn for either choice.
void OptionsUIController::showSchemeFaces(bool tilt) {
    wear(tilt_Img, tilt ? checkboxOn : checkboxOff);
    wear(button_Img, tilt ? checkboxOff : checkboxOn);
}

// A stored value other than tilt shows as buttons, which matches how CheckBoxClicked stores it.
void OptionsUIController::VehicleControlsUpdateUI() { showSchemeFaces(Constants::GetVehicleControl() == "tilt"); }

void OptionsUIController::MusicClicked() {
    // The setting and its face change even in a scene without a sound controller.
    if (Constants::isMusicOn()) {
        wear(music_Img, btnOff_Img);
        // Stored before the controller is called, so music code that consults the setting finds
        // the new one. The other branch keeps the same order.
        Constants::setMusic(1);
        if (soundController) soundController->StopMusicCheck();
    } else {
        wear(music_Img, btnOn_Img);
        Constants::setMusic(0);
        if (soundController) soundController->MenuMusicPlay();
    }
    clickSound();
}

// Unlike MusicClicked, this gives the controller no start or stop call; only the setting and its
// face change.
void OptionsUIController::SoundClicked() {
    if (Constants::isSoundOn()) {
        wear(sound_Img, btnOff_Img);
        Constants::setSound(1);
    } else {
        wear(sound_Img, btnOn_Img);
        Constants::setSound(0);
    }
    // Comes after the change, so the click is requested under the new setting whether sound was
    // turned on or off.
    clickSound();
}

void OptionsUIController::CheckBoxClicked(std::string val) {
    // Picks a scheme instead of toggling, so clicking the same box twice leaves it chosen. The
    // match is exact: an argument such as Tilt selects buttons.
    const bool tilt = val == "tilt";
    showSchemeFaces(tilt);
    Constants::SetVehicleControl(tilt ? "tilt" : "buttons");
    clickSound();
}

namespace {
// The choice is kept as text and only the exact word true counts. Other text reads as not given,
// so the next click grants consent.
bool consentGiven() { return Prefs::current().getString(PrefKeys::kConsentValue) == "true"; }
}  // namespace

void OptionsUIController::ConsentUpdateUI() { wear(consent_Img, consentGiven() ? btnOn_Img : btnOff_Img); }

void OptionsUIController::ConsentClicked() {
    const bool granted = !consentGiven();
    // storeConsent is called on the class, not on an instance, so the choice can be recorded in a
    // scene that has no ads manager.
    if (AdsManager::Instance)
        AdsManager::Instance->ChangeConsent(granted);
    else
        AdsManager::storeConsent(granted);
    // Reads the store again instead of using granted, so the face follows the recorded choice.
    ConsentUpdateUI();
    clickSound();
}

// Redraws the whole group whichever setting changed, so the click methods need not know which
// label belongs to their setting.
void OptionsUIController::WindowSettingsUpdateUI() {
    show(windowSize_Txt, WindowOptions::sizeText());
    wear(fullscreen_Img, WindowOptions::fullscreen() ? btnOn_Img : btnOff_Img);
    show(tiltSensitivity_Txt, WindowOptions::sensitivityText());
    show(tiltDeadzone_Txt, WindowOptions::deadzoneText());
    show(volume_Txt, WindowOptions::volumeText());
    show(musicVolume_Txt, WindowOptions::volumeText(SoundVolume::Music));
    show(effectsVolume_Txt, WindowOptions::volumeText(SoundVolume::Effects));
}

void OptionsUIController::WindowSizeClicked() {
    // The change must come before the redraw, because the label text is read back from
    // WindowOptions; the other order would show the old size. The methods below follow the same
    // pattern.
    WindowOptions::cycleWindowSize();
    WindowSettingsUpdateUI();
    clickSound();
}

void OptionsUIController::FullscreenClicked() {
    WindowOptions::toggleFullscreen();
    WindowSettingsUpdateUI();
    clickSound();
}

void OptionsUIController::TiltSensitivityClicked(int direction) {
    // The direction is handed on as it came, with no check of its sign or size here; the label
    // then shows the value that resulted.
    WindowOptions::stepTiltSensitivity(direction);
    WindowSettingsUpdateUI();
    clickSound();
}

void OptionsUIController::TiltDeadzoneClicked(int direction) {
    WindowOptions::stepTiltDeadzone(direction);
    WindowSettingsUpdateUI();
    clickSound();
}

// Shared by the three volume handlers, which differ only in the channel they name. The click comes
// last, once the new volume has been set and shown.
void OptionsUIController::stepVolume(SoundVolume which, int direction) {
    WindowOptions::stepVolume(which, direction);
    WindowSettingsUpdateUI();
    clickSound();
}

void OptionsUIController::VolumeClicked(int direction) { stepVolume(SoundVolume::All, direction); }
void OptionsUIController::MusicVolumeClicked(int direction) { stepVolume(SoundVolume::Music, direction); }
void OptionsUIController::EffectsVolumeClicked(int direction) { stepVolume(SoundVolume::Effects, direction); }

// Neither hides the screen nor stores anything, since each setting was applied when its own button
// was pressed.
void OptionsUIController::BackPressed() {
    clickSound();
    AppServices::releaseUnusedResources();
}

// stepVolume, showSchemeFaces and clickSound are not registered, so callers by name reach them
// only through the handlers listed here. The quoted names are separate from the C++ ones: renaming
// a method alone leaves the name that callers use unchanged.
REGISTER_CLASS(OptionsUIController, Behaviour) {
    c.field("btnOn_Img", &OptionsUIController::btnOn_Img);
    c.field("btnOff_Img", &OptionsUIController::btnOff_Img);
    c.field("music_Img", &OptionsUIController::music_Img);
    c.field("sound_Img", &OptionsUIController::sound_Img);
    c.field("checkboxOn", &OptionsUIController::checkboxOn);
    c.field("checkboxOff", &OptionsUIController::checkboxOff);
    c.field("tilt_Img", &OptionsUIController::tilt_Img);
    c.field("button_Img", &OptionsUIController::button_Img);
    c.field("consent_Img", &OptionsUIController::consent_Img);
    c.field("windowSize_Txt", &OptionsUIController::windowSize_Txt);
    c.field("fullscreen_Img", &OptionsUIController::fullscreen_Img);
    c.field("tiltSensitivity_Txt", &OptionsUIController::tiltSensitivity_Txt);
    c.field("tiltDeadzone_Txt", &OptionsUIController::tiltDeadzone_Txt);
    c.field("volume_Txt", &OptionsUIController::volume_Txt);
    c.field("musicVolume_Txt", &OptionsUIController::musicVolume_Txt);
    c.field("effectsVolume_Txt", &OptionsUIController::effectsVolume_Txt);
    c.field("soundController", &OptionsUIController::soundController);
    c.handler("setBtns", &OptionsUIController::setBtns);
    c.handler("VehicleControlsUpdateUI", &OptionsUIController::VehicleControlsUpdateUI);
    c.handler("MusicClicked", &OptionsUIController::MusicClicked);
    c.handler("SoundClicked", &OptionsUIController::SoundClicked);
    c.handler("CheckBoxClicked", &OptionsUIController::CheckBoxClicked);
    c.handler("BackPressed", &OptionsUIController::BackPressed);
    c.handler("ConsentClicked", &OptionsUIController::ConsentClicked);
    c.handler("ConsentUpdateUI", &OptionsUIController::ConsentUpdateUI);
    c.handler("WindowSizeClicked", &OptionsUIController::WindowSizeClicked);
    c.handler("FullscreenClicked", &OptionsUIController::FullscreenClicked);
    c.handler("TiltSensitivityClicked", &OptionsUIController::TiltSensitivityClicked);
    c.handler("TiltDeadzoneClicked", &OptionsUIController::TiltDeadzoneClicked);
    c.handler("VolumeClicked", &OptionsUIController::VolumeClicked);
    c.handler("MusicVolumeClicked", &OptionsUIController::MusicVolumeClicked);
    c.handler("EffectsVolumeClicked", &OptionsUIController::EffectsVolumeClicked);
    c.handler("WindowSettingsUpdateUI", &OptionsUIController::WindowSettingsUpdateUI);
}
