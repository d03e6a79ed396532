#pragma once
// `autoplay M L [SCENE]`: the console plays career level L of mission mode M (in "GamePlay" unless
// SCENE names another) through the autopilot, printing its event lines; `state-hash` prints the run's
// state hash line as the autoplay host ends on it.
#include "app/console/Console.h"

class AutoplayCommands {
public:
    static void add(Console& console);
};
