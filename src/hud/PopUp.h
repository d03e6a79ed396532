#pragma once
// A message popup with a title, a message and one button that removes it.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Text;

class PopUp : public Behaviour {
public:
    // Set in the scene.
    Ref<Text> title_txt;
    Ref<Text> msg_txt;
    Ref<Text> btn_txt;

    // `backBtnAction` is taken and not used.
    void InitPopUp(std::string title, std::string msg, std::string btnText, std::string backBtnAction);
    void BackBtn();
};
