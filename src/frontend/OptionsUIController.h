#pragma once
// The options panel: music, sound and the control scheme. Declared now; its behaviour comes with its own screen or role.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class OptionsUIController : public Behaviour {
public:
    void SoundClicked();
    void MusicClicked();
    void setBtns();
    void CheckBoxClicked(std::string val);
};
