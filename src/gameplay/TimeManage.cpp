#include "gameplay/TimeManage.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

REGISTER_CLASS(TimeManage, Behaviour) {
    c.staticField("instance", &TimeManage::instance);
}
