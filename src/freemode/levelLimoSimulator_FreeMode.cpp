/*
 * Exposes a ride point's level and minimum vehicle to reflection by field name.
 */
#include "freemode/levelLimoSimulator_FreeMode.h"

#include "platform/core/Reflect.h"

REGISTER_CLASS(levelLimoSimulator_FreeMode, Behaviour) {
    c.field("Level", &levelLimoSimulator_FreeMode::Level);
    c.field("miniMumCarNumber", &levelLimoSimulator_FreeMode::miniMumCarNumber);
}
