#include "frontend/MainMenuPopUp.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

REGISTER_CLASS(MainMenuPopUp, Behaviour) { c.staticField("instance", &MainMenuPopUp::instance); }
