#pragma once
// Lets a scene's button wiring show and hide the object it sits on (a menu panel, a popup), since
// click lists call handlers of components and an object's active flag is not one.
#include "platform/core/Component.h"

class ActiveSwitch : public Component {
public:
    void show();
    void hide();
    void setActive(bool active);
};
