#include "vehicle/RefillTank_Manager.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

REGISTER_CLASS(RefillTank_Manager, Behaviour) {
    c.staticField("instance", &RefillTank_Manager::instance);
}
