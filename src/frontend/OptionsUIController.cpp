#include "frontend/OptionsUIController.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

void OptionsUIController::SoundClicked() { Log::error("OptionsUIController.SoundClicked is not built yet"); }
void OptionsUIController::MusicClicked() { Log::error("OptionsUIController.MusicClicked is not built yet"); }
void OptionsUIController::setBtns() { Log::error("OptionsUIController.setBtns is not built yet"); }
void OptionsUIController::CheckBoxClicked(std::string) {
    Log::error("OptionsUIController.CheckBoxClicked is not built yet");
}

REGISTER_CLASS(OptionsUIController, Behaviour) {
    c.handler("SoundClicked", &OptionsUIController::SoundClicked);
    c.handler("MusicClicked", &OptionsUIController::MusicClicked);
    c.handler("setBtns", &OptionsUIController::setBtns);
    c.handler("CheckBoxClicked", &OptionsUIController::CheckBoxClicked);
}
