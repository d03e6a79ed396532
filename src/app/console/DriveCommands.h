#pragma once
// `teleport TARGET` and `drive-to TARGET [SECONDS]`: the console moves the player car, by hand or
// through the autopilot.
#include "app/console/Console.h"

class DriveCommands {
public:
    static void add(Console& console);
};
