#include "vehicle/RefillPopUp.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

REGISTER_CLASS(RefillPopUp, Behaviour) {
    c.staticField("instance", &RefillPopUp::instance);
}
