/*
 * Fills the labels of a popup and removes it again. Labels left unset are skipped.
 */
#include "hud/PopUp.h"

#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

void PopUp::InitPopUp(std::string title, std::string msg, std::string btnText, std::string) {
    if (title_txt) title_txt->text = std::move(title);
    if (msg_txt) msg_txt->text = std::move(msg);
    if (btn_txt) btn_txt->text = std::move(btnText);
}

// Destroys the whole object instead of hiding it, so the next message needs a new popup.
void PopUp::BackBtn() { Object::destroy(object()); }

REGISTER_CLASS(PopUp, Behaviour) {
    c.field("title_txt", &PopUp::title_txt);
    c.field("msg_txt", &PopUp::msg_txt);
    c.field("btn_txt", &PopUp::btn_txt);
    c.handler("InitPopUp", &PopUp::InitPopUp);
    c.handler("BackBtn", &PopUp::BackBtn);
}
